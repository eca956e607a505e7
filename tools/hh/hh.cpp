// hh: shows one help file, named on the command line and looked for in the
// working directory, in a window of its own. Escape closes it. While a
// screen reader is active the text has a caret that the arrow keys move,
// so the help can be read line by line and word by word, and each link
// Tab or Shift+Tab moves to is read by its name.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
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

// Tab and Shift+Tab select the next or previous link, but Qt 6.4 tells
// assistive technology nothing about it, and the browser's own text
// interface cannot say it either: Orca reads a changed selection together
// with the one it replaced, so each link would come after the previous
// one's name. Instead each link Tab reaches gets an accessible object of
// its own, a hidden child widget of the browser (so that the browser
// counts it among its children) with the link's role and name, and the
// focus is reported on it: the screen reader reads "The table, link". The
// arrow keys still move the browser's caret, and the screen reader follows
// it back into the text. What is shown and which keys do what stay as they
// were.
class LinkMark : public QWidget {
 public:
  // Created after the browser is shown, it stays hidden: nothing is drawn
  // and it takes no keys.
  LinkMark(QTextBrowser& browser, int start, int end, const QString& name)
      : QWidget(&browser), browser_(browser), start_(start), end_(end), name_(name) {
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

  QTextBrowser& Browser() const { return browser_; }
  const QString& Name() const { return name_; }
  bool Selected() const {
    const QTextCursor cursor = browser_.textCursor();
    return cursor.selectionStart() == start_ && cursor.selectionEnd() == end_;
  }
  QRect ScreenRect() const {
    QTextCursor cursor = browser_.textCursor();
    cursor.setPosition(start_);
    const QRect first = browser_.cursorRect(cursor);
    cursor.setPosition(end_);
    const QRect last = browser_.cursorRect(cursor);
    const QRect local = first.united(last);
    return QRect(browser_.viewport()->mapToGlobal(local.topLeft()), local.size());
  }

 private:
  QTextBrowser& browser_;
  const int start_;
  const int end_;
  const QString name_;
};

class AccessibleLink : public QAccessibleWidget {
 public:
  explicit AccessibleLink(LinkMark* mark)
      : QAccessibleWidget(mark, QAccessible::Link, mark->Name()), mark_(mark) {}

  QRect rect() const override { return mark_->ScreenRect(); }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    state.linked = true;
    state.focused = mark_->Browser().hasFocus() && mark_->Selected();
    return state;
  }

 private:
  LinkMark* const mark_;
};

QAccessibleInterface* AccessibleLinkFactory(const QString&, QObject* object) {
  auto* mark = dynamic_cast<LinkMark*>(object);
  return mark ? new AccessibleLink(mark) : nullptr;
}

class LinkReadingBrowser : public QTextBrowser {
 public:
  LinkReadingBrowser() {
    QAccessible::installFactory(AccessibleLinkFactory);
    // A click may move the caret off the link too.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { LeaveLink(); });
  }

 protected:
  // Before any other key moves the caret off the link, the focus is
  // reported back on the text. The screen reader then says the text's name
  // once, and from the next key on reads what the caret moves over. Without
  // this it would stay on the link and read no caret move at all.
  // A modifier alone moves nothing: Shift on the way to Shift+Tab keeps the
  // link.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_Meta:
        break;
      default:
        LeaveLink();
    }
    QTextBrowser::keyPressEvent(event);
  }

  bool focusNextPrevChild(bool next) override {
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    const QTextCursor link = textCursor();
    if (moved && hasFocus() && link.hasSelection() && QAccessible::isActive()) {
      // One object per link: a screen reader reads a focus change only
      // when the object differs from the one it was on.
      LinkMark*& mark = marks_[link.selectionStart()];
      if (mark == nullptr) {
        mark = new LinkMark(*this, link.selectionStart(), link.selectionEnd(),
                            link.selectedText().simplified());
      }
      QAccessibleEvent focus(mark, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
      onLink_ = true;
    }
    return moved;
  }

 private:
  void LeaveLink() {
    if (!onLink_) return;
    onLink_ = false;
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }

  QHash<int, LinkMark*> marks_;
  bool onLink_ = false;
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

  LinkReadingBrowser browser;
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
