#include "mac/mac_import.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "common/huge_pages.h"
#include "common/messages.h"
#include "common/no_site_location.h"
#include "common/opened_input.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "mac/data_file_chunks.h"
#include "mac/line_field_scan.h"
#include "mac/mac_calculation.h"
#include "mac/mac_environment.h"
#include "mac/table_import.h"
#include "mac/table_site_choice.h"

namespace kelpwise {

namespace {

// A UTF-8 byte-order mark, written by some programs before the first line, is no part of it.
std::string_view withoutByteOrderMark(std::string_view firstLine) {
    return firstLine.starts_with(kUtf8ByteOrderMark) ? firstLine.substr(kUtf8ByteOrderMark.size())
                                                     : firstLine;
}

// Site name: the first line up to its first comma.
std::string siteNameOf(std::string_view firstLine) {
    const std::string_view name = firstLine.substr(0, firstLine.find(','));
    return name.empty() ? std::string{kNoSiteLocation} : std::string{name};
}

// Why `reader` stopped short of the end of `fileName`; `line` names the line it stopped at
// ("Line 3", "Dataline 120").
void showReadFailure(Messages& messages, const FoundDataLines& found, std::size_t lineLimit,
                     const std::string& fileName, const std::string& line) {
    if (found.stop == ReadStop::ReadError) {
        messages.show(
            "Error reading MAC data file " + fileName + ": " + systemErrorText(found.readError),
            "Error");
    } else {
        messages.show(line + " of MAC data file " + fileName + " is longer than " +
                          std::to_string(lineLimit) + " characters\nImporting of datafile aborted.",
                      "Import Failed - Invalid Entry");
    }
}

// Room for the samples a file of that size can hold, as every sample line holds at least
// "1900,1,1,1,A,S" and a line end: a bound that costs no counting, and pages reserved but never
// filled take no memory. A file's size is only what it claims (a sparse file claims gigabytes
// of nothing), so the room is capped: a larger set grows by doubling as it is read.
std::size_t sampleRoomFor(std::uint64_t fileSize) {
    constexpr std::size_t kShortestDataLine = 15;
    constexpr std::size_t kMostRoom = std::size_t{1} << 22;  // 160 MiB of samples
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(fileSize / kShortestDataLine + 1, kMostRoom));
}

// Once the current set is set aside (`setAside`), everything that can throw comes before the
// previous set is put back, and nothing after it: a bad_alloc finds the set aside or back.
// A data file in which no data line is found shows nothing here and gives noDataLine: the
// caller tries it as a table.
MacImportResult importFrom(MacAssessment& mac, const std::string& fileName, MacSource source,
                           Messages& messages, const ReaderOpener* open, OpenedInput& input,
                           std::string& nameBefore, bool& setAside, unsigned threads,
                           SamplesKept kept) {
    std::optional<LineReader> opened;
    if (open != nullptr) {
        opened = (*open)(fileName);
    } else if (!input.failure()) {
        opened = input.lines();
    }
    if (!opened) {
        messages.show("Error opening MAC data file " + fileName +
                          (input.failure() ? ": " + *input.failure() : std::string{}),
                      "Error");
        return {};
    }
    LineReader& reader = *opened;
    std::string_view line;
    std::int64_t linesRead = 0;
    if (reader.readLine(line)) {
        ++linesRead;
        mac.siteName = siteNameOf(withoutByteOrderMark(line));
    }

    // The data lines are looked for and read in one pass on the workers. In a combined file
    // they can only begin below the MAC section's heading, so that nothing in the SFRG or SIC
    // sections is taken for a data line. Once the first is found, the current set becomes the
    // previous one; the set before it is dropped, and its storage serves the new samples.
    const bool keep = kept == SamplesKept::All;
    const auto setAsideCurrent = [&] {
        std::swap(mac.previousSamples, mac.samples);
        setAside = true;
        mac.samples.clear();
        mac.samples.reserve(keep ? sampleRoomFor(input.size()) : 0);
        adviseHugePages(mac.samples.data(), mac.samples.capacity() * sizeof(MacSample));
        mac.resetAnnualRows();
    };
    DataSearch search{.belowHeading = source != MacSource::DataFile,
                      .atStart = setAsideCurrent,
                      .keepSamples = keep};
    // A regular file's chunks are read on the workers that parse them, from the line after
    // the site's; anything else through the reader, which reads it once. So is a file that
    // the reader holds whole with its first line: it is read once, and parsed here.
    const MacEnvironment& constants = macEnvironment(mac.environment());
    const bool held = input.size() <= LineReader::kBlockSize;
    const ChunkPlan plan{.threads = input.regular() && held ? 1 : threads};
    FoundDataLines found =
        open == nullptr && input.regular() && !held && !reader.failed()
            ? findDataChunks(input.descriptor(), reader.bytesTaken(), input.size(),
                             reader.lineLimit(), constants, mac.samples, search, plan)
            : findDataChunks(reader, constants, mac.samples, search, plan);
    const bool failed = found.stop != ReadStop::None;
    if (!found.found) {
        mac.siteName = std::move(nameBefore);
        if (failed) {
            showReadFailure(messages, found, reader.lineLimit(), fileName,
                            "Line " + std::to_string(linesRead + found.linesSearched + 1));
        } else if (source == MacSource::DataFile) {
            MacImportResult nothing;
            nothing.noDataLine = true;
            return nothing;
        } else {
            showNoMacData(messages, fileName);
        }
        return {};
    }

    DataLinesRead& read = found.read;
    mac.latestSeason = read.latestSeason;
    // A bad line comes before whatever stopped the reader: it is what reading line by line
    // would have met first.
    if (read.error || failed) {
        if (read.error) {
            messages.show(read.error->text, read.error->caption);
        } else {
            showReadFailure(messages, found, reader.lineLimit(), fileName,
                            "Dataline " + std::to_string(read.lastDataline + 1));
        }
        mac.restorePreviousSamples();
        mac.siteName = std::move(nameBefore);
        return {};
    }

    SeasonWindow window = read.window();
    if (!gradeImported(mac, window, messages)) {
        mac.siteName =
            std::move(nameBefore);  // the previous data set is back, and its name with it
        return {1, false};
    }
    return {1, true};
}

// The file as a sample table: one site of it, asked of `chooser` where there is a choice (or
// where the columns are not clear).
MacImportResult importTable(MacAssessment& mac, OpenedInput& input, Messages& messages,
                            TableSiteChooser* chooser, unsigned threads) {
    const std::string& fileName = input.name();
    MacImportResult nothing;
    nothing.noDataLine = true;
    // Standard input's one site is named as its report is, stdin.
    const std::string siteName =
        input.standardInput() ? std::string{"stdin"} : tableSiteNameFor(fileName);
    TableOptions options{.environment = mac.environment()};
    const ChunkPlan plan{.threads = threads};
    TableReadResult read = readSampleTableFile(input, siteName, options, plan);
    const bool unclear = read.isTable && read.error && read.columns.anyUnclear();
    // A table whose columns are not clear goes to the chooser, which asks for them.
    std::optional<TableReadResult> unclearTable;
    std::optional<TableReadResult> table;
    if (unclear && chooser != nullptr) {
        unclearTable = std::move(read);
    } else {
        table = checkedImportTable(std::move(read), fileName, messages);
        if (!table) {
            return nothing;
        }
    }
    TableSiteChoice choice;
    if (chooser != nullptr && (unclear || table->sites.size() > 1 || table->dayMonthAmbiguous)) {
        const TableRereader reread = [&](const TableColumnChoice& columns) {
            TableOptions other = options;
            other.columns = columns;
            return readSampleTableFile(input, siteName, other, plan);
        };
        const std::optional<TableSiteChoice> chosen =
            chooser->choose(unclearTable ? *unclearTable : *table, fileName, reread);
        if (!chosen) {
            return nothing;  // the officer cancelled: nothing changes, nothing to say
        }
        choice = *chosen;
    }
    if (unclear || !choice.columns.empty()) {
        // The site chosen is of the table read with the columns chosen.
        options.columns = choice.columns;
        table = readImportTable(input, options, messages, threads);
        if (!table || choice.site >= table->sites.size()) {
            return nothing;
        }
    }
    if (choice.monthFirst) {
        // The sites may differ read the other way (a date that no longer exists), so the
        // chosen one is found again by its name.
        const std::string name = table->sites.at(choice.site).name;
        options.monthFirst = true;
        table = readImportTable(input, options, messages, threads);
        if (!table) {
            return nothing;
        }
        const auto site = std::find_if(table->sites.begin(), table->sites.end(),
                                       [&name](const TableSite& s) { return s.name == name; });
        if (site == table->sites.end()) {
            showNoMacData(messages, fileName);
            return nothing;
        }
        choice.site = static_cast<std::size_t>(site - table->sites.begin());
    }
    const TableSite& site = table->sites.at(choice.site);
    showRowsLeftOut(*table, site, mac.environment(), messages);
    MacImportResult imported = importTableSite(mac, site, fileName, messages);
    imported.noDataLine = true;
    return imported;
}

MacImportResult importGuarded(MacAssessment& mac, OpenedInput& input, MacSource source,
                              Messages& messages, const ReaderOpener* open,
                              TableSiteChooser* chooser, bool readTable, unsigned threads = 0,
                              SamplesKept kept = SamplesKept::All) {
    const std::string& fileName = input.name();
    if (source == MacSource::CombinedFile) {
        mac.dataLoaded = true;
        mac.resultsShown = true;
    }
    mac.latestSeason = 0;
    // Running out of memory while reading a file is that file's failure, not the program's
    // end: the reader goes as the stack unwinds, the new samples when the previous data set
    // is put back, and the message says why.
    std::optional<std::string> nameBefore;
    bool setAside = false;
    try {
        nameBefore = mac.siteName;
        const MacImportResult read = importFrom(mac, fileName, source, messages, open, input,
                                                *nameBefore, setAside, threads, kept);
        if (!read.noDataLine || !readTable) {
            return read;
        }
        return importTable(mac, input, messages, chooser, threads);
    } catch (const std::bad_alloc&) {
        recoverFromOutOfMemory(mac, setAside, nameBefore, fileName, messages);
        return {};
    }
}

}  // namespace

// The file is opened once, here, and both readers read that opening: a pipe cannot be
// opened again, and a file replaced meanwhile would be another file.
MacImportResult importMacData(MacAssessment& mac, const std::string& fileName, MacSource source,
                              Messages& messages, TableSiteChooser* chooser) {
    OpenedInput input{fileName};
    return importGuarded(mac, input, source, messages, nullptr, chooser, true);
}

MacImportResult importMacData(MacAssessment& mac, OpenedInput& input, MacSource source,
                              Messages& messages, TableSiteChooser* chooser, unsigned threads) {
    return importGuarded(mac, input, source, messages, nullptr, chooser, true, threads);
}

MacImportResult importMacData(MacAssessment& mac, const std::string& fileName, MacSource source,
                              Messages& messages, const ReaderOpener& open,
                              TableSiteChooser* chooser) {
    OpenedInput input{fileName};
    return importGuarded(mac, input, source, messages, &open, chooser, true);
}

MacImportResult importMacDataLines(MacAssessment& mac, OpenedInput& input, Messages& messages,
                                   unsigned threads, SamplesKept kept) {
    return importGuarded(mac, input, MacSource::DataFile, messages, nullptr, nullptr, false,
                         threads, kept);
}

MacImportResult importMacDataLines(MacAssessment& mac, const std::string& fileName,
                                   Messages& messages) {
    OpenedInput input{fileName};
    return importMacDataLines(mac, input, messages);
}

}  // namespace kelpwise
