#pragma once

#include <string>
#include <string_view>

namespace kelpwise {

enum class SaveMode { Replace, Append };

// Writes `content` to `path` all or nothing: the new file is written beside the old one and
// renamed over it only when complete, so a failed save leaves the old file as it was. Append
// keeps what the file holds and adds `content` after it. Returns false on any failure.
[[nodiscard]] bool saveFile(const std::string& path, std::string_view content, SaveMode mode);

}  // namespace kelpwise
