#include "table/target_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "resources/string_table.h"
#include "table/fonts.h"

namespace quonder {

TargetDialog::TargetDialog(const GameState& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  auto text = [&](int n) { return QString::fromLatin1(TextFor(s.StringBase, n)); };
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(222, 136);
  setWindowTitle(text(25));
  Frame1 = new QGroupBox(text(26), this);
  Frame1->setGeometry(8, 8, 205, 85);
  Option1 = new QRadioButton(text(27), Frame1);
  Option2 = new QRadioButton(text(28), Frame1);
  Option5 = new QRadioButton(text(29), Frame1);
  Option1->setGeometry(8, 20, 130, 17);
  Option2->setGeometry(8, 40, 130, 17);
  Option5->setGeometry(8, 60, 130, 17);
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
