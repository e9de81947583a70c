#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/environment.h"

namespace kelpwise {

// The files a run grades, its FILE arguments with every folder among them replaced by the
// files it holds, and what could not be listed.
struct GradeFileList {
    std::vector<std::string> files;
    std::vector<std::string> problems;  // "FOLDER: why", one for each folder not listed whole
};

// Whether a folder's file `name` is one a run grades: Import MAC Data's kinds of file (.csv
// .txt .tsv, in any case), or with `combined` the saved assessments (.fws and .all, or only the
// one `environment` names).
[[nodiscard]] bool isGradedFileName(const std::string& name, bool combined,
                                    std::optional<Environment> environment);

// Lists `arguments` in order; a folder is read through its subfolders, and its files come in
// sorted path order where it stood. A link to a folder inside it is not followed (a region's
// folder may link to the archive it came from); a link to a file is taken as a named file is.
// With `combined` a folder's saved assessments are taken (.fws and .all, or only the one
// `environment` names), else its data files and tables (.csv .txt .tsv), in any case. A folder
// that holds none is a problem, as is one that cannot be read.
[[nodiscard]] GradeFileList listGradeFiles(const std::vector<std::string>& arguments, bool combined,
                                           std::optional<Environment> environment);

}  // namespace kelpwise
