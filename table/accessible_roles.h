// What a screen reader is told about widgets whose plain description would
// not read alone: the notices are alerts named by their whole text, and a
// label given a spoken name reads as "name: text" ("Computer's total: 74").
#pragma once

class QLabel;
class QString;

namespace quonder {

// Installs the accessibility factory that does it; once is enough, later
// calls do nothing.
void InstallAccessibleRoles();

// The name a label's value is read under; the text follows it.
void SetSpokenName(QLabel* label, const QString& name);

}  // namespace quonder
