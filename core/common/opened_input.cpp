#include "common/opened_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kelpwise {

namespace {

// A reader's way into a file that is not regular: through what the input keeps.
class HeldSource final : public ByteSource {
public:
    explicit HeldSource(OpenedInput& input) : input_(input) {}
    Read read(char* into, std::size_t most) override {
        const Read got = input_.readHeld(at_, into, most);
        at_ += got.size;
        return got;
    }

private:
    OpenedInput& input_;
    std::uint64_t at_ = 0;
};

}  // namespace

OpenedInput::OpenedInput(const std::string& path, std::chrono::milliseconds writerWait)
    : name_(path) {
    openPath(path, writerWait);
}

OpenedInput::OpenedInput(StandardInput /*unused*/)
    : name_("-"), descriptor_(STDIN_FILENO), owned_(false) {
    examine();
}

OpenedInput::~OpenedInput() {
    if (owned_ && descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void OpenedInput::openPath(const std::string& path, std::chrono::milliseconds writerWait) {
    // Without O_NONBLOCK, opening a named pipe waits, for ever, for a program to write to it.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        failure_ = systemErrorText(errno);
        return;
    }
    examine();
    if (failure_) {
        return;
    }
    struct stat status {};
    const bool pipe = ::fstat(descriptor_, &status) == 0 && S_ISFIFO(status.st_mode);
    if (pipe && !waitForWriter(writerWait)) {
        return;
    }
    // Reads wait for data from here on, as any reader's do.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        failure_ = systemErrorText(errno);
    }
}

bool OpenedInput::waitForWriter(std::chrono::milliseconds writerWait) {
    // Until a writer has come, poll sees nothing (not even the end), and a read finds the end.
    pollfd ready{descriptor_, POLLIN, 0};
    int polled = 0;
    do {
        polled = ::poll(&ready, 1, static_cast<int>(writerWait.count()));
    } while (polled < 0 && errno == EINTR);
    if (polled > 0) {
        return true;  // data, or a writer that came and went: the reading says which
    }
    // A writer that is there but has written nothing yet leaves the pipe empty, not ended.
    char first = 0;
    ssize_t got = 0;
    do {
        got = ::read(descriptor_, &first, 1);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        held_.assign(1, first);
        read_ = 1;
        return true;
    }
    if (got < 0 && errno == EAGAIN) {
        return true;
    }
    failure_ = got < 0 ? systemErrorText(errno)
                       : "No program writes to this named pipe (waited " +
                             std::to_string(writerWait.count() / 1000) + " s)";
    return false;
}

void OpenedInput::examine() {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        failure_ = systemErrorText(errno);
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        failure_ = systemErrorText(EISDIR);
        return;
    }
    const std::optional<std::uint64_t> size = sizeToRead(descriptor_, status);
    regular_ = size.has_value();
    size_ = size.value_or(0);
}

ByteSource::Read OpenedInput::readHeld(std::uint64_t at, char* into, std::size_t most) {
    if (at < read_) {
        if (overflowed_) {
            return {0, EFBIG};  // dropped: only the reader that read it could have it
        }
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(most, read_ - at));
        std::memcpy(into, held_.data() + at, size);
        return {size, 0};
    }
    if (ended_) {
        return {0, readError_};
    }
    for (;;) {
        const ssize_t got = ::read(descriptor_, into, most);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            readError_ = errno;
            ended_ = true;
            return {0, readError_};
        }
        const auto size = static_cast<std::size_t>(got);
        ended_ = size == 0;
        read_ += size;
        if (!overflowed_ && read_ > kHeldInputLimit) {
            overflowed_ = true;  // the first reader reads on; no later one can
            std::string{}.swap(held_);
        } else if (!overflowed_) {
            held_.append(into, size);
        }
        return {size, 0};
    }
}

LineReader OpenedInput::lines(std::size_t lineLimit) {
    if (regular_) {
        // A small file is read in one block of its size.
        const auto block =
            static_cast<std::size_t>(std::min<std::uint64_t>(size_ + 1, LineReader::kBlockSize));
        return LineReader{regularFileSource(descriptor_, size_), lineLimit, block};
    }
    return LineReader{std::make_unique<HeldSource>(*this), lineLimit};
}

std::optional<std::string_view> OpenedInput::wholeText() {
    if (regular_) {
        return std::nullopt;
    }
    std::vector<char> block(std::size_t{1} << 16U);
    while (!ended_ && !overflowed_) {
        readHeld(read_, block.data(), block.size());
    }
    if (overflowed_ || readError_ != 0) {
        return std::nullopt;
    }
    return std::string_view{held_};
}

}  // namespace kelpwise
