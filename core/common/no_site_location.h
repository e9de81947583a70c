#pragma once

namespace kelpwise {

// Stands for a missing site name in every record, dialog and file.
inline constexpr const char* kNoSiteLocation = "No site location provided";

}  // namespace kelpwise
