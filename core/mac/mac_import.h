#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/text_file.h"
#include "mac/mac_assessment.h"

namespace kelpwise {

class Messages;
class OpenedInput;

// What the MAC import reads.
enum class MacSource {
    DataFile,      // a MAC data file or a MAC report
    CombinedFile,  // the MAC section of a combined assessment file
};

struct MacImportResult {
    int result = 0;                // 1: the whole file was read; 0: the import was abandoned
    bool dataSetReplaced = false;  // the new samples were graded and kept
    // The data-file reader found no data line (and, but from importMacDataLines, the file was
    // tried as a sample table).
    bool noDataLine = false;
};

class TableSiteChooser;

// Reads the samples of `fileName` into `mac`, validating every data line, then builds the
// table and grades. The file is opened once (opened_input.h), and a sample table read from that
// opening: a pipe is read once. From a combined file the data begin only below the MAC section's
// heading, and the dialog shows the table and the results at once. A failure says why and leaves
// the previous data set and its site name in place.
//
// A data file in which no data line is found is read as a sample table (table_import.h): a
// table of one site whose dates read one way only is imported at once; otherwise `chooser` is
// asked which site, and whether the dates are month first (Cancel changes nothing and says
// nothing; no chooser: the first site, day first). The site's samples then become the data set
// as a data file's do, named by the site column (or, without one, after the file). What is no
// table gives the message it always did.
MacImportResult importMacData(MacAssessment& mac, const std::string& fileName, MacSource source,
                              Messages& messages, TableSiteChooser* chooser = nullptr);

// The same for a file opened already (opened_input.h), named as the input names it: the
// grader's standard input. `threads` as for importMacDataLines.
MacImportResult importMacData(MacAssessment& mac, OpenedInput& input, MacSource source,
                              Messages& messages, TableSiteChooser* chooser = nullptr,
                              unsigned threads = 0);

// The same, reading the data-file lines through `open`: a test's way to make the reading of a
// file fail.
using ReaderOpener = std::function<std::optional<LineReader>(const std::string& fileName)>;
MacImportResult importMacData(MacAssessment& mac, const std::string& fileName, MacSource source,
                              Messages& messages, const ReaderOpener& open,
                              TableSiteChooser* chooser = nullptr);

// The data-file import alone, for a caller that reads the table itself (the grader grades
// every site): where no data line is found it shows nothing, changes nothing but
// mac.latestSeason (0, as every import leaves it on failure) and sets noDataLine. The lines
// are checked on up to `threads` threads besides the calling one (0: as many as the
// processors this process may use; 1: none started, for a caller that reads several files
// at once on threads of its own).
MacImportResult importMacDataLines(MacAssessment& mac, const std::string& fileName,
                                   Messages& messages);
// With SamplesKept::None the data set is graded from the seasons' counts alone and
// mac.samples is left empty: for a caller that shows and writes no samples.
enum class SamplesKept { All, None };
MacImportResult importMacDataLines(MacAssessment& mac, OpenedInput& input, Messages& messages,
                                   unsigned threads = 0, SamplesKept kept = SamplesKept::All);

}  // namespace kelpwise
