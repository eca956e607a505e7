/*
 * Builds a modal dialog of fixed size, with an icon above and an OK button below, and paints a
 * two-tone rule between them.
 */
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
  programIcon = new QLabel(this);
  programIcon->setObjectName(QStringLiteral("programIcon"));
  programIcon->setGeometry(169, 0, 37, 37);
  programIcon->setAlignment(Qt::AlignCenter);
  // The image is requested in device pixels and then tagged with the ratio, so it keeps its
  // logical size: at a ratio of 1.5, 48 pixels are shown as 32.
  QImage icon = ProgramIconImage(static_cast<int>(std::lround(32 * dpr)));
  icon.setDevicePixelRatio(dpr);
  programIcon->setPixmap(QPixmap::fromImage(icon));

  okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(144, 180, 81, 29);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void LanguageWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  // An etched rule across the window.
  p.setPen(palette().color(QPalette::Dark));
  // The dark line at 104 and the light one right under it make the groove, clear of the icon,
  // which ends above 37, and the button, which starts at 180.
  p.drawLine(12, 104, 364, 104);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(12, 105, 364, 105);
}

}  // namespace quonder
