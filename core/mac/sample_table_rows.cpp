/*
 * Checks a sample table's rows one at a time and words the message for a refused one.
 * RowRules::read looks up each cell by the column positions, fills a sample and a RowRead, and
 * returns a RowFault at the first bad cell. It is given no line number, so the line that
 * describeRowFault prints has to be put into the fault between the two calls. fieldsNeeded tells
 * how long a row must be to reach every column found.
 */
#include "mac/sample_table_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/text_encoding.h"
#include "mac/sample_rules.h"
#include "mac/sample_table_dates.h"

namespace kelpwise {

namespace {

// Fills the count of `sample` from a count field, or false when it is not a count.
bool readCount(std::string_view text, RowSample& sample) {
    const std::optional<int> value = countValue(text, CountTail::Refused);
    if (!value) {
        return false;
    }
    sample.count = *value;
    // Reached only once countValue has accepted the text, which also holds it to
    // kMaxCountFieldLength characters. The old value is built over without being destroyed, so the
    // type of countText must own nothing.
    std::construct_at(&sample.countText, text);  // in place: no copy to wait for
    return true;
}

// A method or depth cell: blank for the default, else one of the letters in either case.
std::optional<char> letterOf(std::string_view cell, char byDefault, std::string_view letters) {
    if (cell.empty()) {
        return byDefault;
    }
    // The letter comes back in the case it was written in: `b` gives 'b', not 'B'. A longer cell
    // such as `AB` is refused.
    if (cell.size() == 1) {
        for (const char letter : letters) {  // a few letters: no search needed
            if (cell.front() == letter) {
                return letter;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RowFault> RowRules::read(std::span<const std::string_view> fields, RowSample& sample,
                                       RowRead& read) const {
    // A column the header lacks and a row too short to reach its column both give an empty cell.
    // Method and depth then take their defaults, while an empty count is refused.
    const auto cell = [&](std::optional<std::size_t> column) {
        return column && *column < fields.size() ? withoutBlanks(fields[*column])
                                                 : std::string_view{};
    };
    const auto fault = [](RowFaultKind kind, std::string_view entry, bool otherOrder = false) {
        return RowFault{kind, 0, std::string{entry}, otherOrder};
    };

    // Set before anything can fail, so that the caller can tell which site a faulty row belongs
    // to. An empty site is a fault only when the table has a site column.
    read.site = cell(columns_.site);
    if (columns_.site && read.site.empty()) {
        return fault(RowFaultKind::Site, read.site);
    }
    const std::string_view dateText = cell(columns_.date);
    const TableDate date = readTableDate(dateText, monthFirst_);
    if (date.fault == TableDateFault::Year) {
        return fault(RowFaultKind::Year, dateText);
    }
    if (date.fault != TableDateFault::None) {
        return fault(RowFaultKind::Date, dateText, date.otherOrderReads);
    }
    // Within the years a date may have, and its month and day within a calendar's.
    sample.year = static_cast<std::uint16_t>(date.year);
    sample.month = static_cast<std::uint8_t>(date.month);
    sample.day = static_cast<std::uint8_t>(date.day);

    const std::string_view countText = cell(columns_.count);
    // The new date is already in the sample here, so after a fault the sample is partly
    // overwritten and must not be used.
    if (!readCount(countText, sample)) {
        return fault(RowFaultKind::Count, countText);
    }
    const std::string_view methodText = cell(columns_.method);
    const std::optional<char> method = letterOf(methodText, 'A', "AaBb");
    if (!method) {
        return fault(RowFaultKind::Method, methodText);
    }
    const std::string_view depthText = cell(columns_.depth);
    const std::optional<char> depth = letterOf(depthText, 'S', "SsDd");
    if (!depth) {
        return fault(RowFaultKind::Depth, depthText);
    }
    sample.method = *method;
    sample.depth = *depth;

    // Written only for a row that passed: after a fault, order keeps what the caller had in it.
    read.order = static_cast<std::uint8_t>((date.dayMonthForm ? kDayMonthForm : 0) |
                                           (date.eitherOrder ? kEitherOrder : 0));
    return std::nullopt;
}

// One more than the highest column index in use: with the date in column 0, the count in column 3
// and nothing else found, 4 fields are needed.
std::size_t RowRules::fieldsNeeded() const {
    std::size_t needed = 0;
    for (const std::optional<std::size_t>& column :
         {columns_.date, columns_.count, columns_.method, columns_.depth, columns_.site}) {
        needed = column ? std::max(needed, *column + 1) : needed;
    }
    return needed;
}

namespace {

constexpr const char* kInvalidEntry = "Import Failed - Invalid Entry";
constexpr const char* kInvalidDate = "Import Failed - Invalid Date Entry";
constexpr const char* kAborted = "\nImporting of the table aborted.";
constexpr const char* kSiteAborted =
    "\nImporting of this site aborted; the table's other sites are read.";
constexpr std::size_t kLongestShownEntry = 60;

}  // namespace

// Converted before it is cut, so the limit applies to the text shown and not to the file's bytes.
std::string shownEntry(std::string_view bytes) {
    return cutToLength(textFromBytes(bytes), kLongestShownEntry);
}

TableMessage describeRowFault(const RowFault& fault, std::string_view fileName,
                              const std::vector<std::string>& header, const TableColumns& columns,
                              bool monthFirst, std::optional<std::string_view> site) {
    const std::string where =
        " on line " + std::to_string(fault.line) + " of " + std::string{fileName};
    // A given site means that only this site is given up; without one the whole table is.
    const char* const aborted = site ? kSiteAborted : kAborted;
    // Answered first, as an open quote belongs to no column. It ends the whole table even when a
    // site is given, hence kAborted and not `aborted`.
    if (fault.kind == RowFaultKind::UnclosedQuote) {
        return {"A quoted entry that begins" + where + " is never closed" + kAborted,
                kInvalidEntry};
    }
    const auto entry = [&](std::string_view what, std::optional<std::size_t> column) {
        std::string text = "Invalid " + std::string{what} + where;
        if (fault.shortRecord) {
            text += "\nThe row has fewer fields than the header: which site it is cannot be told.";
        }
        if (site) {
            text += "\nSite: " + shownEntry(*site);
        }
        if (column && *column < header.size()) {
            text += "\nColumn: " + shownEntry(withoutBlanks(header[*column]));
        }
        return text + "\nEntry: '" + shownEntry(fault.entry) + "'";
    };
    switch (fault.kind) {
        case RowFaultKind::Date: {
            std::string text = entry("date", columns.date);
            // monthFirst must be the order the row was read in, or the hint names the wrong one.
            // For 25/12/2020 read month first, it says that day first it is a date.
            if (fault.otherOrderReads) {
                text += monthFirst ? "\nRead month first, it is no date; day first, it is."
                                   : "\nRead day first, it is no date; month first, it is.";
            }
            return {text + aborted, kInvalidDate};
        }
        case RowFaultKind::Year:
            // The years are spelled out in the text, so they have to be changed together with
            // kEarliestYear and kLatestYear.
            return {entry("date", columns.date) + "\nYear entries must be between 1900 and 2100" +
                        aborted,
                    kInvalidDate};
        case RowFaultKind::Count:
            return {entry("count", columns.count) + aborted, kInvalidEntry};
        case RowFaultKind::Method:
            return {entry("method", columns.method) + "\n(Valid entries: A,B)" + aborted,
                    kInvalidEntry};
        case RowFaultKind::Depth:
            return {entry("depth", columns.depth) + "\n(Valid entries: S,D)" + aborted,
                    kInvalidEntry};
        case RowFaultKind::Site:
            return {entry("site", columns.site) + "\nEvery row needs its site." + aborted,
                    kInvalidEntry};
        // Already answered before the switch. The case is listed because there is no default,
        // which lets a compiler point out a kind left unhandled.
        case RowFaultKind::UnclosedQuote:
            break;
    }
    return {};
}

}  // namespace kelpwise
