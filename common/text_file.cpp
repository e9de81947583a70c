/*
 * Reads files whole or as a stream of lines. LineReader keeps the bytes not yet handed out in
 * rest_, a view into buffer_; readLine and readWholeLines both go through take, which cuts a piece
 * off the front of rest_ and calls refill when no line end is found. Since refill moves or
 * replaces the bytes, views handed out earlier end there.
 */
#include "common/text_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kelpwise {

std::optional<std::string> readWholeFile(const std::string& path, std::size_t spare) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content;
    // The size is just a hint for reserving; the loop below reads to the end whatever it says.
    if (const auto size = std::filesystem::file_size(path, error); !error) {
        content.reserve(static_cast<std::size_t>(size) + spare);
    }
    std::array<char, 1 << 16> chunk{};
    // The last, short read sets the fail state but still delivers bytes, hence the gcount test:
    // 70,000 bytes come as 65,536 and then 4,464.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 18;

}  // namespace

std::optional<LineReader> LineReader::open(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) {
        return std::nullopt;
    }
    LineReader reader;
    reader.file_ = std::move(file);
    reader.fileEnded_ = false;
    reader.buffer_.assign(kBlockSize + kPadding, '\0');
    reader.rest_ = {reader.buffer_.data(), 0};
    reader.textEnd_ = reader.buffer_.data() + kPadding;
    return reader;
}

void LineReader::refill() {
    // Keep the unsplit rest at the front and read a block after it; a line longer than the
    // buffer makes the buffer grow.
    const std::size_t kept = rest_.size();
    // With 100 bytes kept, 100 + 262,144 + 32 exceeds the first buffer of 262,176, so it grows to
    // 524,520. The rest is copied before the old buffer goes, because rest_ points into it.
    if (kept + kBlockSize + kPadding > buffer_.size()) {
        std::vector<char> larger(2 * (kept + kBlockSize) + kPadding, '\0');
        std::copy(rest_.begin(), rest_.end(), larger.begin());
        buffer_ = std::move(larger);
    } else {
        std::copy(rest_.begin(), rest_.end(), buffer_.begin());
    }
    file_->read(buffer_.data() + kept, static_cast<std::streamsize>(kBlockSize));
    const auto got = static_cast<std::size_t>(file_->gcount());
    if (got == 0 || !*file_) {
        fileEnded_ = true;  // the end of the file, or a read that failed: nothing more comes
    }
    // Clears what an earlier, longer block may have left behind the new data, so the padding reads
    // as zeros.
    std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(kept + got), kPadding, '\0');
    rest_ = {buffer_.data(), kept + got};
    textEnd_ = buffer_.data() + kept + got + kPadding;
}

void LineReader::dropCarriageReturn(std::string_view& line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
}

template <typename LineEnd>
bool LineReader::take(std::string_view& taken, LineEnd lineEnd) {
    for (;;) {
        if (const std::size_t end = lineEnd(rest_); end != std::string_view::npos) {
            taken = rest_.substr(0, end + 1);
            rest_.remove_prefix(end + 1);
            return true;
        }
        // Text held in memory starts with fileEnded_ true, so refill is not reached without a
        // file.
        if (fileEnded_) {
            endReached_ = true;
            if (rest_.empty()) {
                return false;
            }
            taken = rest_;
            rest_ = rest_.substr(rest_.size());
            return true;
        }
        refill();
    }
}

bool LineReader::readLine(std::string_view& line) {
    if (!take(line, [](std::string_view rest) { return rest.find('\n'); })) {
        return false;
    }
    // A piece from take is never empty, so back() is valid here.
    if (line.back() == '\n') {
        line.remove_suffix(1);
    }
    dropCarriageReturn(line);
    return true;
}

// For "ab\ncd\n" and atMost 4, the last line end within "ab\nc" gives "ab\n"; with atMost 2 none
// is in range, and the search forward gives "ab\n" too.
bool LineReader::readWholeLines(std::string_view& text, std::size_t atMost) {
    return take(text, [atMost](std::string_view rest) {
        const std::size_t last = rest.substr(0, atMost).rfind('\n');
        return last != std::string_view::npos ? last : rest.find('\n');  // one longer line
    });
}

}  // namespace kelpwise
