/*
 * Saves by way of a temporary file: the whole new content is built in memory, written to a file
 * beside the target, given the old file's permissions and renamed over the target. An existing
 * target that is not a regular file is written directly instead. The status read at the start
 * decides these branches, and a failed write or rename removes the temporary file.
 */
#include "common/file_save.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/text_file.h"

namespace kelpwise {

namespace {

bool writeStream(const std::filesystem::path& path, std::string_view content,
                 std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) {
        return false;
    }
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();  // flushes: a full disk shows here at the latest
    return !out.fail();
}

// The suffix is added to the full target path, so the temporary file lies in the same directory
// and the final rename need not cross file systems. The counter keeps two saves in one process
// apart even when they read the same clock value.
std::filesystem::path besideName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path temporary = target;
    temporary += ".kelpwise-" + std::to_string(stamp) + "-" + std::to_string(counter++) + ".tmp";
    return temporary;
}

}  // namespace

bool saveFile(const std::string& path, std::string_view content, SaveMode mode) {
    const std::filesystem::path target{path};
    std::error_code error;
    const auto status = std::filesystem::status(target, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A device or pipe cannot be replaced by renaming; write into it and check.
        return writeStream(target, content,
                           mode == SaveMode::Append ? std::ios::app : std::ios::trunc);
    }

    // Renaming does not ask whether the old file itself is writable, so this opens it to find out;
    // append mode leaves its content untouched.
    if (std::filesystem::exists(status) &&
        !std::ofstream(target, std::ios::binary | std::ios::app)) {
        return false;  // a file the user may not write stays as it is, as with a direct write
    }

    std::string whole;
    if (mode == SaveMode::Append && std::filesystem::exists(status)) {
        std::optional<std::string> existing = readWholeFile(path);
        if (!existing) {
            return false;
        }
        whole = std::move(*existing);
    }
    whole.append(content);

    const std::filesystem::path temporary = besideName(target);
    if (!writeStream(temporary, whole, std::ios::trunc)) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    if (std::filesystem::exists(status)) {
        std::filesystem::permissions(temporary, status.permissions(), error);
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace kelpwise
