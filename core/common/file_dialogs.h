#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelpwise {

// What a file dialog is asked to show. The filter is in the "Description (*.ext)|*.ext||"
// form; the default extension, when not empty, is added to a name typed without one. The
// title says what the file is chosen for ("Import MAC Data"), which a bare "Open" does not.
struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };  // Folder: a folder to open, not a file
    Kind kind = Kind::Open;
    std::string filter;
    std::string initialName;
    std::string defaultExtension;
    std::string title;
    bool operator==(const FileDialogRequest&) const = default;
};

// The common open and save dialogs. They start in the current folder; on confirm the chosen
// file's folder becomes the current folder and the bare file name comes back. Nothing comes
// back on Cancel. An open dialog takes names of files that do not exist; a save dialog asks
// before it lets an existing file be replaced.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::string> choose(const FileDialogRequest& request) = 0;
    // Several files of one folder to open at once, as choose() gives one: their bare names, in
    // the order chosen; none on Cancel. Where a platform picks one file at a time, that one.
    virtual std::vector<std::string> chooseSeveral(const FileDialogRequest& request) {
        std::optional<std::string> one = choose(request);
        return one ? std::vector<std::string>{std::move(*one)} : std::vector<std::string>{};
    }
};

}  // namespace kelpwise
