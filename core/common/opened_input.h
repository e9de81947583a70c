#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_file.h"

namespace kelpwise {

// The most an input that is not a regular file (a pipe, standard input, a device) keeps in
// memory to be read again.
inline constexpr std::size_t kHeldInputLimit = std::size_t{256} << 20U;
// How long opening a named pipe waits for a program to write to it.
inline constexpr std::chrono::milliseconds kPipeWriterWait{10'000};

// A file opened once, for readers that read it one after the other (the data-file reader, then
// the table reader). A regular file is read where it lies, each reader from the start up to the
// size it had when it was opened: what is appended later is not read. Anything else can be read
// only once: what the first reader reads is kept in memory (up to kHeldInputLimit), and later
// readers read that. Opening a named pipe never blocks: it waits up to `writerWait` for a writer,
// and fails when none comes.
class OpenedInput {
public:
    struct StandardInput {};

    // Opens `path`; failure() says why it could not be. `name` is what messages call it.
    explicit OpenedInput(const std::string& path,
                         std::chrono::milliseconds writerWait = kPipeWriterWait);
    // Standard input, as it is (it is not closed), named "-".
    explicit OpenedInput(StandardInput /*unused*/);
    OpenedInput(const OpenedInput&) = delete;
    OpenedInput& operator=(const OpenedInput&) = delete;
    ~OpenedInput();

    // Why the file could not be opened, in the system's words; nothing when it is open.
    [[nodiscard]] const std::optional<std::string>& failure() const { return failure_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool standardInput() const { return !owned_; }
    // Whether the file is read where it lies: a regular file, whose size is known (not one of
    // /proc or /sys).
    [[nodiscard]] bool regular() const { return regular_; }
    // A regular file's descriptor and its size when opened.
    [[nodiscard]] int descriptor() const { return descriptor_; }
    [[nodiscard]] std::uint64_t size() const { return size_; }

    // A reader of the lines from the start. Of a file that is not regular, one reader at a
    // time reads on from where the last one stopped; what is read is kept for the next.
    [[nodiscard]] LineReader lines(std::size_t lineLimit = LineReader::kLineLimit);
    // The whole of a file that is not regular, read to its end and kept; nothing when it
    // cannot be (heldError() says why).
    [[nodiscard]] std::optional<std::string_view> wholeText();
    // Why wholeText() gave nothing: a read's error number, or 0 when it holds more than
    // kHeldInputLimit.
    [[nodiscard]] int heldError() const { return readError_; }

    // Reads up to `most` bytes that follow the first `at` of a file that is not regular: from
    // what is kept, else from the file (keeping them). For the readers' sources.
    ByteSource::Read readHeld(std::uint64_t at, char* into, std::size_t most);

private:
    void openPath(const std::string& path, std::chrono::milliseconds writerWait);
    bool waitForWriter(std::chrono::milliseconds writerWait);
    void examine();

    std::string name_;
    int descriptor_ = -1;
    bool owned_ = true;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    std::optional<std::string> failure_;
    // Of a file that is not regular: what has been read of it, whether all of it has, and
    // whether too much to keep has (the kept bytes are then dropped).
    std::string held_;
    std::uint64_t read_ = 0;
    bool ended_ = false;
    bool overflowed_ = false;
    int readError_ = 0;
};

}  // namespace kelpwise
