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
constexpr int kOptionHeight = 17;

}  // namespace

TargetDialog::TargetDialog(const GameState& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  auto text = [&](int n) { return QString::fromLatin1(TextFor(s.StringBase, n)); };
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(222, 136);
  setWindowTitle(text(25));
  Frame1 = new QGroupBox(text(26), this);
  Frame1->setGeometry(8, 8, 205, 85);
  Option1 = new OptionButton(text(27), Frame1);
  Option2 = new OptionButton(text(28), Frame1);
  Option5 = new OptionButton(text(29), Frame1);
  Option1->setGeometry(8, 20, kOptionWidth, kOptionHeight);
  Option2->setGeometry(8, 40, kOptionWidth, kOptionHeight);
  Option5->setGeometry(8, 60, kOptionWidth, kOptionHeight);
  // Tahoma fits; a wider fallback font is made smaller until the text does.
  for (QRadioButton* option : {Option1, Option2, Option5}) {
    QFont font = option->font();
    while (option->sizeHint().width() > kOptionWidth && font.pixelSize() > 7) {
      font.setPixelSize(font.pixelSize() - 1);
      option->setFont(font);
    }
  }
  Option1->setChecked(true);
  Command1 = new QPushButton(QStringLiteral("&OK"), this);
  Command1->setGeometry(68, 104, 81, 25);
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, [this] {
    target_ = Option1->isChecked() ? 101 : Option2->isChecked() ? 201 : 501;
    accept();
  });
  Option1->setFocus();
}

void TargetDialog::closeEvent(QCloseEvent* event) {
  if (result() == QDialog::Accepted) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace quonder
