/*
 * Gives out a placeholder for the two tool bar extension icons and leaves other requests to the
 * proxied style. The placeholder's drawing and measuring calls go through Real(), which fetches
 * the icon once and keeps it.
 */
#include "shell/deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace quonder {

namespace {

// Stands for one of the style's icons and asks the style for it only when
// the icon is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
      : style_(const_cast<QStyle*>(style)), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Real().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  bool isNull() override { return Real().isNull(); }
  // The copy takes the fetch state along: one cloned before the fetch asks the style itself.
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  // If the style is destroyed before the first fetch, this returns an empty icon; after a fetch
  // the kept icon no longer needs the style.
  const QIcon& Real() {
    if (!fetched_ && style_) {
      icon_ = style_->standardIcon(which_);
      fetched_ = true;
    }
    return icon_;
  }

  QPointer<QStyle> style_;  // gone with the program's style
  QStyle::StandardPixmap which_;
  QIcon icon_;
  bool fetched_ = false;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle() : QProxyStyle(nullptr) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
    // The engine must ask baseStyle(), not this style: Real() would otherwise land here again and
    // get another placeholder, without end. The QIcon owns the engine.
    return QIcon(new DeferredIconEngine(baseStyle(), icon));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace quonder
