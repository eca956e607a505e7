// hh: shows one help file, named on the command line and looked for in the
// working directory, in a window of its own. Escape closes it. While a
// screen reader is active the text has a caret that the arrow keys move,
// so the help can be read line by line and word by word.
#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace {

constexpr char kTitle[] = "Quonder Help";

// Gives the text a caret while assistive technology is active; without
// one the viewer looks and behaves as it always has.
class CaretForScreenReaders : public QAccessible::ActivationObserver {
 public:
  explicit CaretForScreenReaders(QTextBrowser& browser) : browser_(browser) {
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
  }
  ~CaretForScreenReaders() override { QAccessible::removeActivationObserver(this); }
  CaretForScreenReaders(const CaretForScreenReaders&) = delete;
  CaretForScreenReaders& operator=(const CaretForScreenReaders&) = delete;

  void accessibilityActiveChanged(bool active) override {
    browser_.setTextInteractionFlags(
        active ? Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard
               : Qt::TextBrowserInteraction);
  }

 private:
  QTextBrowser& browser_;
};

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
  browser.setAccessibleName(browser.windowTitle());
  const CaretForScreenReaders caret(browser);
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), &browser);
  QObject::connect(close, &QShortcut::activated, &browser, &QWidget::close);
  browser.resize(720, 620);
  browser.show();
  browser.activateWindow();
  return QApplication::exec();
}
