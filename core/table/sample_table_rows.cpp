#include "table/sample_table_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/text_encoding.h"
#include "table/sample_rules.h"
#include "table/sample_table_dates.h"
#include "table/sample_table_places.h"
#include "table/sample_table_results.h"
#include "table/table_header.h"

namespace kelpwise {

namespace {

// Fills the count of `sample` from a count field, or false when it is not a count.
bool readCount(std::string_view text, TableSample& sample) {
    const std::optional<int> value = countValue(text, CountTail::Refused);
    if (!value) {
        return false;
    }
    sample.count = *value;
    std::construct_at(&sample.countText, text);  // in place: no copy to wait for
    return true;
}

// A method or depth cell: blank for the default, else one of the letters in either case.
std::optional<char> letterOf(std::string_view cell, char byDefault, std::string_view letters) {
    if (cell.empty()) {
        return byDefault;
    }
    if (cell.size() == 1) {
        for (const char letter : letters) {  // a few letters: no search needed
            if (cell.front() == letter) {
                return letter;
            }
        }
    }
    return std::nullopt;
}

// Inlined: a row reads several cells.
[[gnu::always_inline]] inline std::string_view cellOf(std::span<const std::string_view> fields,
                                                      std::optional<std::size_t> column) {
    return column && *column < fields.size() ? withoutBlanks(fields[*column]) : std::string_view{};
}

RowFault faultOf(RowFaultKind kind, std::string_view entry, bool otherOrder = false) {
    return RowFault{kind, 0, std::string{entry}, otherOrder};
}

}  // namespace

std::optional<RowFault> RowRules::readExportCells(std::span<const std::string_view> fields,
                                                  std::string_view& countText,
                                                  RowRead& read) const {
    if (columns_.parameter) {
        const std::string_view parameter = cellOf(fields, columns_.parameter);
        if (!namesIndicator(parameter, environment_)) {
            read.skip = RowSkip::OtherParameter;
            read.parameter = parameter;
            return std::nullopt;
        }
    }
    std::string_view qualifier;
    bool below = false;
    for (const std::size_t column : columns_.qualifiers) {
        const std::string_view text = cellOf(fields, column);
        qualifier = qualifier.empty() ? text : qualifier;
        if (marksBelowLimit(text)) {
            qualifier = text;
            below = true;
            break;
        }
    }
    if (below) {
        // Below the laboratory's limit: the result where there is one, else the limit.
        std::string_view number =
            isNoResult(countText) ? cellOf(fields, columns_.limit) : countText;
        if (number.starts_with('<')) {
            number.remove_prefix(1);
        }
        if (isNoResult(number)) {
            return faultOf(RowFaultKind::NoLimit, qualifier);
        }
        read.censored.assign("<");
        read.censored.append(number);
        countText = read.censored;
        return std::nullopt;
    }
    if (qualifier.empty() && isNoResult(countText)) {
        read.skip = RowSkip::NoResult;  // a visit without a sample
    }
    return std::nullopt;
}

std::optional<RowFault> RowRules::checkSameDay(std::span<const std::string_view> fields,
                                               const TableDate& date) const {
    for (const std::size_t column : columns_.sameDay) {
        const std::string_view text = cellOf(fields, column);
        const TableDate other = readTableDate(text, monthFirst_);
        if (other.fault != TableDateFault::None || other.year != date.year ||
            other.month != date.month || other.day != date.day) {
            return faultOf(RowFaultKind::DatesDiffer, text);
        }
    }
    return std::nullopt;
}

std::optional<RowFault> RowRules::read(std::span<const std::string_view> fields,
                                       TableSample& sample, RowRead& read) const {
    const auto cell = [&](std::optional<std::size_t> column) { return cellOf(fields, column); };

    // The site first, so that every later fault names it.
    const std::string_view site = cell(columns_.site);
    if (columns_.site && site.empty()) {
        return faultOf(RowFaultKind::Site, site);
    }
    read.site = columns_.place ? placedSiteKey(site, cell(columns_.place), read.key) : site;
    std::string_view countText = cell(columns_.count);
    read.skip = RowSkip::None;
    if (columns_.exportForm()) {
        if (std::optional<RowFault> bad = readExportCells(fields, countText, read)) {
            return bad;
        }
    }
    if (read.skip != RowSkip::None) {  // a row left out still belongs to its site
        return std::nullopt;
    }

    const std::string_view dateText = cell(columns_.date);
    const TableDate date = readTableDate(dateText, monthFirst_);
    if (date.fault == TableDateFault::Year) {
        return faultOf(RowFaultKind::Year, dateText);
    }
    if (date.fault != TableDateFault::None) {
        return faultOf(RowFaultKind::Date, dateText, date.otherOrderReads);
    }
    if (!columns_.sameDay.empty()) {
        if (std::optional<RowFault> bad = checkSameDay(fields, date)) {
            return bad;
        }
    }
    // Within the years a date may have, and its month and day within a calendar's.
    sample.date = TableSample::dateOf(date.year, date.month, date.day);

    if (!readCount(countText, sample)) {
        return faultOf(RowFaultKind::Count, countText);
    }
    for (const std::size_t column : columns_.units) {
        if (!isPer100MlCount(cell(column))) {
            return faultOf(RowFaultKind::Unit, cell(column));
        }
    }
    const std::string_view methodText = cell(columns_.method);
    const std::optional<char> method = letterOf(methodText, 'A', "AaBb");
    if (!method) {
        return faultOf(RowFaultKind::Method, methodText);
    }
    const std::string_view depthText = cell(columns_.depth);
    const std::optional<char> depth = letterOf(depthText, 'S', "SsDd");
    if (!depth) {
        return faultOf(RowFaultKind::Depth, depthText);
    }
    sample.method = *method;
    sample.depth = *depth;

    sample.order = date.order;
    return std::nullopt;
}

std::size_t RowRules::fieldsNeeded() const {
    std::size_t needed = 0;
    const auto need = [&](std::optional<std::size_t> column) {
        needed = column ? std::max(needed, *column + 1) : needed;
    };
    for (const std::optional<std::size_t>& column :
         {columns_.date, columns_.count, columns_.method, columns_.depth, columns_.site,
          columns_.place, columns_.parameter, columns_.limit}) {
        need(column);
    }
    for (const std::vector<std::size_t>* list :
         {&columns_.sameDay, &columns_.units, &columns_.qualifiers}) {
        for (const std::size_t column : *list) {
            need(column);
        }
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

std::string shownEntry(std::string_view bytes) {
    return quotedInMessage(bytes, kLongestShownEntry);
}

TableMessage describeRowFault(const RowFault& fault, std::string_view fileName,
                              const Header& header, std::optional<std::string_view> site) {
    const TableColumns& columns = header.columns;
    const std::string where =
        " on line " + std::to_string(fault.line) + " of " + std::string{fileName};
    const char* const aborted = site ? kSiteAborted : kAborted;
    if (fault.kind == RowFaultKind::UnclosedQuote) {
        return {"A quoted entry that begins" + where + " is never closed" + kAborted,
                kInvalidEntry};
    }
    if (fault.kind == RowFaultKind::TooLong) {
        return {"The row that begins" + where + " is longer than " +
                    std::to_string(kLongestRow >> 20) +
                    " MiB, the most a line may be: a quoted entry in it runs on over its line "
                    "ends" +
                    kAborted,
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
        if (column && *column < header.names.size()) {
            text += "\nColumn: " + shownEntry(withoutBlanks(header.names[*column]));
        }
        return text + "\nEntry: '" + shownEntry(fault.entry) + "'";
    };
    // An entry of a column: what it is, and what the message adds about it.
    struct Entry {
        std::string_view what;
        std::optional<std::size_t> column;
        std::string_view note;
    };
    std::optional<Entry> plain;
    switch (fault.kind) {
        case RowFaultKind::Date:
            plain = {"date", columns.date, ""};
            if (fault.otherOrderReads) {
                plain->note = header.monthFirst
                                  ? "\nRead month first, it is no date; day first, it is."
                                  : "\nRead day first, it is no date; month first, it is.";
            }
            break;
        case RowFaultKind::Year:
            plain = {"date", columns.date, "\nYear entries must be between 1900 and 2100"};
            break;
        case RowFaultKind::Count:
            plain = {"count", columns.count, ""};
            break;
        case RowFaultKind::Method:
            plain = {"method", columns.method, "\n(Valid entries: A,B)"};
            break;
        case RowFaultKind::Depth:
            plain = {"depth", columns.depth, "\n(Valid entries: S,D)"};
            break;
        case RowFaultKind::Site:
            plain = {"site", columns.site, "\nEvery row needs its site."};
            break;
        case RowFaultKind::Unit:
            plain = {"unit",
                     columns.units.empty() ? std::nullopt : std::optional{columns.units.front()},
                     "\nCounts are read per 100 mL (MPN/100 mL, CFU/100 mL, #/100 mL)."};
            break;
        default:
            break;
    }
    if (plain) {
        const bool date = fault.kind == RowFaultKind::Date || fault.kind == RowFaultKind::Year;
        return {entry(plain->what, plain->column) + std::string{plain->note} + aborted,
                date ? kInvalidDate : kInvalidEntry};
    }
    switch (fault.kind) {
        case RowFaultKind::NoLimit:
            return {"A result below the limit" + where +
                        " has no limit to give it: neither a result nor a detection limit."
                        "\nQualifier: '" +
                        shownEntry(fault.entry) + "'" + aborted,
                    kInvalidEntry};
        case RowFaultKind::DatesDiffer: {
            std::string text = "The date columns give two different days" + where + ":";
            std::vector<std::size_t> dates;
            if (columns.date) {
                dates.push_back(*columns.date);
            }
            dates.insert(dates.end(), columns.sameDay.begin(), columns.sameDay.end());
            for (const std::size_t column : dates) {
                text +=
                    " \"" +
                    (column < header.names.size() ? shownEntry(withoutBlanks(header.names[column]))
                                                  : std::string{}) +
                    "\" (column " + std::to_string(column + 1) + ")" +
                    (column == dates.back() ? "." : ",");
            }
            return {text +
                        "\nWhich is the sample date is not clear. Choose it with "
                        "--date-column NAME or NUMBER in kelpwise-grade, or in the column "
                        "choices of the program's Choose a Site dialog.",
                    std::string{kUnclearColumnsCaption}};
        }
        default:
            break;
    }
    return {};
}

}  // namespace kelpwise
