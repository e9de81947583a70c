#include "grade/grade_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>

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

std::string csvField(const std::string& value) {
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

// Texts are bytes in the local 8-bit encoding; JSON wants UTF-8, so a byte that does not
// belong to a UTF-8 sequence is taken as Latin-1.
std::string jsonString(const std::string& value) {
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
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
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", c);
            out += escape.data();
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            bool sequence = length > 0 && c <= 0xF4 && i + length <= value.size();
            for (std::size_t k = 1; sequence && k < length; ++k) {
                sequence = (static_cast<unsigned char>(value[i + k]) & 0xC0) == 0x80;
            }
            if (sequence) {
                out.append(value, i, length);
                i += length - 1;
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return out + '"';
}

void writeTable(std::ostream& out, const std::vector<GradeResult>& rows) {
    using Row = std::array<std::string, 7>;
    std::vector<Row> cells{
        {"File", "Site", "Latest season", "Samples", "Hazen 95th", "Grade", "Data set"}};
    for (const GradeResult& r : rows) {
        if (r.graded) {
            cells.push_back({r.file, r.site, std::to_string(r.latestSeason),
                             std::to_string(r.samples), oneDecimal(r.hazenPercentile), r.grade,
                             r.dataSetExtent});
        } else {
            cells.push_back({r.file, "-", "-", "-", "-", "not graded", "-"});
        }
    }
    std::array<std::size_t, 7> widths{};
    for (const Row& row : cells) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    for (const Row& row : cells) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool numeric = c == 2 || c == 3 || c == 4;
            const std::string padding(widths[c] - row[c].size(), ' ');
            line += numeric ? padding + row[c] : row[c] + (c + 1 < row.size() ? padding : "");
            if (c + 1 < row.size()) {
                line += "  ";
            }
        }
        out << line << '\n';
    }
}

void writeCsv(std::ostream& out, const std::vector<GradeResult>& rows) {
    out << "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent\n";
    for (const GradeResult& r : rows) {
        out << csvField(r.file) << ',' << (r.graded ? "true" : "false") << ',';
        if (r.graded) {
            out << csvField(r.site) << ',' << r.latestSeason << ',' << r.samples << ','
                << fullPrecision(r.hazenPercentile) << ',' << csvField(r.grade) << ','
                << csvField(r.dataSetExtent);
        } else {
            out << ",,,,,";
        }
        out << '\n';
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
            << ", \"site\": " << orNull(jsonString(r.site))
            << ", \"latest_season\": " << orNull(std::to_string(r.latestSeason))
            << ", \"samples\": " << orNull(std::to_string(r.samples))
            << ", \"hazen_percentile\": " << orNull(fullPrecision(r.hazenPercentile))
            << ", \"grade\": " << orNull(jsonString(r.grade))
            << ", \"data_set_extent\": " << orNull(jsonString(r.dataSetExtent))
            << ", \"messages\": [";
        for (std::size_t m = 0; m < r.messages.size(); ++m) {
            out << (m == 0 ? "" : ", ") << "{\"caption\": " << jsonString(r.messages[m].caption)
                << ", \"text\": " << jsonString(r.messages[m].text) << "}";
        }
        out << "]}";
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
    err << file << ": " << message.caption << ": " << message.text << '\n';
}

}  // namespace kelpwise
