#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "../core/table_rows.h"
#include "common/text_file.h"

namespace kelpwise::testing {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built grader with `arguments` (already quoted where needed) in the current folder,
// as a user's shell would: with `input`, the shell command whose output is piped to standard
// input; its output goes to `output` (read back unless it is a device or a descriptor, &-
// closing it) and its messages to err.txt. `launcher` (such as "taskset -c 0") runs the grader.
inline ProgramRun runGrader(const std::string& arguments, const std::string& input = "",
                            const std::string& output = "out.txt",
                            const std::string& launcher = "") {
    const std::string command = (input.empty() ? "" : input + " | ") + launcher +
                                (launcher.empty() ? "" : " ") + "'" + KELPWISE_GRADE + "' " +
                                arguments + " >" + output + " 2>err.txt";
    const int raw = std::system(command.c_str());
    ProgramRun result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (output.starts_with("/dev/") || output.starts_with("&")) {  // a device, or closed: &-
        result.out = "";
    } else {
        result.out = readWholeFile(output).value_or("<missing>");
    }
    result.err = readWholeFile("err.txt").value_or("<missing>");
    return result;
}

}  // namespace kelpwise::testing
