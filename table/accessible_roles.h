// What a screen reader is told about the notices: each is an alert, named
// by its whole text.
#pragma once

namespace quonder {

// Installs the accessibility factory that does it; once is enough, later
// calls do nothing.
void InstallAccessibleRoles();

}  // namespace quonder
