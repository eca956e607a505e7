#include "shell/help_viewer.h"

#include <QDir>
#include <QProcess>

#include "resources/string_table.h"

namespace quonder {
namespace {

constexpr char kHelpViewer[] = "hh";
// One help file per language, beside the viewer.
constexpr char kHelpFile[] = "Quonder.chm";
constexpr char kSerbianHelpFile[] = "Quonder_sr.chm";

bool StartDetached(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory) {
  // Straight to the program with its argument list: no shell in between.
  return QProcess::startDetached(program, arguments, workingDirectory);
}

}  // namespace

bool StartHelpViewer(const QString& programDir, int stringBase, const ProgramLauncher& launch) {
  const ProgramLauncher& start = launch ? launch : ProgramLauncher(StartDetached);
  const QString program = QDir(programDir).filePath(QString::fromLatin1(kHelpViewer));
  const char* file = stringBase == kSerbianBase ? kSerbianHelpFile : kHelpFile;
  return start(program, {QString::fromLatin1(file)}, programDir);
}

}  // namespace quonder
