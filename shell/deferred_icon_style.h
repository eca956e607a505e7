// The desktop's own style, except that the menu bar's overflow arrows are
// fetched when first drawn. Asking for them at once makes Qt load every
// image-format plugin (svg, gif, ico, jpeg) before the window can show, and
// a menu bar as narrow as ours never draws them.
#pragma once

#include <QProxyStyle>

namespace quonder {

class DeferredIconStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Wraps the style the desktop would give the program.
  DeferredIconStyle();

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace quonder
