#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelpwise {

// Writes `content` to `path` all or nothing: the new file is written beside the old one,
// flushed to the disk and renamed over it only when complete, so a failed save leaves the old
// file as it was. Returns false on any failure.
//
// A symbolic link is followed (a dangling one too: its target is created), so the file it
// names is written and the link stays. The old file's owner, group and mode are kept, and the
// new file is never readable by more people than the old one while it is written. A file with
// several names (hard links), or one whose owner a new file cannot be given, is written in
// place instead, once the space for the new content is reserved: the names stay one file. A
// folder, device, pipe or socket is refused at once.
[[nodiscard]] bool saveFile(const std::string& path, std::string_view content);

struct SaveOptions {
    // Flush the folder after the rename, so that the new name survives a crash. A batch of
    // saves into one folder may leave it to syncFolder, once, after the last.
    bool syncFolder = true;
};

// The same, saying why it failed: the system's reason ("Read-only file system", "No space
// left on device"), or nothing when it was saved.
[[nodiscard]] std::optional<std::string> saveFileFailure(const std::string& path,
                                                         std::string_view content,
                                                         const SaveOptions& options = {});

class Messages;

// Saves, or shows "Error: REASON" under `caption` and gives false.
bool saveFileOrSay(const std::string& path, std::string_view content, Messages& messages,
                   const std::string& caption, const SaveOptions& options = {});

// The file a save to `path` writes: `path` with its symbolic links followed (for a dangling
// link, the missing file it names); nothing for a loop of links.
[[nodiscard]] std::optional<std::string> fileSavedTo(const std::string& path);

// Flushes `folder` to the disk, so that the names saved in it survive a crash: nothing, or the
// system's reason.
[[nodiscard]] std::optional<std::string> syncFolder(const std::string& folder);

namespace file_save_detail {

// The name of the temporary file written beside `name`; `attempt` counts names that were
// taken already.
[[nodiscard]] std::string temporaryName(std::string_view name, unsigned attempt);

// Called with each temporary file's descriptor right after it is created, before anything
// else is done with it, so that tests can see how it was made. None by default.
using TemporaryCreatedHook = void (*)(int descriptor);
void setTemporaryCreatedHook(TemporaryCreatedHook hook);

}  // namespace file_save_detail

}  // namespace kelpwise
