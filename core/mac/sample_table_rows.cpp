#include "mac/sample_table_rows.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/text_encoding.h"
#include "mac/sample_table_dates.h"
#include "mac/sample_table_places.h"
#include "mac/sample_table_results.h"

namespace kelpwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a count's number: digits, an optional decimal part and an optional exponent,
// taken toward zero; nothing when it is not such a number or does not fit an int.
std::optional<int> countValue(std::string_view number) {
    // Most counts are a few digits, perhaps with a decimal part: read here in one pass, their
    // value the whole digits (nine at most cannot pass an int).
    constexpr std::size_t kSafeDigits = 9;
    std::size_t leading = 0;
    int read = 0;
    while (leading < number.size() && leading < kSafeDigits && isDigit(number[leading])) {
        read = read * 10 + (number[leading] - '0');
        ++leading;
    }
    if (leading > 0 && (leading == number.size() || !isDigit(number[leading]))) {
        if (leading == number.size()) {
            return read;
        }
        if (number[leading] == '.') {
            std::size_t at = leading + 1;
            while (at < number.size() && isDigit(number[at])) {
                ++at;
            }
            if (at == number.size()) {
                return read;
            }
        }
    }

    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t from) {
        while (i < number.size() && isDigit(number[i])) {
            ++i;
        }
        return number.substr(from, i - from);
    };
    const std::string_view whole = digitsFrom(0);
    if (whole.empty()) {
        return std::nullopt;
    }
    std::string_view fraction;
    if (i < number.size() && number[i] == '.') {
        ++i;
        fraction = digitsFrom(i);
    }
    std::int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            ++i;
        }
        const std::string_view digits = digitsFrom(i);
        if (digits.empty()) {
            return std::nullopt;
        }
        for (const char c : digits) {
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), INT_MAX);
        }
        exponent = negative ? -exponent : exponent;
    }
    if (i != number.size()) {
        return std::nullopt;
    }

    // The digits of whole and fraction as one run, the decimal point `point` digits into it:
    // the value is the run's first `point` digits, and zeros for an exponent beyond them.
    const std::int64_t point = static_cast<std::int64_t>(whole.size()) + exponent;
    std::int64_t value = 0;
    std::int64_t position = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (position++ >= point) {
                return static_cast<int>(value);
            }
            value = value * 10 + (c - '0');
            if (value > INT_MAX) {
                return std::nullopt;
            }
        }
    }
    for (; position < point && value != 0; ++position) {
        value *= 10;
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

// Fills the count of `sample` from a count field, or false when it is not a count.
bool readCount(std::string_view text, RowSample& sample) {
    if (text.empty() || text.size() > kMaxCountFieldLength) {
        return false;
    }
    const bool lessOrGreater = text.front() == '<' || text.front() == '>';
    const std::optional<int> value = countValue(lessOrGreater ? text.substr(1) : text);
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

}  // namespace

namespace {

std::string_view cellOf(std::span<const std::string_view> fields,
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

std::optional<RowFault> RowRules::read(std::span<const std::string_view> fields, RowSample& sample,
                                       RowRead& read) const {
    const auto cell = [&](std::optional<std::size_t> column) { return cellOf(fields, column); };
    const auto fault = [](RowFaultKind kind, std::string_view entry, bool otherOrder = false) {
        return faultOf(kind, entry, otherOrder);
    };

    std::string_view countText = cell(columns_.count);
    read.skip = RowSkip::None;
    if (columns_.exportForm()) {
        if (std::optional<RowFault> bad = readExportCells(fields, countText, read)) {
            return bad;
        }
    }
    const std::string_view site = cell(columns_.site);
    if (read.skip != RowSkip::None) {  // a row left out still belongs to its site
        if (columns_.site && site.empty()) {
            return fault(RowFaultKind::Site, site);
        }
        read.site = columns_.place ? placedSiteKey(site, cell(columns_.place), read.key) : site;
        return std::nullopt;
    }

    const std::string_view dateText = cell(columns_.date);
    const TableDate date = readTableDate(dateText, monthFirst_);
    if (date.fault == TableDateFault::Year) {
        return fault(RowFaultKind::Year, dateText);
    }
    if (date.fault != TableDateFault::None) {
        return fault(RowFaultKind::Date, dateText, date.otherOrderReads);
    }
    if (!columns_.sameDay.empty()) {
        if (std::optional<RowFault> bad = checkSameDay(fields, date)) {
            return bad;
        }
    }
    // Within the years a date may have, and its month and day within a calendar's.
    sample.year = static_cast<std::uint16_t>(date.year);
    sample.month = static_cast<std::uint8_t>(date.month);
    sample.day = static_cast<std::uint8_t>(date.day);

    if (!readCount(countText, sample)) {
        return fault(RowFaultKind::Count, countText);
    }
    for (const std::size_t column : columns_.units) {
        if (!isPer100MlCount(cell(column))) {
            return fault(RowFaultKind::Unit, cell(column));
        }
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

    if (columns_.site && site.empty()) {
        return fault(RowFaultKind::Site, site);
    }
    read.site = columns_.place ? placedSiteKey(site, cell(columns_.place), read.key) : site;
    read.order = static_cast<std::uint8_t>((date.dayMonthForm ? kDayMonthForm : 0) |
                                           (date.eitherOrder ? kEitherOrder : 0));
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
constexpr std::size_t kLongestShownEntry = 60;

}  // namespace

std::string shownEntry(std::string_view bytes) {
    return cutToLength(textFromBytes(bytes), kLongestShownEntry);
}

TableMessage describeRowFault(const RowFault& fault, std::string_view fileName,
                              const std::vector<std::string>& header, const TableColumns& columns,
                              bool monthFirst) {
    const std::string where =
        " on line " + std::to_string(fault.line) + " of " + std::string{fileName};
    if (fault.kind == RowFaultKind::UnclosedQuote) {
        return {"A quoted entry that begins" + where + " is never closed" + kAborted,
                kInvalidEntry};
    }
    const auto entry = [&](std::string_view what, std::optional<std::size_t> column) {
        std::string text = "Invalid " + std::string{what} + where;
        if (column && *column < header.size()) {
            text += "\nColumn: " + shownEntry(withoutBlanks(header[*column]));
        }
        return text + "\nEntry: '" + shownEntry(fault.entry) + "'";
    };
    switch (fault.kind) {
        case RowFaultKind::Date: {
            std::string text = entry("date", columns.date);
            if (fault.otherOrderReads) {
                text += monthFirst ? "\nRead month first, it is no date; day first, it is."
                                   : "\nRead day first, it is no date; month first, it is.";
            }
            return {text + kAborted, kInvalidDate};
        }
        case RowFaultKind::Year:
            return {entry("date", columns.date) + "\nYear entries must be between 1900 and 2100" +
                        kAborted,
                    kInvalidDate};
        case RowFaultKind::Count:
            return {entry("count", columns.count) + kAborted, kInvalidEntry};
        case RowFaultKind::Method:
            return {entry("method", columns.method) + "\n(Valid entries: A,B)" + kAborted,
                    kInvalidEntry};
        case RowFaultKind::Depth:
            return {entry("depth", columns.depth) + "\n(Valid entries: S,D)" + kAborted,
                    kInvalidEntry};
        case RowFaultKind::Site:
            return {entry("site", columns.site) + "\nEvery row needs its site." + kAborted,
                    kInvalidEntry};
        case RowFaultKind::Unit: {
            std::optional<std::size_t> unit;
            for (const std::size_t column : columns.units) {
                unit = unit.value_or(column);
            }
            return {entry("unit", unit) +
                        "\nCounts are read per 100 mL (MPN/100 mL, CFU/100 mL, #/100 mL)." +
                        kAborted,
                    kInvalidEntry};
        }
        case RowFaultKind::NoLimit:
            return {"A result below the limit" + where +
                        " has no limit to give it: neither a result nor a detection limit."
                        "\nQualifier: '" +
                        shownEntry(fault.entry) + "'" + kAborted,
                    kInvalidEntry};
        case RowFaultKind::DatesDiffer: {
            std::string text = "The date columns give two different days" + where + ":";
            std::vector<std::size_t> dates;
            if (columns.date) {
                dates.push_back(*columns.date);
            }
            dates.insert(dates.end(), columns.sameDay.begin(), columns.sameDay.end());
            for (const std::size_t column : dates) {
                text += " \"" +
                        (column < header.size() ? shownEntry(withoutBlanks(header[column]))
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
        case RowFaultKind::UnclosedQuote:
            break;
    }
    return {};
}

}  // namespace kelpwise
