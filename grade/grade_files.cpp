/*
 * Turns a run's arguments into one flat list of files to grade, in the order given. A folder is
 * walked and the names in it pass through the extension test, while any other argument goes
 * straight to the list, so a file named outright is taken whatever its extension. What could not
 * be listed is collected as text beside the files, and the listing goes on with the next argument.
 */
#include "grade/grade_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "assessment/combined_file.h"
#include "common/environment_table.h"
#include "common/folder_files.h"
#include "grade/grade_options.h"

namespace kelpwise {

namespace {

// Whether `name` ends in "." and `extension`, in any case.
bool hasExtension(std::string_view name, std::string_view extension) {
    // The name must be longer than the extension, or the index of the dot would wrap below zero;
    // for "a.csv" and "csv" it is 5 - 3 - 1 = 1.
    if (name.size() <= extension.size() || name[name.size() - extension.size() - 1] != '.') {
        return false;
    }
    return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// The files of `folder` the run grades, in sorted path order, and what kept any from the list.
void listFolder(const std::string& folder, bool combined, std::optional<Environment> environment,
                GradeFileList& list) {
    const FolderFiles found = filesUnder(folder, [&](const std::string& name) {
        return isGradedFileName(name, combined, environment);
    });
    // What was found before the walk failed is graded all the same; the rest is said.
    if (!found.error.empty()) {
        list.problems.push_back(folder + ": " + found.error);
    } else if (found.files.empty()) {
        list.problems.push_back(folder + ": no " +
                                std::string{combined ? "saved assessments (.fws, .all)"
                                                     : "data files (.csv, .txt, .tsv)"} +
                                " in it");
    }
    list.files.insert(list.files.end(), found.files.begin(), found.files.end());
}

}  // namespace

bool isGradedFileName(const std::string& name, bool combined,
                      std::optional<Environment> environment) {
    if (combined) {
        const std::optional<Environment> named = combinedFileEnvironment(name);
        return named && (!environment || *named == *environment);
    }
    // Without an environment the freshwater entry supplies the extensions.
    const FileType& type =
        environmentTable(environment.value_or(Environment::Freshwater)).macDataFile;
    if (hasExtension(name, type.extension)) {
        return true;
    }
    std::string_view others = type.otherExtensions;
    while (!others.empty()) {
        // At the last extension `blank` is npos, so substr takes all that is left, and the list is
        // then emptied to end the loop.
        const std::size_t blank = others.find(' ');
        if (hasExtension(name, others.substr(0, blank))) {
            return true;
        }
        others = blank == std::string_view::npos ? std::string_view{} : others.substr(blank + 1);
    }
    return false;
}

GradeFileList listGradeFiles(const std::vector<std::string>& arguments, bool combined,
                             std::optional<Environment> environment) {
    GradeFileList list;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // The error_code form does not throw: a path that is missing or cannot be examined counts
        // as no folder and stays in the list as a file.
        if (argument != kStandardInput && std::filesystem::is_directory(argument, error)) {
            listFolder(argument, combined, environment, list);
        } else {
            list.files.push_back(argument);
        }
    }
    return list;
}

}  // namespace kelpwise
