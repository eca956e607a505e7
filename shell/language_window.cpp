#include "shell/language_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "resources/pictures.h"
#include "table/fonts.h"

namespace quonder {

LanguageWindow::LanguageWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(375, 217);
  // The same in both languages.
  setWindowTitle(QStringLiteral("Language"));

  const qreal dpr = devicePixelRatioF();
  Picture1 = new QLabel(this);
  Picture1->setGeometry(169, 0, 37, 37);
  Picture1->setAlignment(Qt::AlignCenter);
  QImage icon = ProgramIconImage(static_cast<int>(std::lround(32 * dpr)));
  icon.setDevicePixelRatio(dpr);
  Picture1->setPixmap(QPixmap::fromImage(icon));

  Command1 = new QPushButton(QStringLiteral("&OK"), this);
  Command1->setGeometry(144, 180, 81, 29);
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void LanguageWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  // An etched rule across the window.
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(12, 104, 364, 104);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(12, 105, 364, 105);
}

}  // namespace quonder
