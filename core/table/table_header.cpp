#include "table/table_header.h"

#include "common/text_encoding.h"
#include "table/csv_records.h"
#include "table/sample_table_results.h"

namespace kelpwise {

namespace {

// The text from its first line that is not blank.
std::string_view fromFirstFilledLine(std::string_view text) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            line = i + 1;
        } else if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
            break;
        }
    }
    return text.substr(line);
}

std::string headerFault(const Header& header, std::string_view fileName) {
    std::string missing;
    std::string rules;
    const bool hasDate = header.columns.date || !header.finding.unclear[1].empty();
    const bool hasCount = header.columns.count || !header.finding.unclear[2].empty();
    if (!hasDate) {
        missing = "date";
        rules =
            "\nA date column's name contains \"date\" (or, when none does, \"time\"), and is "
            "not about updating, creating or exporting.";
    }
    if (!hasCount) {
        missing += missing.empty() ? "count" : " or count";
        rules +=
            "\nA count column's name contains \"count\", \"result\", \"value\", \"E. coli\", "
            "\"Enterococci\", \"entero\", \"CFU\" or \"MPN\".";
    }
    if (hasDate && hasCount) {  // the columns are there, but a quote is never closed
        return "The header of " + std::string{fileName} +
               " holds a quoted name that is never closed";
    }
    std::string seen;
    for (const std::string& name : header.names) {
        seen += (seen.empty() ? "\"" : ", \"") + shownEntry(withoutBlanks(name)) + "\"";
    }
    return "No " + missing + " column found in " + std::string{fileName} + rules +
           "\nColumns: " + seen;
}

// The message for columns of one name that one optional role could be (finding.alike).
std::string alikeColumnsText(const ColumnFinding& finding, std::span<const std::string> header,
                             std::string_view fileName) {
    std::string text = "More than one column of " + std::string{fileName} + " is named \"" +
                       quotedInMessage(finding.alike.front() < header.size()
                                           ? withoutBlanks(header[finding.alike.front()])
                                           : "",
                                       60) +
                       "\" (columns";
    for (const std::size_t column : finding.alike) {
        text += (column == finding.alike.front() ? " " : ", ") + std::to_string(column + 1);
    }
    return text + "): which holds the " + std::string{finding.alikeRole} +
           " is not clear. Rename the others, or leave them out of the table.";
}

// The message for a header whose roles are unclear: each role, its candidates by name and
// number, and how to choose.
std::string unclearColumnsText(const ColumnFinding& finding, std::span<const std::string> header,
                               std::string_view fileName) {
    std::string text;
    for (std::size_t r = 0; r < kColumnRoles; ++r) {
        const std::vector<std::size_t>& candidates = finding.unclear[r];
        if (candidates.empty()) {
            continue;
        }
        const std::string role{columnRoleName(static_cast<ColumnRole>(r))};
        text += (text.empty() ? "" : "\n") + std::string{"More than one column of "} +
                std::string{fileName} + " could be the " + role + ":";
        for (const std::size_t column : candidates) {
            text += " \"" + quotedInMessage(column < header.size() ? header[column] : "", 60) +
                    "\" (column " + std::to_string(column + 1) + ")";
            text += column == candidates.back() ? "." : ",";
        }
        text += "\nChoose it with --" + role +
                "-column NAME or NUMBER in kelpwise-grade, or in "
                "the column choices of the program's Choose a Site dialog.";
    }
    return text;
}

}  // namespace

std::optional<Header> findHeader(std::string_view text, bool whole, std::string_view fileName,
                                 const TableOptions& options, TableReadResult& result) {
    std::vector<std::string_view> fields;
    std::optional<Header> shown;  // the most frequent separator's reading, for the message
    for (const char separator : separatorCandidates(fromFirstFilledLine(text))) {
        CsvRecords records{text, separator};
        bool found = false;
        while ((found = records.next(fields)) && isBlankRecord(fields)) {
        }
        if (!whole && (!found || records.unterminatedQuote() || records.rest().empty())) {
            return std::nullopt;  // the header may go on past what is read so far
        }
        if (!found) {
            result.error =
                TableMessage{"No MAC data found in file " + std::string{fileName}, kNoData};
            return std::nullopt;
        }
        Header header{separator,
                      {fields.begin(), fields.end()},
                      findTableColumns(fields, options.environment, options.columns),
                      {},
                      text.size() - records.rest().size(),
                      records.nextLine(),
                      options.monthFirst};
        header.columns = header.finding.columns;
        // A choice that names no column leaves a table's header a table's all the same.
        const bool isTable =
            header.finding.isTable() ||
            (header.finding.pickFault && findTableColumns(fields, options.environment).isTable());
        // A header that takes in the whole file, its quote never closed, is no header.
        if (isTable && !records.unterminatedQuote()) {
            return header;
        }
        if (!shown) {
            shown = std::move(header);
        }
    }
    result.error = TableMessage{headerFault(*shown, fileName), kNoData};
    // A first line that names neither a date nor a count is no table's: the file holds no data.
    result.faultyHeader = shown->columns.date || !shown->finding.unclear[1].empty() ||
                          shown->columns.count || !shown->finding.unclear[2].empty();
    return std::nullopt;
}

std::optional<std::size_t> endOfOpenRecord(std::string_view text, char separator) {
    // The entry closes at the first quote that is not one of a pair; what follows it is read on
    // as the rest of a record.
    std::size_t closing = 0;
    for (;; closing += 2) {
        closing = text.find('"', closing);
        if (closing == std::string_view::npos) {
            return std::nullopt;
        }
        if (closing + 1 == text.size() || text[closing + 1] != '"') {
            break;
        }
    }
    const std::string_view rest = text.substr(closing + 1);
    CsvRecords records{rest, separator};
    std::vector<std::string_view> fields;
    if (!records.next(fields)) {
        return text.size();
    }
    return records.unterminatedQuote() ? std::nullopt
                                       : std::optional{text.size() - records.rest().size()};
}

// The columns as the result shows them.
TableColumnsSeen columnsSeen(const Header& header) {
    return {.names = header.names,
            .site = header.columns.site,
            .date = header.columns.date,
            .count = header.columns.count,
            .unclear = header.finding.unclear};
}

bool headerStops(const Header& header, std::string_view fileName, TableReadResult& result) {
    const ColumnFinding& finding = header.finding;
    std::string text;
    if (finding.pickFault || finding.anyUnclear()) {
        // Not graded on a guess: the officer says which column is which.
        text = finding.pickFault.value_or("");
        if (finding.anyUnclear()) {
            text += unclearColumnsText(finding, header.names, fileName);
        } else if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (finding.pickFault) {
            text = "The columns chosen for " + std::string{fileName} + " cannot be used:\n" + text;
        }
    } else if (!finding.alike.empty()) {
        text = alikeColumnsText(finding, header.names, fileName);
    } else {
        return false;
    }
    result.isTable = true;
    result.columns = columnsSeen(header);
    result.error = TableMessage{text, std::string{kUnclearColumnsCaption}};
    return true;
}

std::string noIndicatorText(const Header& header, Environment environment,
                            std::string_view fileName,
                            const std::vector<std::string>& otherParameters) {
    const std::size_t column = *header.columns.parameter;
    std::string text = "No " + std::string{indicatorName(environment)} + " rows in " +
                       std::string{fileName} + ": its parameter column \"" +
                       shownEntry(withoutBlanks(header.names[column])) + "\" holds";
    for (std::size_t i = 0; i < otherParameters.size(); ++i) {
        const std::string shown =
            otherParameters[i].empty() ? std::string{"(blank)"} : shownEntry(otherParameters[i]);
        text += (i == 0 ? " \"" : ", \"") + shown + "\"";
    }
    return text + (otherParameters.size() == kListedParameters ? " and more." : ".") +
           "\nThe rows graded are those of the environment's indicator: E. coli (Escherichia "
           "coli) in freshwater, Enterococci (Enterococcus) in marine water.";
}

TableMessage headerTooLongMessage(std::string_view fileName) {
    return TableMessage{"No header found in " + std::string{fileName} +
                            ": its first line that is not blank does not end within " +
                            std::to_string(kLongestRow >> 20) +
                            " MiB (a quote in it is never closed, or the line is longer than a "
                            "line may be)",
                        kNoData};
}

}  // namespace kelpwise
