// The help viewer, started beside the game in the window's language.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quonder {

// Starts a program detached in a working directory; false when it could
// not be started.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments,
                                           const QString& workingDirectory)>;

// The viewer is started from the program folder with the bare file name, as
// it looks for the help beside itself; the game does not wait for it. An
// empty launcher starts the real program. False when it could not start.
bool StartHelpViewer(const QString& programDir, int stringBase, const ProgramLauncher& launch);

}  // namespace quonder
