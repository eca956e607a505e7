// hh: shows one help file, named on the command line and looked for in the
// working directory, in a window of its own.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

namespace {

constexpr char kTitle[] = "Quonder Help";

int Refuse(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kTitle));

  const QStringList args = QApplication::arguments();
  if (args.size() < 2 || args.at(1).isEmpty()) {
    return Refuse(QStringLiteral("Usage: hh FILE\nShows a help file from the current folder."));
  }
  const QFileInfo file(args.at(1));  // relative names resolve against the working directory
  if (!file.isFile() || !file.isReadable()) {
    return Refuse(QStringLiteral("The help file \"%1\" could not be found in\n%2")
                      .arg(args.at(1), file.absolutePath()));
  }

  QTextBrowser browser;
  browser.setOpenExternalLinks(true);
  browser.document()->setDocumentMargin(12);
  // The file is HTML whatever its name ends in.
  browser.setSource(QUrl::fromLocalFile(file.absoluteFilePath()), QTextDocument::HtmlResource);
  const QString title = browser.documentTitle();
  browser.setWindowTitle(title.isEmpty() ? QString::fromLatin1(kTitle) : title);
  browser.resize(720, 620);
  browser.show();
  browser.activateWindow();
  return QApplication::exec();
}
