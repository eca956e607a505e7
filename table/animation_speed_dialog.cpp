#include "table/animation_speed_dialog.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

#include "resources/pictures.h"
#include "resources/string_table.h"
#include "table/card_canvas.h"
#include "table/fonts.h"
#include "table/spoken_words.h"
#include "table/frame_wait.h"

namespace quonder {

namespace {
constexpr std::int32_t kDelayPerPosition = 50000;
constexpr int kSlowest = 0;
constexpr int kFastest = 100;
// The sample flight: the Ace of diamonds face up along the top of the box.
constexpr int kSampleCard = 1;
constexpr float kSampleFromX = 2, kSampleToX = 338, kSampleY = 2;

// A slider whose tick marks stand out from the window: some styles draw
// them in a shade of the window colour that a dark theme all but hides.
// They keep the style's shapes, in the softest shade between the window and
// its text that is still plainly seen.
class TickedSlider : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    QPainter p(this);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
    if (tickPosition() == NoTicks) return;

    const qreal dpr = devicePixelRatioF();
    QImage ticks(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    ticks.setDevicePixelRatio(dpr);
    ticks.fill(Qt::transparent);
    {
      QPainter t(&ticks);
      opt.subControls = QStyle::SC_SliderTickmarks;
      style()->drawComplexControl(QStyle::CC_Slider, &opt, &t, this);
      t.setCompositionMode(QPainter::CompositionMode_SourceIn);
      t.fillRect(rect(), TickColour());
    }
    p.drawImage(0, 0, ticks);
  }

 private:
  QColor TickColour() const {
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    constexpr double kPlain = 3.5;  // past the 3:1 a mark needs, with room to spare
    for (int step = 1; step < 10; ++step) {
      const double f = step / 10.0;
      const QColor mix = QColor::fromRgbF(
          static_cast<float>(window.redF() + (text.redF() - window.redF()) * f),
          static_cast<float>(window.greenF() + (text.greenF() - window.greenF()) * f),
          static_cast<float>(window.blueF() + (text.blueF() - window.blueF()) * f));
      if (Contrast(mix, window) >= kPlain) return mix;
    }
    return text;
  }
};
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
      rememberedDelay_(s.animDelay) {
  auto text = [&](int n) { return QString::fromLatin1(TextFor(s.stringBase, n)); };
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(432, 225);
  setWindowTitle(text(24));

  auto label = [this](const char* name, QRect geometry, Qt::Alignment align) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setFont(TahomaFont(8.25));
    l->setAlignment(align);
    return l;
  };
  speedPrompt = label("speedPrompt", {8, 12, 309, 17}, Qt::AlignLeft | Qt::AlignVCenter);
  slowerLabel = label("slowerLabel", {8, 32, 33, 17}, Qt::AlignLeft | Qt::AlignVCenter);
  fasterLabel = label("fasterLabel", {324, 32, 33, 17}, Qt::AlignLeft | Qt::AlignVCenter);

  speedSlider = new TickedSlider(Qt::Horizontal, this);
  speedSlider->setObjectName(QStringLiteral("speedSlider"));
  speedSlider->setGeometry(44, 28, 273, 31);
  speedSlider->setRange(kSlowest, kFastest);
  speedSlider->setSingleStep(1);
  speedSlider->setPageStep(10);
  speedSlider->setTickPosition(QSlider::TicksBelow);
  speedSlider->setTickInterval(10);
  speedSlider->setAccessibleName(Spoken(s_, SpokenText::SpeedSliderName));

  testFlightButton = new QPushButton(QStringLiteral("&Test"), this);
  testFlightButton->setObjectName(QStringLiteral("testFlightButton"));
  testFlightButton->setGeometry(364, 28, 61, 25);
  testFlightButton->setAutoDefault(false);

  sampleBox = new CardCanvas(cards, QSize(417, 105), 0, this);
  sampleBox->setObjectName(QStringLiteral("sampleBox"));
  sampleBox->move(8, 76);
  sampleBox->SetBackgroundColour(QColor(0, 64, 0));

  okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(104, 192, 93, 25);
  okButton->setDefault(true);
  cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  cancelButton->setGeometry(208, 192, 93, 25);
  cancelButton->setAutoDefault(false);

  SetFittedText(speedPrompt, text(21));
  SetFittedText(slowerLabel, text(22));
  SetFittedText(fasterLabel, text(23));

  connect(speedSlider, &QSlider::valueChanged, this,
          [this](int position) { s_.animDelay = DelayForPosition(position); });
  connect(testFlightButton, &QPushButton::clicked, this, &AnimationSpeedDialog::Test);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &AnimationSpeedDialog::Cancel);

  const int position = PositionForDelay(s.animDelay);
  {
    // The opening move is made here, not through the signal: the slider
    // starts at 0, and a delay mapping to 0 would raise no change at all.
    const QSignalBlocker block(speedSlider);
    speedSlider->setValue(position);
  }
  // A delay from an edited settings file that lies past either end stays as
  // it is until the user moves the slider; one inside the range snaps to its
  // position at once, as every slider change does.
  if (position >= kSlowest && position <= kFastest) s_.animDelay = DelayForPosition(position);
  speedSlider->setFocus();
}

void AnimationSpeedDialog::Test() {
  sampleBox->ResetSurface();
  emit testFlightStarting();
  // The sample flight is silent: no take-off or landing cue.
  sampleBox->Fly(kSampleFromX, kSampleY, kSampleToX, kSampleY, true, kSampleCard, s_.animSteps,
                s_.animDelay, nullptr);
  emit testFlightLanded();
  ReleaseHeldInput();
}

void AnimationSpeedDialog::Cancel() {
  s_.animDelay = rememberedDelay_;
  QDialog::reject();
}

}  // namespace quonder
