#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelpwise {

// The whole content of a file, or nothing when it cannot be opened. Reading never creates
// or changes the file. `spare` bytes of capacity are kept free after the content, for a
// caller that appends padding.
[[nodiscard]] std::optional<std::string> readWholeFile(const std::string& path,
                                                       std::size_t spare = 0);

// Splits text into lines: a line ends at LF, a CR before the LF is dropped, an unterminated
// last line is still a line, and a line of any length is returned whole.
class LineReader {
public:
    explicit LineReader(std::string_view content) : rest_(content) {}

    // The next line, or false when there is none.
    bool readLine(std::string_view& line);
    // Whether a read has run into the end of the text (an unterminated last line, or no line
    // left), as a stream's end-of-file flag would say.
    [[nodiscard]] bool endReached() const { return endReached_; }

private:
    std::string_view rest_;
    bool endReached_ = false;
};

enum class SaveMode { Replace, Append };

// Writes `content` to `path` all or nothing: the new file is written beside the old one and
// renamed over it only when complete, so a failed save leaves the old file as it was. Append
// keeps what the file holds and adds `content` after it. Returns false on any failure.
[[nodiscard]] bool saveFile(const std::string& path, std::string_view content, SaveMode mode);

}  // namespace kelpwise
