#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/text_file.h"
#include "mac/mac_assessment.h"

namespace kelpwise {

class Messages;

// What the MAC import reads.
enum class MacSource {
    DataFile,      // a MAC data file or a MAC report
    CombinedFile,  // the MAC section of a combined assessment file
};

struct MacImportResult {
    int result = 0;                // 1: the whole file was read; 0: the import was abandoned
    bool dataSetReplaced = false;  // the new samples were graded and kept
};

// Reads the samples of `fileName` into `mac`, validating every data line, then builds the
// table and grades. From a combined file the data begin only below the MAC section's heading,
// and the dialog shows the table and the results at once. A failure says why and leaves the
// previous data set and its site name in place.
MacImportResult importMacData(MacAssessment& mac, const std::string& fileName, MacSource source,
                              Messages& messages);

// The same, reading through `open` in place of LineReader::open: a test's way to make the
// reading of a file fail.
using ReaderOpener = std::function<std::optional<LineReader>(const std::string& fileName)>;
MacImportResult importMacData(MacAssessment& mac, const std::string& fileName, MacSource source,
                              Messages& messages, const ReaderOpener& open);

}  // namespace kelpwise
