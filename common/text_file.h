#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelpwise {

// The whole content of a file, or nothing when it cannot be opened. Reading never creates
// or changes the file. `spare` bytes of capacity are kept free after the content, for a
// caller that appends padding.
[[nodiscard]] std::optional<std::string> readWholeFile(const std::string& path,
                                                       std::size_t spare = 0);

// Splits text into lines: a line ends at LF, a CR before the LF is dropped, an unterminated
// last line is still a line, and a line of any length is returned whole. Reads a text held in
// memory, or a file block by block, so a large file is never held whole.
class LineReader {
public:
    // Bytes that stay readable after the data of a file being read, for scans that read
    // whole machine words past a line's end.
    static constexpr std::size_t kPadding = 32;

    // A reader of text held in memory; `readableAfter` bytes after its end may be read too.
    explicit LineReader(std::string_view text, std::size_t readableAfter = 0)
        : rest_(text), textEnd_(text.data() + text.size() + readableAfter) {}
    // A reader of the file at `path`, or nothing when it cannot be opened. Never creates or
    // changes the file.
    [[nodiscard]] static std::optional<LineReader> open(const std::string& path);

    // The next line, or false when there is none. The line stays valid until the next call.
    bool readLine(std::string_view& line);
    // The unsplit text up to and including its last line end, at most `atMost` bytes unless a
    // single line is longer (it then comes whole), or at the end all that is left; false when
    // nothing is. A LineReader over that text gives the lines readLine would have given, so
    // a caller can hand runs of lines to other threads. Valid until the next call.
    bool readWholeLines(std::string_view& text, std::size_t atMost);
    // Whether a read has run into the end of the text (an unterminated last line, or no line
    // left), as a stream's end-of-file flag would say.
    [[nodiscard]] bool endReached() const { return endReached_; }
    // How many bytes may be read from the start of `line`, the last line read: for a file,
    // at least the line and kPadding more.
    [[nodiscard]] std::size_t readableFrom(std::string_view line) const {
        return static_cast<std::size_t>(textEnd_ - line.data());
    }

private:
    LineReader() = default;
    void refill();
    // Hands out the unsplit text up to and including the line end that `lineEnd` finds in
    // it, or at the end all that is left, reading blocks until one of the two holds.
    template <typename LineEnd>
    bool take(std::string_view& taken, LineEnd lineEnd);
    static void dropCarriageReturn(std::string_view& line);

    std::string_view rest_;          // what is read but not yet split into lines
    const char* textEnd_ = nullptr;  // the end of the readable bytes
    std::unique_ptr<std::ifstream> file_;
    std::vector<char> buffer_;  // a file's current block, then kPadding zero bytes
    bool fileEnded_ = true;
    bool endReached_ = false;
};

}  // namespace kelpwise
