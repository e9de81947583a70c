#include "grade/grade_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_encoding.h"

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

// Why a row was not graded: its first message, "CAPTION: TEXT"; nothing for a graded row.
std::optional<std::string> notGradedMessage(const GradeResult& row) {
    if (row.graded || row.messages.empty()) {
        return std::nullopt;
    }
    return row.messages.front().caption + ": " + row.messages.front().text;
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

void writeTable(std::ostream& out, const std::vector<GradeResult>& rows) {
    using Row = std::array<std::string, 7>;
    std::vector<Row> cells{
        {"File", "Site", "Latest season", "Samples", "Hazen 95th", "Grade", "Data set"}};
    for (const GradeResult& r : rows) {
        if (r.graded) {
            cells.push_back({cellText(r.file), cellText(r.site), std::to_string(r.latestSeason),
                             std::to_string(r.samples), oneDecimal(r.hazenPercentile),
                             cellText(r.grade), cellText(r.dataSetExtent)});
        } else {
            cells.push_back({cellText(r.file), r.tableSite ? cellText(r.site) : "-", "-", "-", "-",
                             "not graded", "-"});
        }
    }
    // Widths in characters, as a terminal shows them.
    std::array<std::size_t, 7> widths{};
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

void writeCsv(std::ostream& out, const std::vector<GradeResult>& rows) {
    // New columns go at the end, so that a reader that counts columns reads on as before.
    out << "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent";
    for (int season = 1; season <= kMacSeasons; ++season) {
        out << ",season_" << season << "_samples";
    }
    out << ",environment,message\n";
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
            out << (r.tableSite ? csvTextField(r.site) : std::string{}) << ",,,,,,,,,,";
        }
        out << ',' << (r.environment ? environmentName(*r.environment) : std::string{}) << ','
            << csvTextField(notGradedMessage(r).value_or(std::string{})) << '\n';
    }
}

void writeJson(std::ostream& out, const std::vector<GradeResult>& rows) {
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GradeResult& r = rows[i];
        const auto orNull = [&r](const std::string& text) {
            return r.graded ? text : std::string{"null"};
        };
        out << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << jsonString(r.file)
            << ", \"graded\": " << (r.graded ? "true" : "false")
            << ", \"site\": " << (r.tableSite ? jsonString(r.site) : orNull(jsonString(r.site)))
            << ", \"latest_season\": " << orNull(std::to_string(r.latestSeason))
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
        out << (message ? jsonString(*message) : "null") << "}";
    }
    out << (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

void writeGradeRows(std::ostream& out, OutputFormat format, const std::vector<GradeResult>& rows) {
    switch (format) {
        case OutputFormat::Table:
            writeTable(out, rows);
            return;
        case OutputFormat::Csv:
            writeCsv(out, rows);
            return;
        case OutputFormat::Json:
            writeJson(out, rows);
            return;
    }
}

void writeGradeMessage(std::ostream& err, const std::string& file, const RecordedMessage& message) {
    err << terminalText(file) << ": " << terminalText(message.caption) << ": "
        << messageText(message.text) << '\n';
}

std::string messageSource(const GradeResult& row) {
    return row.tableSite ? row.file + " [" + row.site + "]" : row.file;
}

std::string terminalFileName(const std::string& file) {
    return terminalText(file);
}

}  // namespace kelpwise
