/*
 * Makes Qt's accessibility layer describe the notice windows as alert messages, through a factory
 * registered once per process.
 */
#include "table/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "table/notices.h"

namespace quonder {

namespace {

class NoticeAccessible : public QAccessibleWidget {
 public:
  explicit NoticeAccessible(QWidget* notice) : QAccessibleWidget(notice, QAccessible::AlertMessage) {}
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* notice = qobject_cast<NoticeWindow*>(object)) return new NoticeAccessible(notice);
  // Null tells Qt that this factory does not handle the object, so other widgets keep their usual
  // interfaces.
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace quonder
