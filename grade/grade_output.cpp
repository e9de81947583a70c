#include "grade/grade_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/huge_pages.h"
#include "common/text_encoding.h"
#include "mac/mac_certainty.h"
#include "mac/mac_history.h"
#include "mac/table_import.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

namespace {

void appendNumber(OutputText& out, int value) {
    out.number(value);
}

// Shortest text that reads back as the same double.
void appendFullPrecision(OutputText& out, double value) {
    out.number(value);
}

void appendOneDecimal(OutputText& out, double value) {
    out.number(value, std::chars_format::fixed, 1);
}

// Whether every byte is ASCII, which the one rule leaves as it is.
bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether every byte is printable ASCII: text a terminal shows as it is, a character a byte.
bool isPrintableAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
}

// `bytes` as text by the one rule: themselves where they are ASCII, else converted into
// `converted`.
std::string_view asText(std::string_view bytes, std::string& converted) {
    if (isAscii(bytes)) {
        return bytes;
    }
    converted = textFromBytes(bytes);
    return converted;
}

// csv is for programs: a field holds its text exactly, control characters included, and is
// quoted as RFC 4180 has it where it holds a comma, a quote or a line end.
void appendCsvField(OutputText& out, std::string_view bytes, bool formulaMark = false) {
    std::string converted;
    const std::string_view value = asText(bytes, converted);
    const std::string_view mark = formulaMark ? "'" : "";
    const bool quoted = std::any_of(value.begin(), value.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (!quoted) {
        out += mark;
        out += value;
        return;
    }
    out += '"';
    out += mark;
    for (std::size_t start = 0;;) {
        const std::size_t quote = value.find('"', start);
        if (quote == std::string_view::npos) {
            out += value.substr(start);
            break;
        }
        out += value.substr(start, quote + 1 - start);
        out += '"';
        start = quote + 1;
    }
    out += '"';
}

// A text field as a spreadsheet must not run it: one that begins with = + - @, a tab or a
// carriage return (a formula, or one behind a blank) begins with ' instead, which shows as
// text. A lone - (standard input's name) is no formula and stays.
void appendCsvTextField(OutputText& out, std::string_view bytes) {
    const bool formula = !bytes.empty() && bytes != "-" &&
                         std::string_view{"=+-@\t\r"}.find(bytes.front()) != std::string_view::npos;
    appendCsvField(out, bytes, formula);
}

// A JSON string of valid UTF-8 text; every control character (C0, DEL and C1) is escaped, so
// the output is safe to show and every strict decoder reads it.
void appendJsonString(OutputText& out, std::string_view bytes) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string converted;
    const std::string_view value = asText(bytes, converted);
    out += '"';
    const auto escape = [&out](unsigned code) {
        out += "\\u00";
        out += kHex[code >> 4U];
        out += kHex[code & 0xFU];
    };
    std::size_t plain = 0;  // where the run of bytes written as they are began
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const bool special = c == '"' || c == '\\' || c < 0x20 || c == 0x7F || c == 0xC2;
        if (!special) {
            continue;
        }
        const unsigned next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0U;
        if (c == 0xC2 && (next < 0x80 || next >= 0xA0)) {
            continue;  // a character from U+00A0 on
        }
        out += value.substr(plain, i - plain);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == 0xC2) {  // U+0080 to U+009F
            escape(next);
            ++i;
        } else {
            escape(c);
        }
        plain = i + 1;
    }
    out += value.substr(plain);
    out += '"';
}

std::string_view environmentName(Environment environment) {
    return environment == Environment::Freshwater ? "freshwater" : "marine";
}

// Why a row was not graded: its first message, "CAPTION: TEXT", passing over the rows left out,
// which are said of graded sites too; nothing for a graded row.
std::optional<std::string> notGradedMessage(const GradeResult& row) {
    if (row.graded) {
        return std::nullopt;
    }
    for (const RecordedMessage& message : row.messages) {
        if (isFailureMessage(message)) {
            return message.caption + ": " + message.text;
        }
    }
    return std::nullopt;
}

// Text for the terminal: the file's bytes read by the one rule, each control character shown
// as an escape.
std::string terminalText(std::string_view bytes) {
    return withVisibleControls(textFromBytes(bytes));
}

// A message's own line breaks stay; a data line never holds one, as a line ends there.
std::string messageText(std::string_view bytes) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('\n', start);
        out += terminalText(bytes.substr(start, end - start));
        if (end == std::string_view::npos) {
            return out;
        }
        out += '\n';
        start = end + 1;
    }
}

// `row` made the row of `site`'s season end `season` (--history), every field the output
// shows set, so that one row can be used for each season end in turn: its texts keep their
// memory from one season to the next.
void makeSeasonRow(const GradeResult& site, const SeasonGrade& season, GradeResult& row) {
    row.file = site.file;
    row.tableSite = true;  // the site is known whether or not the window grades
    row.environment = site.environment;
    row.site = site.site;
    row.latestSeason = season.season;
    row.samples = season.samples;
    row.seasonSamples = season.seasonSamples;
    const bool latest = season.season == site.latestSeason;  // what was saved is the latest's
    row.sic = latest ? site.sic : std::nullopt;
    row.sfrg = latest ? site.sfrg : std::nullopt;
    row.followup = latest ? site.followup : std::nullopt;
    row.graded = season.percentile.has_value();
    row.messages.clear();
    if (row.graded) {
        row.hazenPercentile = season.percentile->value();
        row.grade = gradeText(season.grade);
        row.dataSetExtent = dataSetKindText(season.dataSetKind);
        row.certainty = season.certainty;
    } else {
        row.hazenPercentile = 0.0;
        row.grade.clear();
        row.dataSetExtent.clear();
        row.certainty.reset();
        row.messages.push_back(
            {"Fewer than 20 samples in the five seasons ending in " + std::to_string(season.season),
             "Insufficient Data"});
    }
}

// Hands each row of the output to `show`: with --history a graded site is a row for each
// season's end, its season in the season column; a file or site that was not graded keeps its
// one row.
const GradeResult& rowIn(const GradeResult& row) {
    return row;
}
const GradeResult& rowIn(const GradedSite& site) {
    return site.row;
}

template <typename Rows, typename Show>
void forEachShownRow(const Rows& rows, bool history, const Show& show) {
    GradeResult seasonRow;
    for (const auto& held : rows) {
        const GradeResult& r = rowIn(held);
        if (!history || !r.graded || r.history.empty()) {
            show(r);
            continue;
        }
        for (const SeasonGrade& season : r.history) {
            makeSeasonRow(r, season, seasonRow);
            show(seasonRow);
        }
    }
}

// The table's cells, their texts one after another in one string.
class TableCells {
public:
    struct Cell {
        std::size_t at = 0;
        std::size_t size = 0;
        std::size_t width = 0;  // in characters, as a terminal shows them
    };

    // Room for the cells of `rows` rows of `columns` cells.
    void reserve(std::size_t rows, std::size_t columns) {
        cells_.reserve(rows * columns);
        adviseHugePages(cells_.data(), cells_.capacity() * sizeof(Cell));
        texts_.reserve(rows * 64);
    }
    // A cell of text that is shown as it is (a header, the range of grades).
    void add(std::string_view shown) {
        cells_.push_back({texts_.size(), shown.size(), characterCount(shown)});
        texts_ += shown;
    }
    // A cell of ASCII that is shown as it is ("-", "not graded"): a character a byte.
    void addAscii(std::string_view shown) {
        cells_.push_back({texts_.size(), shown.size(), shown.size()});
        texts_ += shown;
    }
    void addNumber(int value) {
        const std::size_t at = texts_.size();
        appendNumber(texts_, value);
        cells_.push_back({at, texts_.size() - at, texts_.size() - at});
    }
    void addOneDecimal(double value) {
        const std::size_t at = texts_.size();
        appendOneDecimal(texts_, value);
        cells_.push_back({at, texts_.size() - at, texts_.size() - at});
    }
    // A cell of bytes from a file, shown by the one rule with every control character and tab
    // as an escape, so that the columns stay in line.
    void addBytes(std::string_view bytes) {
        if (isPrintableAscii(bytes)) {
            cells_.push_back({texts_.size(), bytes.size(), bytes.size()});
            texts_ += bytes;
            return;
        }
        std::string shown;
        for (const char c : terminalText(bytes)) {
            if (c == '\t') {
                shown += "\\x09";
            } else {
                shown += c;
            }
        }
        add(shown);
    }
    // The file's cell: the same file as the cell before it (every site of a table) is the
    // same text, converted once.
    void addFile(const std::string& file) {
        if (!fileCell_ || file != lastFile_) {
            addBytes(file);
            fileCell_ = cells_.back();
            lastFile_ = file;
            return;
        }
        cells_.push_back(*fileCell_);
    }

    [[nodiscard]] const std::vector<Cell>& cells() const { return cells_; }
    [[nodiscard]] std::string_view text(const Cell& cell) const {
        return texts_.view().substr(cell.at, cell.size);
    }

private:
    OutputText texts_;
    std::vector<Cell> cells_;
    std::optional<Cell> fileCell_;
    std::string lastFile_;
};

template <typename Rows>
void writeTable(OutputText& out, const Rows& rows, bool history, bool combined) {
    TableCells table;
    for (const std::string_view header :
         {"File", "Site", history ? "Season" : "Latest season", "Samples", "Hazen 95th", "Grade",
          "90 % range", "Data set"}) {
        table.add(header);
    }
    if (combined) {
        table.add("SIC");
        table.add("SFRG");
    }
    const std::size_t columns = table.cells().size();
    std::size_t shown = 1;
    for (const auto& held : rows) {
        const GradeResult& r = rowIn(held);
        shown += history && r.graded && !r.history.empty() ? r.history.size() : 1;
    }
    table.reserve(shown, columns);
    forEachShownRow(rows, history, [&](const GradeResult& r) {
        table.addFile(r.file);
        if (r.graded) {
            table.addBytes(r.site);
            table.addNumber(r.latestSeason);
            table.addNumber(r.samples);
            table.addOneDecimal(r.hazenPercentile);
            table.addBytes(r.grade);
            if (r.certainty) {
                table.add(spannedGrades(*r.certainty));
            } else {
                table.addAscii("-");
            }
            table.addBytes(r.dataSetExtent);
        } else {
            if (r.tableSite) {
                table.addBytes(r.site);
            } else {
                table.addAscii("-");
            }
            if (r.latestSeason != 0) {
                table.addNumber(r.latestSeason);
            } else {
                table.addAscii("-");
            }
            for (const std::string_view cell : {"-", "-", "not graded", "-", "-"}) {
                table.addAscii(cell);
            }
        }
        if (combined) {
            for (const std::optional<std::string>* part : {&r.sic, &r.sfrg}) {
                if (*part) {
                    table.addBytes(**part);
                } else {
                    table.addAscii("-");
                }
            }
        }
    });
    const std::vector<TableCells::Cell>& cells = table.cells();
    std::vector<std::size_t> widths(columns);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        widths[i % columns] = std::max(widths[i % columns], cells[i].width);
    }
    out.reserve(out.size() +
                (cells.size() / columns) *
                    (std::accumulate(widths.begin(), widths.end(), std::size_t{0}) + 2 * columns));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t c = i % columns;
        const bool numeric = c == 2 || c == 3 || c == 4;
        const bool last = c + 1 == columns;
        const std::size_t padding = widths[c] - cells[i].width;
        if (numeric) {
            out.append(padding, ' ');
        }
        out += table.text(cells[i]);
        if (!numeric && !last) {
            out.append(padding, ' ');
        }
        out += last ? "\n" : "  ";
    }
}

template <typename Rows>
void writeCsv(OutputText& out, const Rows& rows, bool history) {
    // New columns go at the end, so that a reader that counts columns reads on as before.
    out += "file,graded,site,";
    out += history ? "season" : "latest_season";
    out += ",samples,hazen_percentile,grade,data_set_extent";
    for (int season = 1; season <= kMacSeasons; ++season) {
        out += ",season_";
        appendNumber(out, season);
        out += "_samples";
    }
    out += ",environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup\n";
    // The file's field is the same for every site of a table: made once.
    std::string lastFile;
    OutputText fileField;
    bool first = true;
    forEachShownRow(rows, history, [&](const GradeResult& r) {
        if (first || r.file != lastFile) {
            fileField.clear();
            appendCsvTextField(fileField, r.file);
            lastFile = r.file;
            first = false;
        }
        out += fileField.view();
        out += r.graded ? ",true," : ",false,";
        if (r.graded) {
            appendCsvTextField(out, r.site);
            out += ',';
            appendNumber(out, r.latestSeason);
            out += ',';
            appendNumber(out, r.samples);
            out += ',';
            appendFullPrecision(out, r.hazenPercentile);
            out += ',';
            appendCsvField(out, r.grade);
            out += ',';
            appendCsvField(out, r.dataSetExtent);
            for (const int samples : r.seasonSamples) {
                out += ',';
                appendNumber(out, samples);
            }
        } else {
            if (r.tableSite || r.latestSeason != 0) {
                appendCsvTextField(out, r.site);
            }
            out += ',';
            if (r.latestSeason != 0) {
                appendNumber(out, r.latestSeason);
            }
            out += ",,,,,,,,,";
        }
        out += ',';
        if (r.environment) {
            out += environmentName(*r.environment);
        }
        out += ',';
        if (const std::optional<std::string> message = notGradedMessage(r)) {
            appendCsvTextField(out, *message);
        }
        if (r.graded && r.certainty) {
            out += ',';
            appendFullPrecision(out, r.certainty->low);
            out += ',';
            if (r.certainty->high) {
                appendFullPrecision(out, *r.certainty->high);
            }
            out += ',';
            out += gradeText(r.certainty->lowGrade);
            out += ',';
            out += gradeText(r.certainty->highGrade);
        } else {
            out += ",,,,";
        }
        for (const std::optional<std::string>* part : {&r.sic, &r.sfrg, &r.followup}) {
            out += ',';
            if (*part) {
                appendCsvTextField(out, **part);
            }
        }
        out += '\n';
    });
}

template <typename Rows>
void writeJson(OutputText& out, const Rows& rows, bool history) {
    out += "[";
    bool first = true;
    forEachShownRow(rows, history, [&](const GradeResult& r) {
        // A value the row holds only when it is graded: null otherwise.
        const auto orNull = [&out, &r](const auto& append) {
            if (r.graded) {
                append();
            } else {
                out += "null";
            }
        };
        out += first ? "\n" : ",\n";
        first = false;
        out += "  {\"file\": ";
        appendJsonString(out, r.file);
        out += r.graded ? ", \"graded\": true" : ", \"graded\": false";
        out += ", \"site\": ";
        if (r.tableSite || r.graded) {
            appendJsonString(out, r.site);
        } else {
            out += "null";
        }
        out += history ? ", \"season\": " : ", \"latest_season\": ";
        if (r.graded || r.latestSeason != 0) {
            appendNumber(out, r.latestSeason);
        } else {
            out += "null";
        }
        out += ", \"samples\": ";
        orNull([&] { appendNumber(out, r.samples); });
        out += ", \"hazen_percentile\": ";
        orNull([&] { appendFullPrecision(out, r.hazenPercentile); });
        out += ", \"grade\": ";
        orNull([&] { appendJsonString(out, r.grade); });
        out += ", \"data_set_extent\": ";
        orNull([&] { appendJsonString(out, r.dataSetExtent); });
        out += ", \"season_samples\": ";
        orNull([&] {
            for (std::size_t s = 0; s < r.seasonSamples.size(); ++s) {
                out += s == 0 ? "[" : ", ";
                appendNumber(out, r.seasonSamples[s]);
            }
            out += "]";
        });
        out += ", \"messages\": [";
        for (std::size_t m = 0; m < r.messages.size(); ++m) {
            out += m == 0 ? "{\"caption\": " : ", {\"caption\": ";
            appendJsonString(out, r.messages[m].caption);
            out += ", \"text\": ";
            appendJsonString(out, r.messages[m].text);
            out += "}";
        }
        out += "], \"environment\": ";
        if (r.environment) {
            appendJsonString(out, environmentName(*r.environment));
        } else {
            out += "null";
        }
        out += ", \"message\": ";
        if (const std::optional<std::string> message = notGradedMessage(r)) {
            appendJsonString(out, *message);
        } else {
            out += "null";
        }
        const GradeCertainty* certainty = r.graded && r.certainty ? &*r.certainty : nullptr;
        out += ", \"p95_low\": ";
        if (certainty) {
            appendFullPrecision(out, certainty->low);
        } else {
            out += "null";
        }
        out += ", \"p95_high\": ";
        if (certainty && certainty->high) {
            appendFullPrecision(out, *certainty->high);
        } else {
            out += "null";
        }
        out += ", \"grade_low\": ";
        if (certainty) {
            appendJsonString(out, gradeText(certainty->lowGrade));
        } else {
            out += "null";
        }
        out += ", \"grade_high\": ";
        if (certainty) {
            appendJsonString(out, gradeText(certainty->highGrade));
        } else {
            out += "null";
        }
        const auto textOrNull = [&out](std::string_view key,
                                       const std::optional<std::string>& text) {
            out += key;
            if (text) {
                appendJsonString(out, *text);
            } else {
                out += "null";
            }
        };
        textOrNull(", \"sic\": ", r.sic);
        textOrNull(", \"sfrg\": ", r.sfrg);
        textOrNull(", \"followup\": ", r.followup);
        out += "}";
    });
    out += first ? "]\n" : "\n]\n";
}

template <typename Rows>
OutputText rowsText(OutputFormat format, const Rows& rows, bool history, bool combined) {
    // A guess at the size, from the row's file and site, so that the block seldom grows: what
    // is never written to is never touched.
    std::size_t guess = 4096;
    for (const auto& held : rows) {
        const GradeResult& r = rowIn(held);
        const std::size_t shown = history && r.graded && !r.history.empty() ? r.history.size() : 1;
        guess += shown *
                 (2 * (r.file.size() + r.site.size()) + (format == OutputFormat::Json ? 640 : 256));
    }
    OutputText out;
    out.reserve(guess);
    switch (format) {
        case OutputFormat::Table:
            writeTable(out, rows, history, combined);
            break;
        case OutputFormat::Csv:
            writeCsv(out, rows, history);
            break;
        case OutputFormat::Json:
            writeJson(out, rows, history);
            break;
    }
    return out;
}

}  // namespace

void OutputText::reserve(std::size_t size) {
    if (size <= capacity_) {
        return;
    }
    std::unique_ptr<char[]> block{new char[size]};  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    // Before it is touched: a block of megabytes faulted in 4 KiB at a time costs more than
    // writing it.
    adviseHugePages(block.get(), size);
    if (used_ > 0) {
        std::memcpy(block.get(), block_.get(), used_);
    }
    block_ = std::move(block);
    capacity_ = size;
}

OutputText gradeRowsText(OutputFormat format, const std::vector<GradeResult>& rows, bool history,
                         bool combined) {
    return rowsText(format, rows, history, combined);
}

OutputText gradeRowsText(OutputFormat format, const std::vector<GradedSite>& sites, bool history,
                         bool combined) {
    return rowsText(format, sites, history, combined);
}

void writeGradeRows(std::ostream& out, OutputFormat format, const std::vector<GradeResult>& rows,
                    bool history, bool combined) {
    const OutputText text = gradeRowsText(format, rows, history, combined);
    out.write(text.view().data(), static_cast<std::streamsize>(text.size()));
}

void writeGradeMessage(std::ostream& err, const std::string& file, const RecordedMessage& message) {
    err << terminalText(file) << ": " << terminalText(message.caption) << ": "
        << messageText(message.text) << '\n';
}

std::string messageSource(const GradeResult& row) {
    // The site's name is cut as an entry quoted in a message is: a name of megabytes would
    // otherwise be written out with every message of the site.
    return row.tableSite ? row.file + " [" + shownEntry(row.site) + "]" : row.file;
}

std::string terminalFileName(const std::string& file) {
    return terminalText(file);
}

}  // namespace kelpwise
