#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kelpwise {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content;
    if (const auto size = std::filesystem::file_size(path, error); !error) {
        content.reserve(static_cast<std::size_t>(size));
    }
    std::array<char, 1 << 16> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

ByteSource::Read MemorySource::read(char* into, std::size_t most) {
    if (at_ >= failAfter_) {
        return {0, error_};
    }
    const std::size_t size = std::min({most, piece_, text_.size() - at_, failAfter_ - at_});
    std::memcpy(into, text_.data() + at_, size);
    at_ += size;
    return {size, 0};
}

std::string systemErrorText(int errorNumber) {
    return std::generic_category().message(errorNumber);
}

namespace {

// An open file read with the system's calls, which give the error number of a failed read.
// A regular file is read from its start up to `end`, the size it had when it was opened, at
// the source's own offset (pread), so that several sources may read one descriptor and what
// is appended while it is read is not read; anything else is read as it comes, to its end.
class DescriptorSource final : public ByteSource {
public:
    DescriptorSource(int descriptor, bool owned, std::optional<std::uint64_t> end)
        : descriptor_(descriptor), owned_(owned), end_(end) {}
    DescriptorSource(const DescriptorSource&) = delete;
    DescriptorSource& operator=(const DescriptorSource&) = delete;
    ~DescriptorSource() override {
        if (owned_) {
            ::close(descriptor_);
        }
    }

    Read read(char* into, std::size_t most) override {
        if (end_) {
            if (at_ >= *end_) {
                return {0, 0};
            }
            most = static_cast<std::size_t>(std::min<std::uint64_t>(most, *end_ - at_));
        }
        for (;;) {
            const ssize_t got = end_ ? ::pread(descriptor_, into, most, static_cast<off_t>(at_))
                                     : ::read(descriptor_, into, most);
            if (got >= 0) {
                at_ += static_cast<std::uint64_t>(got);
                return {static_cast<std::size_t>(got), 0};
            }
            if (errno != EINTR) {
                return {0, errno};
            }
        }
    }

private:
    int descriptor_;
    bool owned_;
    std::optional<std::uint64_t> end_;
    std::uint64_t at_ = 0;
};

// a + b, or the largest size where that would not fit.
std::size_t saturatingSum(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max()
                                                           : a + b;
}

}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source, std::size_t lineLimit,
                       std::size_t blockSize)
    : source_(std::move(source)),
      // Every line after the first line end in a block lies wholly in that block: with blocks
      // no longer than a line may be, only the first can be too long.
      blockSize_(std::clamp<std::size_t>(blockSize, 1, saturatingSum(lineLimit, 1))),
      lineLimit_(lineLimit),
      sourceEnded_(false) {
    // Room for a block after a rest of up to a block: the buffer grows only for long lines.
    capacity_ = saturatingSum(blockSize_, blockSize_);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_ + kPadding);
    rest_ = {buffer_.get(), 0};
    textEnd_ = buffer_.get() + kPadding;
}

std::optional<std::uint64_t> sizeToRead(int descriptor, const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // The files of /proc and /sys say 0 bytes, or a page, whatever they hold.
    constexpr decltype(statfs::f_type) kProc = 0x9fa0;
    constexpr decltype(statfs::f_type) kSys = 0x62656572;
    struct statfs system {};
    if (::fstatfs(descriptor, &system) == 0 && (system.f_type == kProc || system.f_type == kSys)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
}

std::unique_ptr<ByteSource> regularFileSource(int descriptor, std::uint64_t size) {
    return std::make_unique<DescriptorSource>(descriptor, false, size);
}

std::optional<LineReader> LineReader::open(const std::string& path, std::size_t lineLimit,
                                           int* whyNot) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    int error = 0;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    }
    if (error != 0) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        if (whyNot != nullptr) {
            *whyNot = error;
        }
        return std::nullopt;
    }
    return LineReader{
        std::make_unique<DescriptorSource>(descriptor, true, sizeToRead(descriptor, status)),
        lineLimit};
}

bool LineReader::fail(ReadStop stop) {
    stop_ = stop;
    endReached_ = true;
    rest_ = {};
    scanned_ = 0;
    return false;
}

bool LineReader::longerThanLimit(std::string_view line) const {
    if (line.ends_with('\r')) {
        line.remove_suffix(1);  // a CR before the line end, or at the very end, is dropped
    }
    return line.size() > lineLimit_;
}

bool LineReader::refill() {
    // The unsplit rest holds no line end. It moves to the front of the buffer, where later
    // blocks are read after it, so a long line is moved once and then only when the buffer
    // grows, which it does by doubling: every byte is copied a few times at most.
    const std::size_t kept = rest_.size();
    char* const front = buffer_.get();
    if (rest_.data() != front) {
        std::memmove(front, rest_.data(), kept);
    }
    if (capacity_ - kept < blockSize_) {
        // A line over the limit is refused before the rest exceeds limit + 1 (a CR may follow
        // the line's last character), so this is all the buffer ever needs.
        const std::size_t most = saturatingSum(saturatingSum(lineLimit_, 1), blockSize_);
        const std::size_t grown =
            std::min(std::max(saturatingSum(capacity_, capacity_), kept + blockSize_), most);
        auto larger = std::make_unique_for_overwrite<char[]>(grown + kPadding);
        std::memcpy(larger.get(), front, kept);
        buffer_ = std::move(larger);
        capacity_ = grown;
    }
    char* const data = buffer_.get();
    const ByteSource::Read read = source_->read(data + kept, blockSize_);
    if (read.error != 0) {
        readError_ = read.error;
        return fail(ReadStop::ReadError);  // what was read of an unfinished line is no line
    }
    if (read.size == 0) {
        sourceEnded_ = true;
    }
    std::memset(data + kept + read.size, 0, kPadding);
    rest_ = {data, kept + read.size};
    textEnd_ = data + kept + read.size + kPadding;
    return true;
}

template <bool wholeLines>
bool LineReader::take(std::string_view& taken, std::size_t atMost) {
    if (failed()) {
        return false;
    }
    for (;;) {
        // Only the bytes no earlier search has seen are searched.
        const char* const found = scanned_ < rest_.size()
                                      ? static_cast<const char*>(std::memchr(
                                            rest_.data() + scanned_, '\n', rest_.size() - scanned_))
                                      : nullptr;
        if (found != nullptr) {
            const auto end = static_cast<std::size_t>(found - rest_.data());
            if (end > lineLimit_ && longerThanLimit(rest_.substr(0, end))) {
                return fail(ReadStop::LineTooLong);
            }
            std::size_t cut = end;
            scanned_ = 0;
            if constexpr (wholeLines) {
                if (end < atMost) {
                    const std::size_t window = std::min(atMost, rest_.size());
                    cut = rest_.substr(0, window).rfind('\n');
                    scanned_ = window - (cut + 1);  // searched backwards from the window's end
                }
            }
            taken = rest_.substr(0, cut + 1);
            rest_.remove_prefix(cut + 1);
            bytesTaken_ += cut + 1;
            return true;
        }
        scanned_ = rest_.size();
        // Only the last line can lack its line end; a CR may still be followed by one.
        if (rest_.size() > lineLimit_ && rest_.size() - lineLimit_ > 1) {
            return fail(ReadStop::LineTooLong);
        }
        if (sourceEnded_) {
            endReached_ = true;
            stop_ = ReadStop::End;
            if (rest_.empty()) {
                return false;
            }
            if (longerThanLimit(rest_)) {
                return fail(ReadStop::LineTooLong);
            }
            taken = rest_;
            rest_ = rest_.substr(rest_.size());
            bytesTaken_ += taken.size();
            scanned_ = 0;
            return true;
        }
        if (!refill()) {
            return false;
        }
    }
}

bool LineReader::readLine(std::string_view& line) {
    if (!take<false>(line, 0)) {
        return false;
    }
    if (line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return true;
}

bool LineReader::readWholeLines(std::string_view& text, std::size_t atMost) {
    return take<true>(text, atMost);
}

}  // namespace kelpwise
