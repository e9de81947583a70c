#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelpwise {

// The files under a folder that a run reads: found through every folder below it, in sorted
// path order, and why the walk stopped early, if it did.
struct FolderFiles {
    std::vector<std::string> files;
    std::string error;  // the system's reason; empty when the folder was read whole
};

// Every regular file under `folder` whose name `wanted` takes. A link to a folder is neither
// walked nor taken, so no link leads the walk round in a loop or out to an archive; a link to
// a file, or a broken one, is taken as a file, so that its reader says what it finds. Named
// pipes, sockets and devices (or links to them) are passed over: none is a data file, and
// opening a pipe would wait for a writer.
[[nodiscard]] FolderFiles filesUnder(const std::string& folder,
                                     const std::function<bool(const std::string& name)>& wanted);

}  // namespace kelpwise
