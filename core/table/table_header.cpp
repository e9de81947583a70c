#include "table/table_header.h"

#include "common/text_encoding.h"
#include "table/csv_records.h"

namespace kelpwise {

namespace {

std::string headerFault(const Header& header, std::string_view fileName) {
    if (header.isTable()) {  // the columns are there, but a quote is never closed
        return "The header of " + std::string{fileName} +
               " holds a quoted name that is never closed";
    }
    const bool hasDate = header.columns.date.has_value();
    const bool hasCount = header.hasCount();
    const char* const missing = hasDate ? "count" : (hasCount ? "date" : "date or count");
    std::string text = "No " + std::string{missing} + " column found in " + std::string{fileName};
    if (!hasDate) {
        text +=
            "\nA date column's name contains \"date\" (or, when none does, \"time\"), and is "
            "not about updating, creating or exporting.";
    }
    if (!hasCount) {
        text +=
            "\nA count column's name contains \"count\", \"result\", \"value\", \"E. coli\", "
            "\"Enterococci\", \"entero\", \"CFU\" or \"MPN\".";
    }
    text += "\nColumns: ";
    for (const std::string& name : header.names) {
        text += (&name == &header.names.front() ? "\"" : ", \"") + shownEntry(withoutBlanks(name)) +
                "\"";
    }
    return text;
}

}  // namespace

std::optional<Header> findHeader(std::string_view text, bool whole, std::string_view fileName,
                                 const TableOptions& options, TableReadResult& result) {
    // The separators in the order of their count in the first line that is not blank (npos + 1
    // is 0: a text of blanks is counted from its start).
    const std::size_t lastBlankLine = text.rfind('\n', text.find_first_not_of(" \t\r\n"));
    std::vector<std::string_view> fields;
    std::optional<Header> shown;  // the first separator's reading, for the message
    for (const char separator : separatorCandidates(text.substr(lastBlankLine + 1))) {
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
        Header header{{findTableColumns(fields, options.environment, options.columns)},
                      separator,
                      {fields.begin(), fields.end()},
                      text.size() - records.rest().size(),
                      records.nextLine(),
                      options.monthFirst};
        // A choice that names no column leaves a table's header a table's all the same.
        const bool isTable =
            header.isTable() ||
            (!header.pickFault.empty() && findTableColumns(fields, options.environment).isTable());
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
    result.faultyHeader = shown->columns.date || shown->hasCount();
    return std::nullopt;
}

std::optional<std::size_t> endOfOpenRecord(std::string_view text, char separator) {
    // The entry closes at the first quote that is not one of a pair; what follows it is read on
    // as the rest of a record.
    std::size_t closing = text.find('"');
    while (closing != std::string_view::npos && closing + 1 < text.size() &&
           text[closing + 1] == '"') {
        closing = text.find('"', closing + 2);
    }
    if (closing == std::string_view::npos) {
        return std::nullopt;
    }
    CsvRecords records{text.substr(closing + 1), separator};
    std::vector<std::string_view> fields;
    if (!records.next(fields)) {
        return text.size();
    }
    return records.unterminatedQuote() ? std::nullopt
                                       : std::optional{text.size() - records.rest().size()};
}

TableColumnsSeen columnsSeen(const Header& header) {
    return {.names = header.names,
            .site = header.columns.site,
            .date = header.columns.date,
            .count = header.columns.count,
            .unclear = header.unclear};
}

bool headerStops(const Header& header, std::string_view fileName, TableReadResult& result) {
    // Not graded on a guess: the officer says which column is which. Each unclear role, its
    // candidates by name and number, and how to choose.
    std::string text;
    for (const ColumnRole role : {ColumnRole::Site, ColumnRole::Date, ColumnRole::Count}) {
        const std::vector<std::size_t>& candidates = header.unclear[static_cast<std::size_t>(role)];
        if (candidates.empty()) {
            continue;
        }
        const std::string name{columnRoleName(role)};
        text += (text.empty() ? "" : "\n") + std::string{"More than one column of "} +
                std::string{fileName} + " could be the " + name + ":";
        for (const std::size_t column : candidates) {
            text += " \"" + quotedInMessage(header.names[column], 60) + "\" (column " +
                    std::to_string(column + 1) + ")" + (column == candidates.back() ? "." : ",");
        }
        text += "\nChoose it with --" + name +
                "-column NAME or NUMBER in kelpwise-grade, or in the column choices of the "
                "program's Choose a Site dialog.";
    }
    if (!header.pickFault.empty()) {
        text = "The columns chosen for " + std::string{fileName} + " cannot be used:\n" +
               header.pickFault + text;
        if (text.back() == '\n') {
            text.pop_back();
        }
    } else if (text.empty() && !header.alike.empty()) {
        text = "More than one column of " + std::string{fileName} + " is named \"" +
               quotedInMessage(withoutBlanks(header.names[header.alike.front()]), 60) +
               "\" (columns";
        for (const std::size_t column : header.alike) {
            text += (column == header.alike.front() ? " " : ", ") + std::to_string(column + 1);
        }
        text += "): which holds the " + std::string{header.alikeRole} +
                " is not clear. Rename the others, or leave them out of the table.";
    }
    if (text.empty()) {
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
    std::string text = "No " + std::string{indicatorName(environment)} + " rows in " +
                       std::string{fileName} + ": its parameter column \"" +
                       shownEntry(withoutBlanks(header.names[*header.columns.parameter])) +
                       "\" holds";
    for (const std::string& parameter : otherParameters) {
        text += (&parameter == &otherParameters.front() ? " \"" : ", \"") +
                (parameter.empty() ? std::string{"(blank)"} : shownEntry(parameter)) + "\"";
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
