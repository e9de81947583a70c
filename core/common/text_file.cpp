#include "common/text_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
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

// A file read with the C library, which gives the system's error number of a failed read.
class FileSource final : public ByteSource {
public:
    FileSource() = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

    bool open(const std::string& path) {
        file_ = std::fopen(path.c_str(), "rb");
        if (file_ == nullptr) {
            return false;
        }
        std::setvbuf(file_, nullptr, _IONBF, 0);  // the reader's buffer is the only one
        return true;
    }

    Read read(char* into, std::size_t most) override {
        if (pendingError_ != 0) {
            return {0, pendingError_};
        }
        for (;;) {
            const std::size_t size = std::fread(into, 1, most, file_);
            if (std::ferror(file_) == 0) {
                return {size, 0};
            }
            const int error = errno != 0 ? errno : EIO;
            if (size == 0 && error == EINTR) {
                std::clearerr(file_);
                continue;
            }
            if (size > 0) {
                pendingError_ = error;  // the bytes before the failure first
                return {size, 0};
            }
            return {0, error};
        }
    }

private:
    std::FILE* file_ = nullptr;
    int pendingError_ = 0;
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

std::optional<LineReader> LineReader::open(const std::string& path, std::size_t lineLimit) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    auto file = std::make_unique<FileSource>();
    if (!file->open(path)) {
        return std::nullopt;
    }
    return LineReader{std::move(file), lineLimit};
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
