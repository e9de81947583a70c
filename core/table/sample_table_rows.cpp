#include "table/sample_table_rows.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "common/text_encoding.h"
#include "table/sample_rules.h"
#include "table/sample_table_dates.h"
#include "table/table_header.h"

namespace kelpwise {

namespace {

// A method or depth cell: blank for the first of `letters`, else one of them; '\0' for none.
char letterOf(std::string_view cell, std::string_view letters) {
    if (cell.empty()) {
        return letters.front();
    }
    for (const char letter : letters) {  // a few letters: no search needed
        if (cell.size() == 1 && cell.front() == letter) {
            return letter;
        }
    }
    return '\0';
}

RowFault faultOf(RowFaultKind kind, std::string_view entry, bool otherOrder = false) {
    return RowFault{kind, 0, std::string{entry}, otherOrder};
}

}  // namespace

RowRules::RowRules(const TableColumns& columns, bool monthFirst, Environment environment)
    : columns_(columns),
      monthFirst_(monthFirst),
      environment_(environment),
      exportForm_(columns.exportForm()) {
    for (const std::optional<std::size_t>& column :
         {columns.date, columns.count, columns.method, columns.depth, columns.site, columns.place,
          columns.parameter, columns.limit}) {
        fieldsNeeded_ = column ? std::max(fieldsNeeded_, *column + 1) : fieldsNeeded_;
    }
    for (const std::vector<std::size_t>* list :
         {&columns.sameDay, &columns.units, &columns.qualifiers}) {
        for (const std::size_t column : *list) {
            fieldsNeeded_ = std::max(fieldsNeeded_, column + 1);
        }
    }
}

std::optional<RowFault> RowRules::read(std::span<const std::string_view> fields,
                                       TableSample& sample, RowRead& read) const {
    const auto cell = [&](std::optional<std::size_t> column) {
        return column && *column < fields.size() ? withoutBlanks(fields[*column])
                                                 : std::string_view{};
    };
    // The site first, so that every later fault names it.
    const std::string_view site = cell(columns_.site);
    if (columns_.site && site.empty()) {
        return faultOf(RowFaultKind::Site, site);
    }
    read.site = columns_.place ? placedSiteKey(site, cell(columns_.place), read.key) : site;
    read.skip = RowSkip::None;
    std::string_view countText = cell(columns_.count);

    if (exportForm_) {
        if (columns_.parameter) {
            read.parameter = cell(columns_.parameter);
            if (!namesIndicator(read.parameter, environment_)) {
                read.skip = RowSkip::OtherParameter;
                return std::nullopt;
            }
        }
        // The first qualifier that marks a result below the limit, else the first not blank.
        std::string_view qualifier;
        bool below = false;
        for (const std::size_t column : columns_.qualifiers) {
            below = marksBelowLimit(cell(column));
            qualifier = qualifier.empty() || below ? cell(column) : qualifier;
            if (below) {
                break;
            }
        }
        if (below) {
            // Below the laboratory's limit: the result where there is one, else the limit.
            std::string_view number = isNoResult(countText) ? cell(columns_.limit) : countText;
            if (number.starts_with('<')) {
                number.remove_prefix(1);
            }
            if (isNoResult(number)) {
                return faultOf(RowFaultKind::NoLimit, qualifier);
            }
            read.censored.assign("<");
            read.censored.append(number);
            countText = read.censored;  // read as the count "<LIMIT"
        } else if (qualifier.empty() && isNoResult(countText)) {
            read.skip = RowSkip::NoResult;  // a visit without a sample
            return std::nullopt;            // a row left out still belongs to its site
        }
    }

    const std::string_view dateText = cell(columns_.date);
    const TableDate date = readTableDate(dateText, monthFirst_);
    if (date.fault != DateFault::None) {
        return faultOf(date.fault == DateFault::Year ? RowFaultKind::Year : RowFaultKind::Date,
                       dateText, date.otherOrderReads);
    }
    for (const std::size_t column : columns_.sameDay) {
        const TableDate other = readTableDate(cell(column), monthFirst_);
        if (other.fault != DateFault::None || other.year != date.year ||
            other.month != date.month || other.day != date.day) {
            return faultOf(RowFaultKind::DatesDiffer, cell(column));
        }
    }
    sample.date = TableSample::dateOf(date.year, date.month, date.day);
    sample.order = date.order;

    const std::optional<int> count = countValue(countText, CountTail::Refused);
    if (!count) {
        return faultOf(RowFaultKind::Count, countText);
    }
    sample.count = *count;
    std::construct_at(&sample.countText, countText);  // in place: no copy to wait for
    for (const std::size_t column : columns_.units) {
        if (!isPer100MlCount(cell(column))) {
            return faultOf(RowFaultKind::Unit, cell(column));
        }
    }
    sample.method = letterOf(cell(columns_.method), "AaBb");
    if (sample.method == '\0') {
        return faultOf(RowFaultKind::Method, cell(columns_.method));
    }
    sample.depth = letterOf(cell(columns_.depth), "SsDd");
    if (sample.depth == '\0') {
        return faultOf(RowFaultKind::Depth, cell(columns_.depth));
    }
    return std::nullopt;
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
    const auto nameOf = [&](std::size_t column) {
        return column < header.names.size() ? shownEntry(withoutBlanks(header.names[column]))
                                            : std::string{};
    };
    switch (fault.kind) {
        case RowFaultKind::UnclosedQuote:
            return {"A quoted entry that begins" + where + " is never closed" + kAborted,
                    kInvalidEntry};
        case RowFaultKind::TooLong:
            return {"The row that begins" + where + " is longer than " +
                        std::to_string(kLongestRow >> 20) +
                        " MiB, the most a line may be: a quoted entry in it runs on over its "
                        "line ends" +
                        kAborted,
                    kInvalidEntry};
        case RowFaultKind::NoLimit:
            return {"A result below the limit" + where +
                        " has no limit to give it: neither a result nor a detection limit."
                        "\nQualifier: '" +
                        shownEntry(fault.entry) + "'" + aborted,
                    kInvalidEntry};
        case RowFaultKind::DatesDiffer: {
            // The date column, then the columns of the same day, the last with a full stop.
            const std::size_t last =
                columns.sameDay.empty() ? columns.date.value_or(0) : columns.sameDay.back();
            std::string text = "The date columns give two different days" + where + ":";
            const auto add = [&](std::size_t date) {
                text += " \"" + nameOf(date) + "\" (column " + std::to_string(date + 1) + ")" +
                        (date == last ? "." : ",");
            };
            if (columns.date) {
                add(*columns.date);
            }
            for (const std::size_t date : columns.sameDay) {
                add(date);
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
    // Every other kind is an entry of a column: what it is, and what the message adds.
    struct Entry {
        RowFaultKind kind;
        std::string_view what;
        std::optional<std::size_t> column;
        std::string_view note;
    };
    const std::string_view otherOrder =
        !fault.otherOrderReads ? ""
        : header.monthFirst    ? "\nRead month first, it is no date; day first, it is."
                               : "\nRead day first, it is no date; month first, it is.";
    const std::optional<std::size_t> unit =
        columns.units.empty() ? std::nullopt : std::optional{columns.units.front()};
    const Entry entries[] = {
        {RowFaultKind::Date, "date", columns.date, otherOrder},
        {RowFaultKind::Year, "date", columns.date, "\nYear entries must be between 1900 and 2100"},
        {RowFaultKind::Count, "count", columns.count, ""},
        {RowFaultKind::Method, "method", columns.method, "\n(Valid entries: A,B)"},
        {RowFaultKind::Depth, "depth", columns.depth, "\n(Valid entries: S,D)"},
        {RowFaultKind::Site, "site", columns.site, "\nEvery row needs its site."},
        {RowFaultKind::Unit, "unit", unit,
         "\nCounts are read per 100 mL (MPN/100 mL, CFU/100 mL, #/100 mL)."},
    };
    const Entry& entry = *std::find_if(std::begin(entries), std::end(entries),
                                       [&](const Entry& e) { return e.kind == fault.kind; });
    std::string text = "Invalid " + std::string{entry.what} + where;
    if (fault.shortRecord) {
        text += "\nThe row has fewer fields than the header: which site it is cannot be told.";
    }
    if (site) {
        text += "\nSite: " + shownEntry(*site);
    }
    if (entry.column && *entry.column < header.names.size()) {
        text += "\nColumn: " + nameOf(*entry.column);
    }
    text += "\nEntry: '" + shownEntry(fault.entry) + "'" + std::string{entry.note} + aborted;
    const bool date = fault.kind == RowFaultKind::Date || fault.kind == RowFaultKind::Year;
    return {text, date ? kInvalidDate : kInvalidEntry};
}

}  // namespace kelpwise
