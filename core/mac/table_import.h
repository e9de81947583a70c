#pragma once

#include <string_view>

#include <optional>
#include <string>

#include "common/recording_messages.h"
#include "mac/mac_import.h"
#include "table/sample_table.h"
#include "table/table_reader.h"

namespace kelpwise {

// The caption of the message that counts the rows a table's site was graded without: it is
// information, said of graded sites too, never why a site was not graded.
inline constexpr std::string_view kRowsLeftOutCaption = "Rows Left Out";

// Whether `message` says why a file or site was not graded or read: any message but the count
// of the rows left out.
[[nodiscard]] inline bool isFailureMessage(const RecordedMessage& message) {
    return message.caption != kRowsLeftOutCaption;
}

class Messages;

// A file in which the data-file reader finds no data line is tried as a sample table
// (sample_table.h): the import of the program takes one site of it, the grader every site.

// The name of the one site of a table without a site column: the file's name without its
// folders and its last extension ("exports/Weir.csv" gives "Weir"; a name that is all
// extension, ".csv", stays whole).
[[nodiscard]] std::string tableSiteNameFor(const std::string& fileName);

// The data-file import's message for a file that holds no MAC data.
void showNoMacData(Messages& messages, const std::string& fileName);

// What every import does when it runs out of memory: the set put back if it had been set
// aside (`setAside`), the site name before the import back if it had been kept, and a
// message if there is memory left for one. Throws nothing.
void recoverFromOutOfMemory(MacAssessment& mac, bool setAside,
                            std::optional<std::string>& nameBefore, const std::string& fileName,
                            Messages& messages) noexcept;

// Reads `fileName` as a sample table. Nothing when it is no table (the header names no date
// and count column: the data-file import's "No MAC data found" is shown) or the table cannot
// be read (its message is shown); else a table of at least one site, of which some may have
// a bad row (TableSite::error, shown only when that site is imported).
[[nodiscard]] std::optional<TableReadResult> readImportTable(const std::string& fileName,
                                                             const TableOptions& options,
                                                             Messages& messages);
// The same for a file opened already, named as the input names it, read on up to `threads`
// workers (ChunkPlan: 0 as suits the machine, 1 none started).
[[nodiscard]] std::optional<TableReadResult> readImportTable(OpenedInput& input,
                                                             const TableOptions& options,
                                                             Messages& messages,
                                                             unsigned threads = 0);

// The same with the table's samples kept compact (table_reader.h), each site's to be made
// MacSamples only when it is imported (importTableSite with the compact table). Given
// `noDataLine`, the file is read as a table only while no line after its first may begin
// with a date, as the data file it may be reads none (importMacDataLines); *noDataLine tells
// whether it was so read to the end, and where not nothing is shown.
[[nodiscard]] std::optional<CompactTable> readImportCompactTable(OpenedInput& input,
                                                                 const TableOptions& options,
                                                                 Messages& messages,
                                                                 unsigned threads = 0,
                                                                 bool* noDataLine = nullptr);

// The same for a table already read from `fileName`.
[[nodiscard]] std::optional<TableReadResult> checkedImportTable(TableReadResult table,
                                                                const std::string& fileName,
                                                                Messages& messages);

// Where rows of `site` were left out of an export (another parameter's, or without a result),
// says how many and why ("Rows Left Out"): the grade is made from the rest, and is no failure.
void showRowsLeftOut(const TableReadResult& table, const TableSite& site, Environment environment,
                     Messages& messages);

// Makes `site`'s samples mac's data set as a data file of the same samples would: the set
// before it set aside and put back on failure (too few samples), mac.siteName the site's
// name, the table and grade computed over the five seasons counted down from the latest
// sample's. Returns as importMacData does for a data file read to the end; a bad_alloc is the
// import's failure, said as for a data file `fileName`. A site with a bad row (its `error`)
// is not imported: its message is shown, mac is left as it was, and the import failed.
MacImportResult importTableSite(MacAssessment& mac, const TableSite& site,
                                const std::string& fileName, Messages& messages);
// The same for site `site` of a compact table, its samples made MacSamples here.
MacImportResult importTableSite(MacAssessment& mac, const CompactTable& table, std::size_t site,
                                const std::string& fileName, Messages& messages);

}  // namespace kelpwise
