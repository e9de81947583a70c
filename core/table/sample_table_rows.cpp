#include "table/sample_table_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "common/text_encoding.h"
#include "table/sample_rules.h"
#include "table/table_header.h"

namespace kelpwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Each take... reads at the front of `text` and drops what it read, only when it reads.

// A number of `least` to `most` digits and at most `largest`, or -1; unless `followed`, not
// followed by a digit.
int takeNumber(std::string_view& text, std::size_t least, std::size_t most, int largest = INT_MAX,
               bool followed = false) {
    std::size_t digits = 0;
    int value = 0;
    for (; digits < most && digits < text.size() && isDigit(text[digits]); ++digits) {
        value = value * 10 + (text[digits] - '0');
    }
    if (digits < least || value > largest ||
        (!followed && digits < text.size() && isDigit(text[digits]))) {
        return -1;
    }
    text.remove_prefix(digits);
    return value;
}

// The first byte, when it is one of `chars`; else '\0'.
char takeOneOf(std::string_view& text, std::string_view chars) {
    for (const char c : chars) {  // a few: no search needed
        if (!text.empty() && text.front() == c) {
            text.remove_prefix(1);
            return c;
        }
    }
    return '\0';
}

// Blanks, and whether there were any.
bool takeBlanks(std::string_view& text) {
    const std::size_t size = text.size();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text.size() < size;
}

// H:MM[:SS[.fraction]] then Z, an offset or AM/PM, all optional after the minutes; the whole
// of `text`.
bool isTimeOfDay(std::string_view text) {
    const int hour = takeNumber(text, 1, 2, 23);
    if (hour < 0 || takeOneOf(text, ":") == '\0' || takeNumber(text, 2, 2, 59) < 0) {
        return false;
    }
    if (takeOneOf(text, ":") != '\0' &&
        (takeNumber(text, 2, 2, 60) < 0 ||
         (takeOneOf(text, ".,") != '\0' && takeNumber(text, 1, 9) < 0))) {
        return false;
    }
    if (takeOneOf(text, "Z") != '\0') {
        return text.empty();
    }
    if (takeOneOf(text, "+-") != '\0') {  // +10:00, +1000 or +10
        if (takeNumber(text, 2, 2, 14, true) < 0) {
            return false;
        }
        takeOneOf(text, ":");
        return text.empty() || (takeNumber(text, 2, 2, 59, true) >= 0 && text.empty());
    }
    takeBlanks(text);
    const bool amOrPm = text.size() == 2 && (text[1] | 0x20) == 'm' &&
                        ((text[0] | 0x20) == 'a' || (text[0] | 0x20) == 'p');
    return text.empty() || (amOrPm && hour >= 1 && hour <= 12);
}

// The day, month and year as written (year first or last), and whether the year is first.
struct DateNumbers {
    std::array<int, 3> numbers{};
    bool yearFirst = false;
};

// A date by the rule: blanks, then year, month and day, or day, month and year (one separator
// throughout).
bool takeDate(std::string_view& text, DateNumbers& date) {
    takeBlanks(text);
    std::array<int, 3>& number = date.numbers;
    number[0] = takeNumber(text, 4, 4);
    date.yearFirst = number[0] >= 0;
    if (!date.yearFirst) {
        number[0] = takeNumber(text, 1, 2);
    }
    const char separator = number[0] >= 0 ? takeOneOf(text, "-/.") : '\0';
    if (separator == '\0') {
        return false;
    }
    number[1] = takeNumber(text, 1, 2);
    if (number[1] < 0 || takeOneOf(text, {&separator, 1}) == '\0') {
        return false;
    }
    number[2] = date.yearFirst ? takeNumber(text, 1, 2) : takeNumber(text, 4, 4);
    return number[2] >= 0;
}

// The bytes of an eight-byte word that hold the 'd's of `form`, all bits set.
consteval std::uint64_t digitBytes(std::string_view form) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
        bytes |= form[i] == 'd' ? std::uint64_t{0xFF} << shift : 0;
    }
    return bytes;
}

// Whether the bytes of the eight at `p` that `bytes` marks are all digits, tested at once: a
// digit is 0x30 to 0x39, its high half 3 before and after six is added to its low half.
bool digitsAt(const char* p, std::uint64_t bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    const std::uint64_t three = 0x3030303030303030 & bytes;
    return static_cast<int>((word & kHigh & bytes) == three) &
           static_cast<int>(((word + (0x0606060606060606 & bytes)) & kHigh & bytes) == three);
}

int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The forms nearly every table writes, 2024-01-15 and 15/01/2024 with any of the separators,
// read at fixed places with no search; false for any other text, which the rule then reads (and
// what follows a date read here). For these forms they give what the rule gives.
bool takeUsualDate(std::string_view& text, DateNumbers& date) {
    const char* const p = text.data();
    if (text.size() < 10 || (text.size() > 10 && isDigit(p[10])) ||
        !digitsAt(p + 2, digitBytes("......dd"))) {
        return false;
    }
    const auto isSeparator = [](char c) { return c == '-' || c == '/' || c == '.'; };
    date.yearFirst = isSeparator(p[4]) && p[7] == p[4] && digitsAt(p, digitBytes("dddd-dd-"));
    if (date.yearFirst) {
        date.numbers = {twoDigits(p) * 100 + twoDigits(p + 2), twoDigits(p + 5), twoDigits(p + 8)};
    } else if (isSeparator(p[2]) && p[5] == p[2] && digitsAt(p, digitBytes("dd/dd/dd"))) {
        date.numbers = {twoDigits(p), twoDigits(p + 3), twoDigits(p + 6) * 100 + twoDigits(p + 8)};
    } else {
        return false;
    }
    // And the usual time after a year-first date, T10:15 or T10:15:00 (or after a blank).
    const std::size_t size = text.size();
    const bool usualTime =
        date.yearFirst && (size == 16 || size == 19) && (p[10] == 'T' || p[10] == ' ') &&
        p[13] == ':' && digitsAt(p + 8, digitBytes("...dd.dd")) && twoDigits(p + 11) <= 23 &&
        twoDigits(p + 14) <= 59 &&
        (size == 16 ||
         (p[16] == ':' && digitsAt(p + 11, digitBytes("......dd")) && twoDigits(p + 17) <= 60));
    text.remove_prefix(usualTime ? size : 10);
    return true;
}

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

TableDate readTableDate(std::string_view text, bool monthFirst) {
    TableDate date;
    DateNumbers read;
    if (!takeUsualDate(text, read) && !takeDate(text, read)) {
        date.fault = DateFault::Form;
        return date;
    }
    const std::array<int, 3>& number = read.numbers;
    if (read.yearFirst) {
        date.year = number[0];
        date.month = number[1];
        date.day = number[2];
    } else {
        // Day and month before the year: the day first, or with `monthFirst` the month.
        date.year = number[2];
        date.day = number[monthFirst ? 1 : 0];
        date.month = number[monthFirst ? 0 : 1];
        date.order =
            number[0] <= 12 && number[1] <= 12 ? kDayMonthForm | kEitherOrder : kDayMonthForm;
    }
    const bool spaced = takeBlanks(text);
    if (!text.empty() &&
        !((spaced || (read.yearFirst && takeOneOf(text, "T") != '\0')) && isTimeOfDay(text))) {
        date.fault = DateFault::Form;
        return date;
    }
    // Checked by the rule a data line's date is checked by.
    date.fault = checkSampleDate(date.year, date.month, date.day);
    date.otherOrderReads = date.fault == DateFault::Calendar && !read.yearFirst &&
                           checkSampleDate(date.year, date.day, date.month) == DateFault::None;
    return date;
}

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
