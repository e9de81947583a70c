/*
 * Reads a delimited text table into one list of samples per site and gives up the whole table at
 * the first bad row. The header is tried with one candidate separator after another until its
 * columns make sense; the records below it then go row by row through the date, count, method,
 * depth and site cells. A row is stored only when all its cells have passed. The sites and what is
 * known of their dates' order sit in two vectors with the same index, and the order flags are
 * summed up after the last row.
 */
#include "mac/sample_table.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

#include "common/csv_records.h"
#include "common/text_encoding.h"
#include "mac/data_line_check.h"
#include "mac/sample_table_columns.h"
#include "mac/sample_table_dates.h"

namespace kelpwise {

namespace {

constexpr const char* kInvalidEntry = "Import Failed - Invalid Entry";
constexpr const char* kInvalidDate = "Import Failed - Invalid Date Entry";
constexpr const char* kNoData = "Data input failure";
constexpr const char* kAborted = "\nImporting of the table aborted.";
constexpr std::size_t kLongestShownEntry = 60;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the same bytes and lives no longer than they do; text of blanks only
// comes back empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A record with no fields at all counts as blank too.
bool isBlankRecord(std::span<const std::string_view> fields) {
    for (const std::string_view field : fields) {
        if (!trimmed(field).empty()) {
            return false;
        }
    }
    return true;
}

// The text from its first line that is not blank.
std::string_view withoutBlankLines(std::string_view text) {
    // Moves only past a line break, so blanks that lead the first filled line are kept: "\n  a"
    // gives "  a".
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            line = i + 1;
        } else if (!isBlank(text[i]) && text[i] != '\r') {
            break;
        }
    }
    return text.substr(line);
}

// Bytes from the file, as they are shown in a message: as text, and not too long.
std::string shown(std::string_view bytes) {
    return cutToLength(textFromBytes(bytes), kLongestShownEntry);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a count's number: digits, an optional decimal part and an optional exponent,
// taken toward zero; nothing when it is not such a number or does not fit an int.
std::optional<int> countValue(std::string_view number) {
    std::size_t i = 0;
    // Moves the shared index i past a run of digits and returns that run, which may be empty.
    const auto digitsFrom = [&](std::size_t from) {
        while (i < number.size() && isDigit(number[i])) {
            ++i;
        }
        return number.substr(from, i - from);
    };
    const std::string_view whole = digitsFrom(0);
    // A number has to begin with a digit, so ".5" and "-5" are refused, while "5." passes with an
    // empty fraction.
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
            // The cap is applied after each digit, so the product stays within 64 bits however
            // long the exponent is.
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), INT_MAX);
        }
        exponent = negative ? -exponent : exponent;
    }
    // Whatever is left over, such as a unit or a second decimal point, makes the text no number.
    if (i != number.size()) {
        return std::nullopt;
    }

    // The digits of whole and fraction as one run, the decimal point `point` digits into it:
    // the value is the run's first `point` digits.
    std::int64_t point = static_cast<std::int64_t>(whole.size()) + exponent;
    std::int64_t value = 0;
    std::int64_t position = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            // For "12.9" point is 2, so the 9 ends the run and 12 is returned; for "5e-1" point is
            // 0 and the first digit already gives 0.
            if (position++ >= point) {
                return static_cast<int>(value);
            }
            value = value * 10 + (c - '0');
            // Tested after each digit, so value is at most INT_MAX before the next multiplication
            // and cannot overflow its 64 bits.
            if (value > INT_MAX) {
                return std::nullopt;
            }
        }
    }
    for (; position < point; ++position) {  // an exponent beyond the digits: zeros
        // Without this, "0e2147483647" would go round some two billion times; any other value
        // passes INT_MAX within ten rounds.
        if (value == 0) {
            return 0;
        }
        // For "1.5e3" point is 4 and the digits give 15, so two zeros follow and make 1500.
        value *= 10;
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

// Fills the count of `sample` from a count field, or false when it is not a count.
bool readCount(std::string_view text, MacSample& sample) {
    if (text.empty() || text.size() > kMaxCountFieldLength) {
        return false;
    }
    const bool less = text.front() == '<';
    const bool greater = text.front() == '>';
    // Only the < or > itself is cut off: "<10" gives 10, but "< 10" is no count.
    const std::optional<int> value = countValue(less || greater ? text.substr(1) : text);
    if (!value) {
        return false;
    }
    sample.count = *value;
    // The text is kept as written, sign and decimals included: "<12.9" is stored beside a count of
    // 12.
    sample.countText = text;
    sample.lessThan = less;
    sample.greaterThan = greater;
    return true;
}

// A method or depth cell: blank for the default, else one of the letters in either case.
std::optional<char> letterOf(std::string_view cell, char byDefault, std::string_view letters) {
    if (cell.empty()) {
        return byDefault;
    }
    if (cell.size() == 1 && letters.find(cell.front()) != std::string_view::npos) {
        // The letter keeps the case it was written in, which is why takeRow tests for both D and
        // d.
        return cell.front();
    }
    return std::nullopt;
}

// Together with std::equal_to<> this lets sites_ be searched with a string_view, without building
// a std::string for the lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// What the site has shown of its dates' order so far.
struct OrderSeen {
    // Set by the first date that has its own dayMonthForm set, and never cleared.
    bool dayMonthForm = false;
    // Lost for good at the first such date that does not read in either order; it tells something
    // only when dayMonthForm is set.
    bool eitherOrder = true;
};

// Serves for one table: read() moves result_ out when it returns. The source and the options are
// held by reference and must outlive the reader.
class TableReader {
public:
    TableReader(const TableSource& source, const TableOptions& options)
        : source_(source), options_(options) {}

    TableReadResult read();

private:
    // The records after the header, once the header names its columns.
    std::optional<CsvRecords> findHeader(std::string_view text);
    [[nodiscard]] std::string headerFault() const;
    // Takes one row; false, with the error set, when it is bad.
    bool takeRow(std::span<const std::string_view> fields, int line);
    std::size_t siteOf(std::string_view name);
    void fail(std::string text, const char* caption);
    [[nodiscard]] std::string lineFault(std::string_view what, int line,
                                        std::optional<std::size_t> column,
                                        std::string_view entry) const;

    const TableSource& source_;
    const TableOptions& options_;
    // Owned copies, because messages about later rows still name their column when findHeader's
    // field views are gone.
    std::vector<std::string> header_;
    TableColumns columns_;

    TableReadResult result_;
    // Has the same index as result_.sites; siteOf adds to both together.
    std::vector<OrderSeen> orders_;
    // Maps a name to an index in result_.sites, which stays right when that vector grows, as a
    // pointer into it would not.
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> sites_;
    std::size_t lastSite_ = 0;  // rows of one site often follow each other
};

TableReadResult TableReader::read() {
    std::string_view text = source_.text;
    // Left in place, the mark would become part of the first column's name.
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    std::optional<CsvRecords> records = findHeader(text);
    if (!records) {
        // result_ is a member, so it would be copied here without std::move.
        return std::move(result_);
    }
    // Set only once the header is found, so an error in a later row still comes back with isTable
    // true.
    result_.isTable = true;
    std::vector<std::string_view> fields;
    while (records->next(fields)) {
        const int line = records->recordLine();
        // An unclosed quote takes in the rest of the file, so it is reported ahead of any fault in
        // the fields it has swallowed.
        if (records->unterminatedQuote()) {
            fail("A quoted entry that begins on line " + std::to_string(line) + " of " +
                     std::string{source_.fileName} + " is never closed" + kAborted,
                 kInvalidEntry);
            return std::move(result_);
        }
        if (!isBlankRecord(fields) && !takeRow(fields, line)) {
            return std::move(result_);
        }
    }
    // Bad rows have returned by now, so having no site means that every record below the header
    // was blank.
    if (result_.sites.empty()) {
        fail("No samples found in " + std::string{source_.fileName} + " below its header", kNoData);
        return std::move(result_);
    }

    bool anyDayMonthForm = false;
    bool allEitherOrder = true;
    for (std::size_t i = 0; i < result_.sites.size(); ++i) {
        // A site is ambiguous when it has dates in the day and month form and none of them settled
        // the order.
        result_.sites[i].dayMonthAmbiguous = orders_[i].dayMonthForm && orders_[i].eitherOrder;
        anyDayMonthForm = anyDayMonthForm || orders_[i].dayMonthForm;
        allEitherOrder = allEitherOrder && orders_[i].eitherOrder;
    }
    // One site that settles the order settles it for the table, even if another site stays
    // ambiguous by itself. A site without such dates keeps eitherOrder true and has no say.
    result_.dayMonthAmbiguous = anyDayMonthForm && allEitherOrder;
    return std::move(result_);
}

std::optional<CsvRecords> TableReader::findHeader(std::string_view text) {
    std::vector<std::string_view> fields;
    bool first = true;
    for (const char separator : separatorCandidates(withoutBlankLines(text))) {
        // Starts from the whole text, leading blank lines included, so that the line numbers in
        // messages are those of the file.
        CsvRecords records{text, separator};
        bool found = false;
        // The condition does all the work: the loop ends with the first filled record in fields,
        // or with found false.
        while ((found = records.next(fields)) && isBlankRecord(fields)) {
        }
        if (!found) {
            fail("No MAC data found in file " + std::string{source_.fileName}, kNoData);
            return std::nullopt;
        }
        const TableColumns columns = findTableColumns(fields);
        // A header that takes in the whole file, its quote never closed, is no header.
        const bool makesSense = columns.complete() && !records.unterminatedQuote();
        if (first || makesSense) {
            // The most frequent separator names the columns in the message, unless another
            // makes sense of the header.
            columns_ = columns;
            header_.assign(fields.begin(), fields.end());
            first = false;
        }
        if (makesSense) {
            // The records now stand just past the header, so read() goes on with the first row.
            return records;
        }
    }
    // No candidate made sense, so columns_ and header_ are still those of the first one, and
    // headerFault builds its message from them.
    fail(headerFault(), kNoData);
    return std::nullopt;
}

std::string TableReader::headerFault() const {
    std::string missing;
    std::string rules;
    if (!columns_.date) {
        missing = "date";
        rules =
            "\nThe date column is the first whose name contains \"date\" (or, when none "
            "does, \"time\").";
    }
    if (!columns_.count) {
        // With both columns absent the message reads "No date or count column found".
        missing += missing.empty() ? "count" : " or count";
        rules +=
            "\nThe count column is the first whose name contains \"count\", \"result\", "
            "\"value\", \"E. coli\", \"Enterococci\", \"entero\", \"CFU\" or \"MPN\".";
    }
    if (columns_.complete()) {  // the columns are there, but a quote is never closed
        return "The header of " + std::string{source_.fileName} +
               " holds a quoted name that is never closed";
    }
    std::string seen;
    for (const std::string& name : header_) {
        seen += (seen.empty() ? "\"" : ", \"") + shown(trimmed(name)) + "\"";
    }
    return "No " + missing + " column found in " + std::string{source_.fileName} + rules +
           "\nColumns: " + seen;
}

std::string TableReader::lineFault(std::string_view what, int line,
                                   std::optional<std::size_t> column,
                                   std::string_view entry) const {
    std::string text = "Invalid " + std::string{what} + " on line " + std::to_string(line) +
                       " of " + std::string{source_.fileName};
    // The index is not checked against header_, so column has to come from columns_, which was
    // matched to this same header.
    if (column) {
        text += "\nColumn: " + shown(trimmed(header_[*column]));
    }
    return text + "\nEntry: '" + shown(entry) + "'";
}

void TableReader::fail(std::string text, const char* caption) {
    // Samples from earlier rows are dropped, so an error does not come with part of a table.
    result_.sites.clear();
    result_.error = TableMessage{std::move(text), caption};
}

bool TableReader::takeRow(std::span<const std::string_view> fields, int line) {
    // An absent column and a row too short to reach it both give an empty cell. That means the
    // default for method and depth, but is a fault for the count, and for the site when the table
    // has that column.
    const auto cell = [&](std::optional<std::size_t> column) {
        return column && *column < fields.size() ? trimmed(fields[*column]) : std::string_view{};
    };

    const std::string_view dateText = cell(columns_.date);
    const TableDate date = readTableDate(dateText, options_.monthFirst);
    switch (date.fault) {
        case TableDateFault::None:
            break;
        case TableDateFault::Year:
            fail(lineFault("date", line, columns_.date, dateText) +
                     "\nYear entries must be between 1900 and 2100" + kAborted,
                 kInvalidDate);
            return false;
        case TableDateFault::Calendar:
        case TableDateFault::Form: {
            std::string text = lineFault("date", line, columns_.date, dateText);
            // A date that fails in the chosen order but reads in the other hints at a wrong
            // monthFirst option, so the message says so.
            if (date.otherOrderReads) {
                text += options_.monthFirst
                            ? "\nRead month first, it is no date; day first, it is."
                            : "\nRead day first, it is no date; month first, it is.";
            }
            fail(text + kAborted, kInvalidDate);
            return false;
        }
    }

    MacSample sample;
    sample.year = date.year;
    sample.month = date.month;
    sample.day = date.day;
    const std::string_view countText = cell(columns_.count);
    if (!readCount(countText, sample)) {
        fail(lineFault("count", line, columns_.count, countText) + kAborted, kInvalidEntry);
        return false;
    }
    const std::string_view methodText = cell(columns_.method);
    const std::optional<char> method = letterOf(methodText, 'A', "AaBb");
    if (!method) {
        fail(lineFault("method", line, columns_.method, methodText) + "\n(Valid entries: A,B)" +
                 kAborted,
             kInvalidEntry);
        return false;
    }
    const std::string_view depthText = cell(columns_.depth);
    const std::optional<char> depth = letterOf(depthText, 'S', "SsDd");
    if (!depth) {
        fail(lineFault("depth", line, columns_.depth, depthText) + "\n(Valid entries: S,D)" +
                 kAborted,
             kInvalidEntry);
        return false;
    }
    sample.method = *method;
    sample.depth = *depth;
    if (*depth == 'D' || *depth == 'd') {
        // Only count changes: a D row with "50" is stored as 100, and its countText stays "50".
        sample.count *= 2.0;  // a depth sample stands for twice its count
    }

    std::size_t site = 0;
    if (columns_.site) {
        const std::string_view name = cell(columns_.site);
        if (name.empty()) {
            fail(lineFault("site", line, columns_.site, name) + "\nEvery row needs its site." +
                     kAborted,
                 kInvalidEntry);
            return false;
        }
        // Called after all the checks, so that no site is made without a sample to go into it.
        site = siteOf(name);
    } else if (result_.sites.empty()) {
        // Without a site column the first good row makes the only site; later rows leave site at
        // 0, which is its index.
        site = siteOf(source_.siteName);
    }

    // siteOf may grow both vectors and move their elements, so references into them are taken only
    // after it.
    TableSite& into = result_.sites[site];
    const SampleDate on{date.year, date.month, date.day};
    // The first sample sets both ends of the range whatever they held, so push_back has to come
    // after these two tests.
    if (into.samples.empty() || on < into.earliest) {
        into.earliest = on;
    }
    if (into.samples.empty() || on > into.latest) {
        into.latest = on;
    }
    into.samples.push_back(sample);
    OrderSeen& order = orders_[site];
    if (date.dayMonthForm) {
        order.dayMonthForm = true;
        order.eitherOrder = order.eitherOrder && date.eitherOrder;
    }
    return true;
}

std::size_t TableReader::siteOf(std::string_view name) {
    // The size is tested first because lastSite_ is 0 even before there is a site.
    if (lastSite_ < result_.sites.size() && result_.sites[lastSite_].name == name) {
        return lastSite_;
    }
    // Names are matched exactly, so "Bay" and "bay" are two sites.
    const auto found = sites_.find(name);
    if (found != sites_.end()) {
        lastSite_ = found->second;
        return lastSite_;
    }
    // The size before the push is the new site's index, so the map and both vectors have to be
    // extended together.
    lastSite_ = result_.sites.size();
    sites_.emplace(std::string{name}, lastSite_);
    result_.sites.push_back(TableSite{std::string{name}, {}, {}, {}, false});
    orders_.emplace_back();
    return lastSite_;
}

}  // namespace

TableReadResult readSampleTable(const TableSource& source, const TableOptions& options) {
    // Each call gets a fresh reader, so no site or flag carries over from one table to the next.
    return TableReader{source, options}.read();
}

}  // namespace kelpwise
