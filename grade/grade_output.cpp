#include "grade/grade_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_encoding.h"
#include "mac/mac_certainty.h"
#include "mac/mac_history.h"
#include "mac/table_import.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

namespace {

// Shortest text that reads back as the same double.
std::string fullPrecision(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string oneDecimal(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 1);
    return {buffer.data(), result.ptr};
}

// csv is for programs: a field holds its text exactly, control characters included, and is
// quoted as RFC 4180 has it where it holds a comma, a quote or a line end.
std::string csvField(const std::string& bytes) {
    std::string value = textFromBytes(bytes);
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

// A text field as a spreadsheet must not run it: one that begins with = + - @, a tab or a
// carriage return (a formula, or one behind a blank) begins with ' instead, which shows as
// text. A lone - (standard input's name) is no formula and stays.
std::string csvTextField(const std::string& bytes) {
    const bool formula = !bytes.empty() && bytes != "-" &&
                         std::string_view{"=+-@\t\r"}.find(bytes.front()) != std::string_view::npos;
    return csvField(formula ? "'" + bytes : bytes);
}

// A JSON string of valid UTF-8 text; every control character (C0, DEL and C1) is escaped, so
// the output is safe to show and every strict decoder reads it.
std::string jsonString(const std::string& bytes) {
    const std::string value = textFromBytes(bytes);
    std::string out = "\"";
    const auto escape = [&out](unsigned code) {
        std::array<char, 8> text{};
        std::snprintf(text.data(), text.size(), "\\u%04x", code);
        out += text.data();
    };
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const unsigned next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0U;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next < 0xA0) {  // U+0080 to U+009F
            escape(next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

std::string environmentName(Environment environment) {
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

// A table cell: a tab is shown as an escape too, so that the columns stay in line.
std::string cellText(std::string_view bytes) {
    std::string out;
    for (const char c : terminalText(bytes)) {
        out += c == '\t' ? std::string{"\\x09"} : std::string(1, c);
    }
    return out;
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

// With --history a graded site is a row for each season's end, its season in the season
// column; a file or site that was not graded keeps its one row.
std::vector<GradeResult> historyRows(const std::vector<GradeResult>& rows) {
    std::vector<GradeResult> expanded;
    for (const GradeResult& r : rows) {
        if (!r.graded || r.history.empty()) {
            expanded.push_back(r);
            continue;
        }
        for (const SeasonGrade& season : r.history) {
            GradeResult row;
            row.file = r.file;
            row.tableSite = true;  // the site is known whether or not the window grades
            row.environment = r.environment;
            row.site = r.site;
            row.latestSeason = season.season;
            row.samples = season.samples;
            row.seasonSamples = season.seasonSamples;
            if (season.season == r.latestSeason) {  // what was saved is the latest's
                row.sic = r.sic;
                row.sfrg = r.sfrg;
                row.followup = r.followup;
            }
            row.graded = season.percentile.has_value();
            if (row.graded) {
                row.hazenPercentile = season.percentile->value();
                row.grade = gradeText(season.grade);
                row.dataSetExtent = dataSetKindText(season.dataSetKind);
                row.certainty = season.certainty;
            } else {
                row.messages.push_back({"Fewer than 20 samples in the five seasons ending in " +
                                            std::to_string(season.season),
                                        "Insufficient Data"});
            }
            expanded.push_back(std::move(row));
        }
    }
    return expanded;
}

void writeTable(std::ostream& out, const std::vector<GradeResult>& rows, bool history,
                bool combined) {
    using Row = std::vector<std::string>;
    std::vector<Row> cells{{"File", "Site", history ? "Season" : "Latest season", "Samples",
                            "Hazen 95th", "Grade", "90 % range", "Data set"}};
    if (combined) {
        cells.front().insert(cells.front().end(), {"SIC", "SFRG"});
    }
    for (const GradeResult& r : rows) {
        if (r.graded) {
            cells.push_back({cellText(r.file), cellText(r.site), std::to_string(r.latestSeason),
                             std::to_string(r.samples), oneDecimal(r.hazenPercentile),
                             cellText(r.grade), r.certainty ? spannedGrades(*r.certainty) : "-",
                             cellText(r.dataSetExtent)});
        } else {
            cells.push_back({cellText(r.file), r.tableSite ? cellText(r.site) : "-",
                             r.latestSeason != 0 ? std::to_string(r.latestSeason) : "-", "-", "-",
                             "not graded", "-", "-"});
        }
        if (combined) {
            cells.back().push_back(r.sic ? cellText(*r.sic) : "-");
            cells.back().push_back(r.sfrg ? cellText(*r.sfrg) : "-");
        }
    }
    // Widths in characters, as a terminal shows them.
    std::vector<std::size_t> widths(cells.front().size());
    for (const Row& row : cells) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], characterCount(row[c]));
        }
    }
    for (const Row& row : cells) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool numeric = c == 2 || c == 3 || c == 4;
            const std::string padding(widths[c] - characterCount(row[c]), ' ');
            line += numeric ? padding + row[c] : row[c] + (c + 1 < row.size() ? padding : "");
            if (c + 1 < row.size()) {
                line += "  ";
            }
        }
        out << line << '\n';
    }
}

void writeCsv(std::ostream& out, const std::vector<GradeResult>& rows, bool history) {
    // New columns go at the end, so that a reader that counts columns reads on as before.
    out << "file,graded,site," << (history ? "season" : "latest_season")
        << ",samples,hazen_percentile,grade,data_set_extent";
    for (int season = 1; season <= kMacSeasons; ++season) {
        out << ",season_" << season << "_samples";
    }
    out << ",environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup\n";
    for (const GradeResult& r : rows) {
        out << csvTextField(r.file) << ',' << (r.graded ? "true" : "false") << ',';
        if (r.graded) {
            out << csvTextField(r.site) << ',' << r.latestSeason << ',' << r.samples << ','
                << fullPrecision(r.hazenPercentile) << ',' << csvField(r.grade) << ','
                << csvField(r.dataSetExtent);
            for (const int samples : r.seasonSamples) {
                out << ',' << samples;
            }
        } else {
            out << (r.tableSite || r.latestSeason != 0 ? csvTextField(r.site) : std::string{})
                << ',' << (r.latestSeason != 0 ? std::to_string(r.latestSeason) : std::string{})
                << ",,,,,,,,,";
        }
        out << ',' << (r.environment ? environmentName(*r.environment) : std::string{}) << ','
            << csvTextField(notGradedMessage(r).value_or(std::string{}));
        if (r.graded && r.certainty) {
            out << ',' << fullPrecision(r.certainty->low) << ','
                << (r.certainty->high ? fullPrecision(*r.certainty->high) : std::string{}) << ','
                << gradeText(r.certainty->lowGrade) << ',' << gradeText(r.certainty->highGrade);
        } else {
            out << ",,,,";
        }
        for (const std::optional<std::string>* part : {&r.sic, &r.sfrg, &r.followup}) {
            out << ',' << (*part ? csvTextField(**part) : std::string{});
        }
        out << '\n';
    }
}

void writeJson(std::ostream& out, const std::vector<GradeResult>& rows, bool history) {
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GradeResult& r = rows[i];
        const auto orNull = [&r](const std::string& text) {
            return r.graded ? text : std::string{"null"};
        };
        out << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << jsonString(r.file)
            << ", \"graded\": " << (r.graded ? "true" : "false")
            << ", \"site\": " << (r.tableSite ? jsonString(r.site) : orNull(jsonString(r.site)))
            << (history ? ", \"season\": " : ", \"latest_season\": ")
            << (r.graded || r.latestSeason != 0 ? std::to_string(r.latestSeason) : "null")
            << ", \"samples\": " << orNull(std::to_string(r.samples))
            << ", \"hazen_percentile\": " << orNull(fullPrecision(r.hazenPercentile))
            << ", \"grade\": " << orNull(jsonString(r.grade))
            << ", \"data_set_extent\": " << orNull(jsonString(r.dataSetExtent))
            << ", \"season_samples\": ";
        if (r.graded) {
            for (std::size_t s = 0; s < r.seasonSamples.size(); ++s) {
                out << (s == 0 ? "[" : ", ") << r.seasonSamples[s];
            }
            out << "]";
        } else {
            out << "null";
        }
        out << ", \"messages\": [";
        for (std::size_t m = 0; m < r.messages.size(); ++m) {
            out << (m == 0 ? "" : ", ") << "{\"caption\": " << jsonString(r.messages[m].caption)
                << ", \"text\": " << jsonString(r.messages[m].text) << "}";
        }
        out << "], \"environment\": "
            << (r.environment ? jsonString(environmentName(*r.environment)) : "null")
            << ", \"message\": ";
        const std::optional<std::string> message = notGradedMessage(r);
        out << (message ? jsonString(*message) : "null");
        const GradeCertainty* certainty = r.graded && r.certainty ? &*r.certainty : nullptr;
        out << ", \"p95_low\": " << (certainty ? fullPrecision(certainty->low) : "null")
            << ", \"p95_high\": "
            << (certainty && certainty->high ? fullPrecision(*certainty->high) : "null")
            << ", \"grade_low\": "
            << (certainty ? jsonString(gradeText(certainty->lowGrade)) : "null")
            << ", \"grade_high\": "
            << (certainty ? jsonString(gradeText(certainty->highGrade)) : "null");
        const auto jsonOrNull = [](const std::optional<std::string>& text) {
            return text ? jsonString(*text) : std::string{"null"};
        };
        out << ", \"sic\": " << jsonOrNull(r.sic) << ", \"sfrg\": " << jsonOrNull(r.sfrg)
            << ", \"followup\": " << jsonOrNull(r.followup) << "}";
    }
    out << (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

void writeGradeRows(std::ostream& out, OutputFormat format, const std::vector<GradeResult>& rows,
                    bool history, bool combined) {
    const std::vector<GradeResult> expanded =
        history ? historyRows(rows) : std::vector<GradeResult>{};
    const std::vector<GradeResult>& shown = history ? expanded : rows;
    switch (format) {
        case OutputFormat::Table:
            writeTable(out, shown, history, combined);
            return;
        case OutputFormat::Csv:
            writeCsv(out, shown, history);
            return;
        case OutputFormat::Json:
            writeJson(out, shown, history);
            return;
    }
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
