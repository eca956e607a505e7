#include "shell/window_parts.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLayout>
#include <QPainter>

#include <utility>

#include "resources/pictures.h"
#include "table/fonts.h"

namespace quonder {
namespace {

class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (int y : {92, 140, 440, 488}) p.drawLine(480, y, 596, y);
  }
};

// The strip follows the window's colour and the screen's density, so its
// suits stay visible under any theme. It is a picture, not a control: it
// keeps its colours when the window's controls are disabled.
class DecorativeStripLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap());
  }
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::Polish:
      case QEvent::Show:
      case QEvent::PaletteChange:
      case QEvent::ScreenChangeInternal:
        Refresh();
        break;
      default:
        break;
    }
    return QLabel::event(event);
  }

 private:
  void Refresh() {
    const qreal dpr = devicePixelRatioF();
    const QColor window = palette().color(QPalette::Active, QPalette::Window);
    if (dpr == dpr_ && window == window_) return;
    dpr_ = dpr;
    window_ = window;
    setPixmap(QPixmap::fromImage(DecorativeStripOn(window, dpr)));
  }
  qreal dpr_ = 0;
  QColor window_;
};

class TextSetWatch : public QObject {
 public:
  TextSetWatch(QLabel* label, std::function<void()> changed)
      : QObject(label), changed_(std::move(changed)) {
    label->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTipChange) changed_();
    return false;
  }

 private:
  std::function<void()> changed_;
};

class ShortNameOnReturn : public QObject {
 public:
  ShortNameOnReturn(QWidget* window, QString shortName)
      : QObject(window), window_(window), shortName_(std::move(shortName)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Renamed as the other window hides, while it is still the screen
    // reader's active window: Orca says a name change only of the window
    // it is in, and this one it reads anew as it comes back.
    if (event->type() == QEvent::Hide && watched != window_) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && widget->windowType() == Qt::Dialog) {
        qApp->removeEventFilter(this);
        window_->setAccessibleName(shortName_);
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  QString shortName_;
};

}  // namespace

void ShortNameAfterDialogs(QWidget* window, const QString& shortName) {
  new ShortNameOnReturn(window, shortName);
}

void WhenTextSet(QLabel* label, std::function<void()> changed) {
  new TextSetWatch(label, std::move(changed));
}

QWidget* MakeClientArea(QWidget* parent) { return new ClientArea(parent); }

QLabel* MakeDecorativeStrip(QWidget* parent) {
  auto* strip = new DecorativeStripLabel(parent);
  strip->setObjectName(QStringLiteral("decorativeStrip"));
  // The 30-pixel picture lies at the top of its 33-pixel box.
  strip->setGeometry(4, 494, 381, 33);
  strip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return strip;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text,
                  double points, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(TahomaFont(points));
  label->setAlignment(align);
  label->setTextFormat(Qt::PlainText);
  return label;
}

int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label) {
  QInputDialog box(parent);
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(title);
  box.setLabelText(label);
  // Nothing is offered: the field starts empty.
  box.setTextValue(QString());
  // A fixed box, like every other dialog of the game: nothing to resize
  // or maximise. The box lays itself out when first asked its size, with
  // a width free to grow; fixed from then on.
  static_cast<void>(box.sizeHint());
  if (QLayout* layout = box.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

}  // namespace quonder
