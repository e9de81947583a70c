#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"
#include "table/chunk_reader.h"
#include "table/mac_sample.h"
#include "table/sample_table_columns.h"

namespace kelpwise {

class OpenedInput;

// Reading a sample table: the header row of a lab or database export, a council spreadsheet
// or an open-data portal, then one sample a row, many sites interleaved. The data-file layout
// of one site a file is read elsewhere; this is for files in which that finds no data.

struct TableOptions {
    // Read dates written day and month before the year (01/15/2024) month first.
    bool monthFirst = false;
    // Whose indicator the count is: the column of a wide table, the rows of a long one.
    Environment environment = Environment::Freshwater;
    // The officer's choice of columns, where the header leaves one unclear.
    TableColumnChoice columns{};
};

// What is read: the whole file and the names it goes by.
struct TableSource {
    std::string_view text;      // the file's bytes, as read
    std::string_view fileName;  // named in messages
    std::string_view siteName;  // the one site's name when the table has no site column
    // The line of its file the text begins on: 1, unless the text is a later part of a file.
    std::int64_t firstLine = 1;
};

struct SampleDate {
    int year = 0;
    int month = 0;
    int day = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 sees the 0 of the defaulted ordering
    auto operator<=>(const SampleDate&) const = default;
};

// A message for the caller to show through its Messages port.
struct TableMessage {
    std::string text;
    std::string caption;
};

// One site's samples, in the order of the table.
struct TableSite {
    std::string name;  // the site column's text (blanks around it dropped), bytes as read
    std::span<const MacSample> samples;  // in the storage of the result that holds the site
    SampleDate earliest;
    SampleDate latest;
    // Every date written day and month before the year reads either way (both numbers at
    // most 12), and there is at least one: the program can offer the other order.
    bool dayMonthAmbiguous = false;
    // Rows of the site left out of an export: of other parameters, and without a result.
    std::size_t otherParameterRows = 0;
    std::size_t noResultRows = 0;
    // The site's first bad row (a date, count, method or depth that cannot be read): the site
    // is not to be graded. Its good rows are still its samples.
    std::optional<TableMessage> error;
};

// The header's columns as the reading took them, for the officer to see and change.
struct TableColumnsSeen {
    std::vector<std::string> names;  // the header's names, bytes as read
    std::optional<std::size_t> site;
    std::optional<std::size_t> date;
    std::optional<std::size_t> count;
    // By role (ColumnRole): where it is not clear, the columns it could be.
    std::array<std::vector<std::size_t>, kColumnRoles> unclear;
    [[nodiscard]] bool anyUnclear() const {
        return !unclear[0].empty() || !unclear[1].empty() || !unclear[2].empty();
    }
};

// Storage for samples that is written by several threads at once, each its own part, with no
// first pass that fills it all on one thread.
struct SampleStorageRelease {
    void operator()(MacSample* samples) const;
};
using SampleStorage = std::unique_ptr<MacSample[], SampleStorageRelease>;

struct TableReadResult {
    bool isTable = false;  // the header names a date and a count column
    // No table, but its first line reads as a table's header (it names a date or a count
    // column, or a quote in it is never closed): `error` says what is wrong with it.
    bool faultyHeader = false;
    // Each distinct site in the order it first appears (a bad row of it counts); empty
    // whenever `error` is set.
    std::vector<TableSite> sites;
    // What stopped the reading: a header without its columns, a row whose site cannot be told
    // (or any bad row of a table without a site column), no samples.
    std::optional<TableMessage> error;
    // As for a site, over the whole table.
    bool dayMonthAmbiguous = false;
    // The columns read (names filled in once the header is found): `error` says which roles
    // are unclear, and these tell the program's dialog what to ask.
    TableColumnsSeen columns;
    // The other parameters the table's parameter column holds (a few at most).
    std::vector<std::string> otherParameters;
    // Every site's samples, site after site: what the sites' spans show. A result is moved,
    // never copied.
    SampleStorage storage;
};

// Reads a sample table. Its header is its first line that is not blank, its separator the
// comma, semicolon or tab (the most frequent in the header first) under which the header
// names a date and a count column (sample_table_columns.h); a UTF-8 byte-order mark before it
// is dropped. Lines are counted in the file, so a record whose quoted entry holds line ends
// takes several. Rows with only blank fields are skipped. Every other row must hold a
// date (sample_table_rows.h), a count by the rule a data file's count is read by
// (sample_rules.h), with nothing after its number, a method letter A or B and
// a depth letter S or D where the table has those columns (a blank cell: A, S; depth D
// doubles the count), and a site where it has a site column. In a table with a site column,
// a row that has its site but not the rest fails that site only: the site's first such row,
// in the order of the file, is its error, a message that names the file, the line, the site
// and the entry, and the other sites are read on. The first row without its site (or, in a
// table without a site column, the first bad row) stops the reading with a message that names
// the file, the line and the entry.
[[nodiscard]] TableReadResult readSampleTable(const TableSource& source,
                                              const TableOptions& options = {},
                                              const ChunkPlan& plan = {});

// The same for the file at `path`, read chunk by chunk so that it is never held whole (each
// chunk by the worker that parses it, so that the reading overlaps the parsing) and only up to
// the size it had when it was opened; messages name it `path`. A file that cannot be opened
// gives the import's open message, with the system's reason.
[[nodiscard]] TableReadResult readSampleTableFile(const std::string& path,
                                                  std::string_view siteName,
                                                  const TableOptions& options = {},
                                                  const ChunkPlan& plan = {});
// The same for a file opened already (opened_input.h), named as the input names it: a file
// that is not regular (a pipe) is read from what the input keeps of it.
[[nodiscard]] TableReadResult readSampleTableFile(OpenedInput& input, std::string_view siteName,
                                                  const TableOptions& options = {},
                                                  const ChunkPlan& plan = {});

}  // namespace kelpwise
