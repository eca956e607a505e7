#include "table/about_box.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "resources/pictures.h"
#include "resources/string_table.h"
#include "table/fonts.h"

namespace quonder {

namespace {
// The lines sit between the two pictures, so they are kept short.
constexpr char kProduct[] = "Quonder";
constexpr char kMakerLine1[] = "Kvip against the computer";
constexpr char kMakerLine2[] = "Written by the Quonder team";
constexpr char kMakerLine3[] = "Version 1.0";
}  // namespace

AboutBox::AboutBox(const GameState& s, const std::function<void(Cue)>& cue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(312, 99);
  const qreal dpr = devicePixelRatioF();

  // Both pictures sit in the middle of their boxes. The medallion is drawn
  // at the box's height, so its rim is not cut off at the bottom.
  programIcon = new QLabel(this);
  programIcon->setObjectName(QStringLiteral("programIcon"));
  programIcon->setGeometry(20, 16, 45, 41);
  programIcon->setAlignment(Qt::AlignCenter);
  QImage icon = ProgramIconImage(static_cast<int>(std::lround(32 * dpr)));
  icon.setDevicePixelRatio(dpr);
  programIcon->setPixmap(QPixmap::fromImage(icon));

  medallion = new QLabel(this);
  medallion->setObjectName(QStringLiteral("medallion"));
  medallion->setGeometry(248, 16, 45, 41);
  medallion->setAlignment(Qt::AlignCenter);
  // Drawn large and shrunk smoothly: the picture's painter does not scale
  // below one device pixel per logical pixel.
  const int side = static_cast<int>(std::lround(41 * dpr));
  QImage picture = AboutPicture(4 * dpr).scaled(side, side, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
  picture.setDevicePixelRatio(dpr);
  medallion->setPixmap(QPixmap::fromImage(picture));

  auto line = [this](const char* name, int y, const char* text) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(8, y, 297, 17);
    l->setFont(TahomaFont(8.25));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
    l->setText(QString::fromLatin1(text));
    return l;
  };
  productName = line("productName", 8, kProduct);
  makerLine1 = line("makerLine1", 21, kMakerLine1);
  makerLine2 = line("makerLine2", 35, kMakerLine2);
  makerLine3 = line("makerLine3", 48, kMakerLine3);

  okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(4, 72, 305, 25);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  setWindowTitle(QString::fromLatin1(TextFor(s.stringBase, 54)));
  if (cue) cue(Cue::GameEnd);
}

}  // namespace quonder
