#include "common/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>

#include "common/messages.h"
#include "common/text_file.h"

namespace kelpwise {

namespace file_save_detail {

namespace {
std::atomic<TemporaryCreatedHook> temporaryCreatedHook{nullptr};
}  // namespace

std::string temporaryName(std::string_view name, unsigned attempt) {
    std::string temporary{name};
    temporary += ".kelpwise-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    return temporary;
}

void setTemporaryCreatedHook(TemporaryCreatedHook hook) {
    temporaryCreatedHook = hook;
}

}  // namespace file_save_detail

namespace {

// As many links as the system itself follows in one path (SYMLOOP_MAX on Linux).
constexpr int kMostLinksFollowed = 40;
// Temporary names already taken (left by a save that crashed, or planted) are passed over.
constexpr unsigned kTemporaryAttempts = 100;
// What saveOrWhyNot gives for a target that is no regular file: no errno says that.
constexpr int kNotRegular = -1;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now and says whether the close succeeded: some file systems report a failed
    // write only here.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::optional<std::string> linkText(const std::string& link) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);  // perhaps cut: read it again into more room
    }
}

// The path of the file that `path` names once its symbolic links are followed; for a dangling
// link, the missing file it points to. Nothing for a loop of links or a path that cannot be
// read. A relative link is taken from the folder the link is in, as the system takes it; the
// text is joined without tidying "..", so that it goes through the same folders.
std::optional<std::string> followLinks(std::string path) {
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return path;  // a new file, or the missing target of a dangling link
            }
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        std::optional<std::string> text = linkText(path);
        if (!text || text->empty()) {
            return std::nullopt;
        }
        if (text->front() == '/') {
            path = std::move(*text);
        } else {
            path = path.substr(0, path.rfind('/') + 1) + *text;  // no '/': npos + 1 is 0
        }
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view content, std::optional<off_t> at = std::nullopt) {
    while (!content.empty()) {
        const ssize_t written = at ? ::pwrite(fd, content.data(), content.size(), *at)
                                   : ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
        if (at) {
            *at += written;
        }
    }
    return true;
}

// Writes into the old file itself, keeping every name, the owner, the mode and all else the
// file carries. The space for the new content is reserved first, so running out of space
// fails before any byte of the old content is changed; only a failing device or a crash in
// the middle can leave the file part-written.
bool writeInPlace(int fd, const struct stat& old, std::string_view content) {
    const auto end = static_cast<off_t>(content.size());
    if (end > old.st_size) {
        if (const int error = ::posix_fallocate(fd, 0, end); error != 0) {
            // Undo a part-grown size; the content is intact either way. (A cast to void does
            // not silence warn_unused_result, which fortified headers give ftruncate.)
            [[maybe_unused]] const int undone = ::ftruncate(fd, old.st_size);
            errno = error;  // the reason is the reservation's
            return false;
        }
    }
    if (!writeAll(fd, content, 0)) {
        return false;
    }
    if (end < old.st_size && ::ftruncate(fd, end) != 0) {
        return false;
    }
    return ::fsync(fd) == 0;
}

struct Temporary {
    Descriptor fd;
    std::string name;
};

enum class Outcome { Made, Failed, OwnerCannotBeKept, FolderRefuses };

// Creates the temporary file exclusively, so that nothing already at its name (a link planted
// there above all) is ever written through. It gets the old file's mode from the start when it
// is sure to get the old file's owner and group: ours, and a group that is both the process's
// and the folder's, as the system gives a new file one or the other (by the folder's set-group
// bit or the way it is mounted). Otherwise it starts readable by its maker only and is widened
// once it belongs to the old file's owner and group. A new file gets the mode any new file
// gets (the process's umask applies).
Outcome makeTemporary(int folder, const struct stat& folderStatus, std::string_view name,
                      const struct stat* old, Temporary& made) {
    mode_t createMode = 0666;
    if (old != nullptr) {
        const bool sameOwners = old->st_uid == ::geteuid() && old->st_gid == ::getegid() &&
                                old->st_gid == folderStatus.st_gid;
        createMode = old->st_mode & (sameOwners ? 0777 : S_IRWXU);
    }
    for (unsigned attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        std::string temporary = file_save_detail::temporaryName(name, attempt);
        Descriptor fd{::openat(folder, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                               createMode)};
        if (!fd.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return errno == EACCES || errno == EPERM ? Outcome::FolderRefuses : Outcome::Failed;
        }
        if (const file_save_detail::TemporaryCreatedHook hook =
                file_save_detail::temporaryCreatedHook) {
            hook(fd.get());
        }
        made = {std::move(fd), std::move(temporary)};
        if (old == nullptr) {
            return Outcome::Made;
        }
        struct stat status {};
        if (::fstat(made.fd.get(), &status) != 0) {
            return Outcome::Failed;
        }
        // Only root may give a file away, and others only to a group of their own; when
        // that is refused the new file would change hands, so the old one is written in place.
        if ((status.st_uid != old->st_uid || status.st_gid != old->st_gid) &&
            ::fchown(made.fd.get(), old->st_uid, old->st_gid) != 0) {
            return Outcome::OwnerCannotBeKept;
        }
        // After the owner: handing a file over clears its set-user and set-group bits.
        return ::fchmod(made.fd.get(), old->st_mode & 07777) == 0 ? Outcome::Made : Outcome::Failed;
    }
    return Outcome::Failed;
}

// The work of saveFile: 0, or why it failed (an errno value, or kNotRegular).
int saveOrWhyNot(const std::string& path, std::string_view content, const SaveOptions& options) {
    errno = 0;
    // The errno of the step that failed; a step that fails without one is an input error.
    const auto failure = [] { return errno != 0 ? errno : EIO; };
    const std::optional<std::string> target = followLinks(path);
    if (!target) {
        return errno != 0 ? errno : ELOOP;
    }
    const std::size_t slash = target->rfind('/');
    const std::string folderName = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : target->substr(0, slash);
    const std::string name = slash == std::string::npos ? *target : target->substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return EISDIR;
    }

    // The folder is flushed after the rename, so that the new name survives a crash.
    const Descriptor folder{::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    struct stat folderStatus {};
    if (!folder.valid() || ::fstat(folder.get(), &folderStatus) != 0) {
        return failure();
    }

    struct stat old {};
    const bool exists = ::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        return failure();
    }
    errno = 0;
    // Only a regular file is saved to: a pipe would block, a device or folder cannot be
    // replaced (a link here came or changed after it was followed).
    if (exists && !S_ISREG(old.st_mode)) {
        return S_ISDIR(old.st_mode) ? EISDIR : kNotRegular;
    }
    Descriptor existing;
    if (exists) {
        // A file the user may not write stays as it is, as with a direct write. Opened without
        // blocking and without following links, in case it changed since it was looked at.
        existing = Descriptor{
            ::openat(folder.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
        if (!existing.valid() || ::fstat(existing.get(), &old) != 0) {
            return failure();
        }
        if (!S_ISREG(old.st_mode)) {
            return kNotRegular;
        }
        if (old.st_nlink > 1) {  // renaming splits names
            return writeInPlace(existing.get(), old, content) ? 0 : failure();
        }
    }

    Temporary temporary;
    const Outcome outcome =
        makeTemporary(folder.get(), folderStatus, name, exists ? &old : nullptr, temporary);
    // Removing the temporary file keeps the reason of the step that failed.
    const auto discard = [&] {
        const int reason = errno;
        ::unlinkat(folder.get(), temporary.name.c_str(), 0);
        errno = reason;
    };
    if (outcome != Outcome::Made) {
        const int reason = failure();
        if (temporary.fd.valid()) {
            discard();
        }
        // A file the user may write, in a folder where its owner cannot be kept or no file
        // may be added, is still written, as a direct write would.
        const bool inPlace =
            exists && (outcome == Outcome::OwnerCannotBeKept || outcome == Outcome::FolderRefuses);
        if (!inPlace) {
            return reason;
        }
        return writeInPlace(existing.get(), old, content) ? 0 : failure();
    }

    bool written = writeAll(temporary.fd.get(), content);
    // The content is on the disk before the name points at it.
    written = written && ::fsync(temporary.fd.get()) == 0;
    written = temporary.fd.close() && written;
    if (!written ||
        ::renameat(folder.get(), temporary.name.c_str(), folder.get(), name.c_str()) != 0) {
        discard();
        return failure();
    }
    if (!options.syncFolder) {
        return 0;  // the caller flushes the folder once, after a batch of saves
    }
    // A file system that cannot flush a folder this way says so with EINVAL.
    return ::fsync(folder.get()) == 0 || errno == EINVAL ? 0 : failure();
}

}  // namespace

bool saveFile(const std::string& path, std::string_view content) {
    return saveOrWhyNot(path, content, {}) == 0;
}

std::optional<std::string> saveFileFailure(const std::string& path, std::string_view content,
                                           const SaveOptions& options) {
    const int reason = saveOrWhyNot(path, content, options);
    if (reason == 0) {
        return std::nullopt;
    }
    return reason == kNotRegular ? std::string{"Not a regular file"} : systemErrorText(reason);
}

bool saveFileOrSay(const std::string& path, std::string_view content, Messages& messages,
                   const std::string& caption, const SaveOptions& options) {
    if (const std::optional<std::string> failure = saveFileFailure(path, content, options)) {
        messages.show("Error: " + *failure, caption);
        return false;
    }
    return true;
}

std::optional<std::string> fileSavedTo(const std::string& path) {
    return followLinks(path);
}

std::optional<std::string> syncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return systemErrorText(errno);
    }
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const int reason = errno;
    ::close(descriptor);
    return synced ? std::nullopt : std::optional<std::string>{systemErrorText(reason)};
}

}  // namespace kelpwise
