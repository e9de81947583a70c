#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelpwise {

// The whole content of a file, or nothing when it cannot be opened or read. Reading never
// creates or changes the file.
[[nodiscard]] std::optional<std::string> readWholeFile(const std::string& path);

// Where a LineReader's bytes come from: a file, or a stand-in for one.
class ByteSource {
public:
    struct Read {
        std::size_t size = 0;  // bytes read; none, with no error, is the end
        int error = 0;         // the system's error number (errno) when the read failed
    };

    virtual ~ByteSource() = default;
    // Reads at most `most` (at least 1) bytes into `into`.
    virtual Read read(char* into, std::size_t most) = 0;
};

// Text held in memory, handed out as a file would be: at most `piece` bytes a read, and, once
// `failAfter` bytes are handed out, every further read fails with `error`. Lets a test make a
// read fail, or a line end fall on any block boundary.
class MemorySource final : public ByteSource {
public:
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    explicit MemorySource(std::string text, std::size_t piece = kNever,
                          std::size_t failAfter = kNever, int error = EIO)
        : text_(std::move(text)), piece_(piece), failAfter_(failAfter), error_(error) {}
    Read read(char* into, std::size_t most) override;

private:
    std::string text_;
    std::size_t piece_;
    std::size_t failAfter_;
    int error_;
    std::size_t at_ = 0;
};

// How much of the open file `descriptor` (`status` its fstat) a reader reads: a regular file's
// size when opened; nothing for a pipe, a device, or a file of /proc or /sys, whose size means
// nothing, and which are read to their end.
[[nodiscard]] std::optional<std::uint64_t> sizeToRead(int descriptor, const struct stat& status);

// A source that reads the open regular file `descriptor` from its start up to `size` bytes,
// at an offset of its own: other sources may read the same descriptor. It does not close it.
[[nodiscard]] std::unique_ptr<ByteSource> regularFileSource(int descriptor, std::uint64_t size);

// Why a LineReader hands out no more lines.
enum class ReadStop {
    None,         // more may follow
    End,          // the end of the text
    ReadError,    // a read failed; LineReader::readError() has the system's error number
    LineTooLong,  // the next line is longer than LineReader::lineLimit()
};

// The system's text for an error number, such as "Input/output error".
[[nodiscard]] std::string systemErrorText(int errorNumber);

// Splits text into lines: a line ends at LF, a CR before the LF is dropped, and an
// unterminated last line is still a line. Reads a text held in memory, or a source (a file)
// block by block, so a large file is never held whole. From a source, lines of up to
// lineLimit() characters (16 MiB unless asked otherwise) are read whole; a longer line, or a
// read that fails, stops the reading: no more lines come, and stop() says why. Reading takes
// time in proportion to the bytes read, and memory in proportion to the longest line.
class LineReader {
public:
    // Bytes that stay readable after the data of a file being read, for scans that read
    // whole machine words past a line's end.
    static constexpr std::size_t kPadding = 32;
    // Far above any real line (a data line is some twenty characters, a report line a few
    // hundred), and small enough that a file of zeros or without line ends is refused at once
    // instead of filling the memory.
    static constexpr std::size_t kLineLimit = std::size_t{16} << 20;
    // What one read asks a source for.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 18;

    // A reader of text held in memory; `readableAfter` bytes after its end may be read too.
    // Its lines are already in memory, so no line is too long.
    explicit LineReader(std::string_view text, std::size_t readableAfter = 0)
        : rest_(text), textEnd_(text.data() + text.size() + readableAfter) {}
    // A reader of `source`, in reads of `blockSize` bytes (at most lineLimit + 1).
    explicit LineReader(std::unique_ptr<ByteSource> source, std::size_t lineLimit = kLineLimit,
                        std::size_t blockSize = kBlockSize);
    // A reader of the file at `path`, or nothing when it cannot be opened (`whyNot`, if given,
    // gets the system's error number). Never creates or changes the file. A regular file is
    // read up to the size it had when opened.
    [[nodiscard]] static std::optional<LineReader> open(const std::string& path,
                                                        std::size_t lineLimit = kLineLimit,
                                                        int* whyNot = nullptr);

    // The next line, or false when there is none (stop() says why). The line stays valid until
    // the next call.
    bool readLine(std::string_view& line);
    // The unsplit text up to and including its last line end, at most `atMost` bytes unless a
    // single line is longer (it then comes whole), or at the end all that is left; false when
    // nothing is (stop() says why). A LineReader over that text gives the lines readLine would
    // have given, so a caller can hand runs of lines to other threads. Valid until the next
    // call. A text holds no line longer than lineLimit().
    bool readWholeLines(std::string_view& text, std::size_t atMost);

    // Whether a read has run into the end of what can be read (an unterminated last line, no
    // line left, or a stop at a failure), as a stream's end-of-file flag would say.
    [[nodiscard]] bool endReached() const { return endReached_; }
    [[nodiscard]] ReadStop stop() const { return stop_; }
    // Whether the reading stopped at a failure rather than at the end.
    [[nodiscard]] bool failed() const {
        return stop_ == ReadStop::ReadError || stop_ == ReadStop::LineTooLong;
    }
    // The system's error number of the read that failed.
    [[nodiscard]] int readError() const { return readError_; }
    [[nodiscard]] std::size_t lineLimit() const { return lineLimit_; }

    // How many bytes of the text the lines and texts handed out so far span, line ends
    // included: where the next line begins.
    [[nodiscard]] std::uint64_t bytesTaken() const { return bytesTaken_; }

    // How many bytes may be read from the start of `line`, the last line read: for a file,
    // at least the line and kPadding more.
    [[nodiscard]] std::size_t readableFrom(std::string_view line) const {
        return static_cast<std::size_t>(textEnd_ - line.data());
    }

private:
    // Hands out the unsplit text up to and including the first line end (or, for `wholeLines`,
    // the last one within `atMost` bytes), or at the end all that is left, reading blocks until
    // one of the two holds.
    template <bool wholeLines>
    bool take(std::string_view& taken, std::size_t atMost);
    // Reads the next block after the unsplit rest; false when the read failed.
    bool refill();
    bool fail(ReadStop stop);
    [[nodiscard]] bool longerThanLimit(std::string_view line) const;

    std::string_view rest_;          // what is read but not yet split into lines
    std::size_t scanned_ = 0;        // how much of rest_ is known to hold no line end
    const char* textEnd_ = nullptr;  // the end of the readable bytes
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<char[]> buffer_;  // the rest and the block after it, then kPadding zeros
    std::size_t capacity_ = 0;        // the buffer's bytes before the padding
    std::size_t blockSize_ = kBlockSize;
    std::size_t lineLimit_ = std::numeric_limits<std::size_t>::max();
    bool sourceEnded_ = true;
    bool endReached_ = false;
    ReadStop stop_ = ReadStop::None;
    int readError_ = 0;
    std::uint64_t bytesTaken_ = 0;
};

}  // namespace kelpwise
