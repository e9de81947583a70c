#include "common/folder_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelpwise {

namespace {

// A regular file, or a link to one; a broken link too, so that its reader says it is missing.
// A named pipe, socket or device is no file of a region's: opening a pipe waits for a writer.
bool isFileToRead(const std::filesystem::directory_entry& entry) {
    std::error_code kind;
    if (entry.is_regular_file(kind)) {
        return true;
    }
    std::error_code target;
    return entry.is_symlink(kind) && !std::filesystem::exists(entry.path(), target) && !target;
}

}  // namespace

FolderFiles filesUnder(const std::string& folder,
                       const std::function<bool(const std::string& name)>& wanted) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk{folder, error};
    for (; !error && walk != std::filesystem::recursive_directory_iterator{};
         walk.increment(error)) {
        const std::filesystem::directory_entry& entry = *walk;
        if (isFileToRead(entry) && wanted(entry.path().filename().string())) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    FolderFiles files;
    files.files.reserve(found.size());
    for (const std::filesystem::path& path : found) {
        files.files.push_back(path.string());
    }
    if (error) {
        files.error = error.message();
    }
    return files;
}

}  // namespace kelpwise
