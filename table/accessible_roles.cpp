#include "table/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "table/notices.h"

namespace quonder {

namespace {

constexpr char kSpokenName[] = "spokenName";

class NoticeAccessible : public QAccessibleWidget {
 public:
  explicit NoticeAccessible(QWidget* notice) : QAccessibleWidget(notice, QAccessible::AlertMessage) {}
};

class NamedValueAccessible : public QAccessibleWidget {
 public:
  explicit NamedValueAccessible(QLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText), label_(label) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    // An elided text is read whole: its tooltip holds it.
    const QString value = label_->toolTip().isEmpty() ? label_->text() : label_->toolTip();
    return label_->property(kSpokenName).toString() + QStringLiteral(": ") + value;
  }

 private:
  QLabel* label_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* notice = qobject_cast<NoticeWindow*>(object)) return new NoticeAccessible(notice);
  if (auto* label = qobject_cast<QLabel*>(object); label && label->property(kSpokenName).isValid())
    return new NamedValueAccessible(label);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

void SetSpokenName(QLabel* label, const QString& name) { label->setProperty(kSpokenName, name); }

}  // namespace quonder
