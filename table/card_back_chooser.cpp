#include "table/card_back_chooser.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "engine/card.h"
#include "resources/string_table.h"
#include "table/card_library.h"
#include "table/fonts.h"
#include "table/spoken_words.h"

namespace quonder {

namespace {
constexpr int kBoxWidth = 75;
constexpr int kBoxHeight = 100;
constexpr int kFrame = 2;  // the sunken frame's width
constexpr int kColumns[] = {8, 92, 176, 260};
constexpr int kRows[] = {36, 144, 252};
}  // namespace

BackBox::BackBox(CardLibrary& cards, int design, QWidget* parent)
    : QWidget(parent), cards_(cards), design_(design) {
  setFixedSize(kBoxWidth, kBoxHeight);
}

void BackBox::SetFramed(bool framed) {
  if (framed_ == framed) return;
  framed_ = framed;
  update();
}

void BackBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  // The frame takes its width from the box, so the design, drawn at the
  // corner of what is left inside, sits snugly within it.
  const int inset = framed_ ? kFrame : 0;
  p.save();
  p.setClipRect(rect().adjusted(inset, inset, -inset, -inset));
  cards_.Draw(p, inset, inset, design_, 1);
  p.restore();
  if (!framed_) return;
  // A sunken edge in the classic colours: plain enough to be a border, dark
  // enough to stand out against the cards' white rims.
  const int w = width();
  const int h = height();
  p.setPen(QColor(128, 128, 128));
  p.drawLine(0, 0, w - 2, 0);
  p.drawLine(0, 0, 0, h - 2);
  p.setPen(QColor(0, 0, 0));
  p.drawLine(1, 1, w - 3, 1);
  p.drawLine(1, 1, 1, h - 3);
  p.setPen(QColor(255, 255, 255));
  p.drawLine(0, h - 1, w - 1, h - 1);
  p.drawLine(w - 1, 0, w - 1, h - 1);
  p.setPen(QColor(192, 192, 192));
  p.drawLine(1, h - 2, w - 2, h - 2);
  p.drawLine(w - 2, 1, w - 2, h - 2);
}

// A click is a press and a release on the same box.
void BackBox::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void BackBox::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) emit clicked();
}

CardBackChooser::CardBackChooser(GameState& s, CardLibrary& cards, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      s_(s),
      selected_(s.cardBack) {
  auto text = [&](int n) { return QString::fromLatin1(TextFor(s.stringBase, n)); };
  setModal(true);
  setFont(TahomaFont(8.25));
  setFixedSize(343, 402);
  setWindowTitle(text(34));

  backPrompt = new QLabel(this);
  backPrompt->setObjectName(QStringLiteral("backPrompt"));
  backPrompt->setGeometry(8, 12, 129, 17);
  backPrompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetFittedText(backPrompt, text(35));

  for (int i = 0; i < 12; ++i) {
    auto* box = new BackBox(cards, kFirstBackDesign + i, this);
    box->setObjectName(QStringLiteral("backBox%1").arg(i));
    box->move(kColumns[i % 4], kRows[i / 4]);
    connect(box, &BackBox::clicked, this, [this, i] { Choose(i); });
    const auto name = static_cast<SpokenText>(static_cast<int>(SpokenText::BackDesign54) + i);
    box->setAccessibleName(QString::number(i + 1) + QStringLiteral(": ") + Spoken(s, name));
    backBoxes[static_cast<size_t>(i)] = box;
  }

  okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(84, 368, 81, 25);
  okButton->setDefault(true);
  cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  cancelButton->setGeometry(176, 368, 81, 25);
  cancelButton->setAutoDefault(false);
  connect(okButton, &QPushButton::clicked, this, [this] {
    s_.cardBack = selected_;
    accept();
  });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // A CardBack from an edited settings file that names no design frames no
  // box; it stays in force unless the user picks one.
  if (BackBox* box = BoxFor(selected_)) box->SetFramed(true);
  if (QAccessible::isActive()) FocusFramedBox();

  // The designs are painted again and again, so whatever a covering window
  // or a frame change wiped is back within a tenth of a second.
  repaintTimer = new QTimer(this);
  repaintTimer->setObjectName(QStringLiteral("repaintTimer"));
  repaintTimer->setInterval(100);
  connect(repaintTimer, &QTimer::timeout, this, [this] {
    for (BackBox* box : backBoxes) box->update();
  });
  repaintTimer->start();
}

BackBox* CardBackChooser::BoxFor(int design) const {
  const int index = design - kFirstBackDesign;
  if (index < 0 || index >= static_cast<int>(backBoxes.size())) return nullptr;
  return backBoxes[static_cast<size_t>(index)];
}

void CardBackChooser::Choose(int index) {
  if (BackBox* old = BoxFor(selected_)) old->SetFramed(false);
  selected_ = kFirstBackDesign + index;
  BoxFor(selected_)->SetFramed(true);
  if (QAccessible::isActive()) FocusFramedBox();
}

void CardBackChooser::FocusFramedBox() {
  // A screen reader says the focused design's name; the boxes take the
  // focus only then, so the dialog looks as it always has.
  if (BackBox* box = BoxFor(selected_)) {
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFocus();
  }
}

}  // namespace quonder

namespace quonder {

void CardBackChooser::keyPressEvent(QKeyEvent* event) {
  int column = 0;
  int row = 0;
  switch (event->key()) {
    case Qt::Key_Left: column = -1; break;
    case Qt::Key_Right: column = 1; break;
    case Qt::Key_Up: row = -1; break;
    case Qt::Key_Down: row = 1; break;
    default: QDialog::keyPressEvent(event); return;
  }
  event->accept();
  const int index = selected_ - kFirstBackDesign;
  if (index < 0 || index >= static_cast<int>(backBoxes.size())) {
    // Nothing framed yet: the first arrow frames the first design.
    Choose(0);
    return;
  }
  const int newColumn = std::clamp(index % 4 + column, 0, 3);
  const int newRow = std::clamp(index / 4 + row, 0, 2);
  Choose(newRow * 4 + newColumn);
}

}  // namespace quonder
