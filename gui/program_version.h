#pragma once

#include <QString>

namespace kelpwise {

// The version the build gives the program, once for the About box, --version and the reports.
[[nodiscard]] QString programVersion();

}  // namespace kelpwise
