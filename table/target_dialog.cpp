/*
 * Asks for the target of a match with three radio buttons and an OK button, laid out at fixed
 * pixel positions. OK stores the choice in target_ before it accepts the dialog, so target() holds
 * the answer once the dialog has ended. Until then reject does nothing and closeEvent refuses.
 */
#include "table/target_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "resources/string_table.h"
#include "table/fonts.h"

namespace quonder {

namespace {

// An option button answers a click anywhere on its own rectangle and
// nowhere else, so the rectangle is the whole of its hit area.
class OptionButton : public QRadioButton {
 public:
  OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// 1215 x 255 twips.
constexpr int kOptionWidth = 81;
// At 15 twips to the pixel, 1215 / 15 = 81 and 255 / 15 = 17.
constexpr int kOptionHeight = 17;

}  // namespace

TargetDialog::TargetDialog(const GameState& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  auto text = [&](int n) { return QString::fromLatin1(TextFor(s.stringBase, n)); };
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(222, 136);
  setWindowTitle(text(25));
  targetFrame = new QGroupBox(text(26), this);
  targetFrame->setObjectName(QStringLiteral("targetFrame"));
  targetFrame->setGeometry(8, 8, 205, 85);
  option101 = new OptionButton(text(27), targetFrame);
  option101->setObjectName(QStringLiteral("option101"));
  option201 = new OptionButton(text(28), targetFrame);
  option201->setObjectName(QStringLiteral("option201"));
  option501 = new OptionButton(text(29), targetFrame);
  option501->setObjectName(QStringLiteral("option501"));
  option101->setGeometry(8, 20, kOptionWidth, kOptionHeight);
  option201->setGeometry(8, 40, kOptionWidth, kOptionHeight);
  option501->setGeometry(8, 60, kOptionWidth, kOptionHeight);
  // Tahoma fits; a wider fallback font is made smaller until the text does.
  for (QRadioButton* option : {option101, option201, option501}) {
    QFont font = option->font();
    // Shrinks one pixel at a time and stops at 7, even if the text is still too wide. The font
    // must be sized in pixels: pixelSize() gives -1 for one sized in points, and the loop would
    // not run.
    while (option->sizeHint().width() > kOptionWidth && font.pixelSize() > 7) {
      font.setPixelSize(font.pixelSize() - 1);
      option->setFont(font);
    }
  }
  // One option is checked from the start, and buttons sharing a parent exclude each other, so the
  // OK handler can take 501 as what remains.
  option101->setChecked(true);
  okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(68, 104, 81, 25);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, [this] {
    target_ = option101->isChecked() ? 101 : option201->isChecked() ? 201 : 501;
    accept();
  });
  option101->setFocus();
}

// The result is Accepted only after accept() has set it, so an earlier request to close leaves the
// dialog open.
void TargetDialog::closeEvent(QCloseEvent* event) {
  if (result() == QDialog::Accepted) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace quonder
