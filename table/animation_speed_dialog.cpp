#include "table/animation_speed_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

#include "resources/string_table.h"
#include "table/card_canvas.h"
#include "table/fonts.h"

namespace quonder {

namespace {
constexpr std::int32_t kDelayPerPosition = 50000;
constexpr int kSlowest = 0;
constexpr int kFastest = 100;
// The sample flight: the Ace of diamonds face up along the top of the box.
constexpr int kSampleCard = 1;
constexpr float kSampleFromX = 2, kSampleToX = 338, kSampleY = 2;
}  // namespace

int AnimationSpeedDialog::PositionForDelay(std::int32_t delay) {
  // nearbyint rounds halves to the even neighbour in the default mode.
  const double steps = std::nearbyint(static_cast<double>(delay) / kDelayPerPosition);
  return static_cast<int>(kFastest - steps);
}

std::int32_t AnimationSpeedDialog::DelayForPosition(int position) {
  return (kFastest - position) * kDelayPerPosition;
}

AnimationSpeedDialog::AnimationSpeedDialog(GameState& s, CardLibrary& cards, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      s_(s),
      rememberedDelay_(s.AnimDelay) {
  auto text = [&](int n) { return QString::fromLatin1(TextFor(s.StringBase, n)); };
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(432, 225);
  setWindowTitle(text(24));

  auto label = [this](QRect geometry, Qt::Alignment align) {
    auto* l = new QLabel(this);
    l->setGeometry(geometry);
    l->setFont(TahomaFont(8.25));
    l->setAlignment(align);
    return l;
  };
  Label1 = label({8, 12, 309, 17}, Qt::AlignLeft | Qt::AlignVCenter);
  Label2 = label({8, 32, 33, 17}, Qt::AlignLeft | Qt::AlignVCenter);
  Label3 = label({324, 32, 33, 17}, Qt::AlignLeft | Qt::AlignVCenter);

  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setGeometry(44, 28, 273, 31);
  Slider1->setRange(kSlowest, kFastest);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(10);
  Slider1->setTickPosition(QSlider::TicksBelow);
  Slider1->setTickInterval(10);

  Command3 = new QPushButton(QStringLiteral("&Test"), this);
  Command3->setGeometry(364, 28, 61, 25);
  Command3->setAutoDefault(false);

  Picture1 = new CardCanvas(cards, QSize(417, 105), 0, this);
  Picture1->move(8, 76);
  Picture1->SetBackgroundColour(QColor(0, 64, 0));

  Command1 = new QPushButton(QStringLiteral("&OK"), this);
  Command1->setGeometry(104, 192, 93, 25);
  Command1->setDefault(true);
  Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
  Command2->setGeometry(208, 192, 93, 25);
  Command2->setAutoDefault(false);

  SetFittedText(Label1, text(21));
  SetFittedText(Label2, text(22));
  SetFittedText(Label3, text(23));

  connect(Slider1, &QSlider::valueChanged, this,
          [this](int position) { s_.AnimDelay = DelayForPosition(position); });
  connect(Command3, &QPushButton::clicked, this, &AnimationSpeedDialog::Test);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Command2, &QPushButton::clicked, this, &AnimationSpeedDialog::Cancel);

  const int position = PositionForDelay(s.AnimDelay);
  {
    // The opening move is made here, not through the signal: the slider
    // starts at 0, and a delay mapping to 0 would raise no change at all.
    const QSignalBlocker block(Slider1);
    Slider1->setValue(position);
  }
  // A delay from an edited settings file that lies past either end stays as
  // it is until the user moves the slider; one inside the range snaps to its
  // position at once, as every slider change does.
  if (position >= kSlowest && position <= kFastest) s_.AnimDelay = DelayForPosition(position);
  Slider1->setFocus();
}

void AnimationSpeedDialog::Test() {
  Picture1->ResetSurface();
  // The sample flight is silent: no take-off or landing cue.
  Picture1->Fly(kSampleFromX, kSampleY, kSampleToX, kSampleY, true, kSampleCard, s_.AnimSteps,
                s_.AnimDelay, nullptr);
}

void AnimationSpeedDialog::Cancel() {
  s_.AnimDelay = rememberedDelay_;
  QDialog::reject();
}

}  // namespace quonder
