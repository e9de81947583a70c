#include "grade/grade_options.h"

namespace kelpwise {

std::string_view gradeUsage() {
    return "usage: kelpwise-grade --freshwater|--marine [--combined] [--format table|csv|json]\n"
           "                      [--report-dir DIR] [--month-first] [--site-column COLUMN]\n"
           "                      [--date-column COLUMN] [--count-column COLUMN] FILE...\n"
           "       kelpwise-grade --help | --version\n";
}

std::string_view gradeVersion() {
    return "kelpwise-grade " KELPWISE_VERSION;
}

std::string_view gradeHelp() {
    return "kelpwise-grade: the Microbiological Assessment Category (MAC) of many bathing sites.\n"
           "\n"
           "Imports each FILE as the desktop program's Import data does (a MAC data file or a\n"
           "saved MAC report; with --combined, a combined assessment file) and prints one row\n"
           "per file: file, site name, latest season, samples in the five latest seasons, Hazen\n"
           "95th percentile, MAC grade and data-set extent. A FILE of - is standard input (once\n"
           "at most; name a file called - as ./-). A file that cannot be graded gets a row that\n"
           "says so, and its messages go to standard error, each as 'FILE: CAPTION: TEXT'.\n"
           "Input files are never modified. Files are graded on several threads; rows and\n"
           "messages come in the order of the FILEs all the same.\n"
           "\n"
           "A data file in which no data line is found is read as a sample table: a header\n"
           "row, then one sample a row, any number of sites. Every site is graded on its own,\n"
           "a row each in the order each first appears (file: the table's path, site: the\n"
           "site column's text; without a site column the table is one site named after the\n"
           "file, without its folders and extension), and its messages name it as\n"
           "'FILE [SITE]: CAPTION: TEXT'.\n"
           "\n"
           "Columns are found by their header, case-insensitive, ignoring spaces, dots,\n"
           "underscores, hyphens and units in brackets. A date column's name contains 'date'\n"
           "(or 'time' when none does) and is not about updating, creating or exporting ('Last\n"
           "Updated'); a count column's contains 'count', 'result', 'value', 'ecoli', 'e coli',\n"
           "'escherichia', 'enterococci', 'entero', 'cfu' or 'mpn'; a site column's (optional)\n"
           "'site', 'beach', 'station' or 'location'. A table is never graded on a guess: where\n"
           "more than one column could be the site, date or count, the one named as the\n"
           "environment's indicator is the count (E. coli freshwater, Enterococci marine: a\n"
           "wide table's column per indicator), else the one with a well-known name ('Sample\n"
           "Date', 'Site Name', 'Result', ...) when there is exactly one; two date columns\n"
           "that give the same day on every row are one date; otherwise the file is not graded\n"
           "and its message lists the candidates: choose with --site-column, --date-column or\n"
           "--count-column. Where a City, Town, Municipality, Council, County or Region column\n"
           "holds two places for one site name, every site of the table is named with its\n"
           "place: 'CENTRO (SANTOS)'. Optional 'method' and 'depth' columns hold the data\n"
           "file's letters, else A and S. Fields as RFC 4180; the separator ',' ';' or tab is\n"
           "found from the header; dates are ISO 8601 with an optional time, or day first with\n"
           "/ - or .; month first only with --month-first.\n"
           "\n"
           "A long export's rows: with a parameter column (CharacteristicName, Parameter,\n"
           "Analyte, Determinand, Indicator) only the environment's indicator is graded (E.\n"
           "coli or Escherichia coli freshwater, Enterococci or Enterococcus marine); a table\n"
           "with none of its rows is not graded, and its message lists the parameters found.\n"
           "A unit column's value must be a count per 100 mL (MPN/100 mL, CFU/100 mL, #/100mL).\n"
           "A qualifier (U, ND, <, Not Detected, Present Below Quantification Limit) makes the\n"
           "sample '<N', N the result or, without one, the detection-limit column. A row\n"
           "with neither a result nor a qualifier (blank, NA, N/A: a visit without a sample)\n"
           "is left out. Rows left out are counted in the site's 'Rows Left Out' message on\n"
           "standard error, which is no failure.\n"
           "\n"
           "csv and json also give each of the five latest seasons' sample count, the latest\n"
           "first (season_1_samples to season_5_samples; json: season_samples), so that a thin\n"
           "or missing season shows.\n"
           "\n"
           "Text is written as UTF-8: bytes that are valid UTF-8 stay, every other byte is read\n"
           "as Windows-1252. The table and standard error show control characters as escapes\n"
           "such as \\x1b; json escapes them; csv keeps every field exactly.\n"
           "\n"
           "  --freshwater, --marine  the environment: E. coli or Enterococci thresholds\n"
           "  --combined              read combined assessment files (.fws, .all)\n"
           "  --format FORMAT         table (default, for people), csv or json (for machines)\n"
           "  --report-dir DIR        also write each graded site's MAC report to DIR (made if\n"
           "                          missing), named after its input file: NAME.mac.csv;\n"
           "                          standard input's is stdin.mac.csv. A report that would\n"
           "                          replace an input file, or a report written before it in\n"
           "                          the run (inputs of the same name in other folders), is\n"
           "                          not written: the file's message says so. A site of a\n"
           "                          sample table gets NAME.SITE.mac.csv, SITE its name with\n"
           "                          every byte but A-Z a-z 0-9 . _ - made _ (64 bytes at\n"
           "                          most), NAME.SITE-2.mac.csv and on where that name is\n"
           "                          taken; each imports again as a data file\n"
           "  --month-first           read a sample table's dates written with / - or . month\n"
           "                          first (01/15/2024); ISO dates are the same either way\n"
           "  --site-column COLUMN    a sample table's site column: its header name, or its\n"
           "                          number counted from 1\n"
           "  --date-column COLUMN    a sample table's date column, likewise\n"
           "  --count-column COLUMN   a sample table's count column, likewise\n"
           "  --help                  this text\n"
           "  --version               the program's name and version\n"
           "\n"
           "Exit status: 0 when every file was graded, 1 when any was not (or its report was\n"
           "not written, or the report folder could not be made), 2 for a usage error.\n";
}

namespace {

std::optional<OutputFormat> formatNamed(std::string_view name) {
    if (name == "table") {
        return OutputFormat::Table;
    }
    if (name == "csv") {
        return OutputFormat::Csv;
    }
    if (name == "json") {
        return OutputFormat::Json;
    }
    return std::nullopt;
}

ParsedGradeOptions usageError(std::string error) {
    ParsedGradeOptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

std::optional<ColumnRole> columnOptionRole(std::string_view option) {
    if (option == "--site-column") {
        return ColumnRole::Site;
    }
    if (option == "--date-column") {
        return ColumnRole::Date;
    }
    if (option == "--count-column") {
        return ColumnRole::Count;
    }
    return std::nullopt;
}

std::optional<std::string> chooseColumn(ColumnRole role, std::optional<std::string_view> value,
                                        TableColumnChoice& columns) {
    const std::string option = "--" + std::string{columnRoleName(role)} + "-column";
    if (!value || value->empty()) {
        return option + " takes a column's header name or number";
    }
    if (columns[role]) {
        return option + " given twice";
    }
    columns[role] = ColumnPick::typed(*value);
    return std::nullopt;
}

ParsedGradeOptions parseGradeOptions(std::span<const std::string_view> arguments) {
    GradeOptions options;
    std::optional<Environment> environment;
    bool onlyFiles = false;
    bool standardInput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (onlyFiles || argument.empty() || argument.front() != '-' || argument == "-") {
            if (argument == "-") {
                if (standardInput) {
                    return usageError("standard input (-) can be read only once");
                }
                standardInput = true;
            }
            options.files.emplace_back(argument);
            continue;
        }
        // An option's value may follow it or be joined to it with '='.
        std::string_view name = argument;
        std::optional<std::string_view> joinedValue;
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            joinedValue = argument.substr(equals + 1);
        }
        const auto value = [&]() -> std::optional<std::string_view> {
            if (joinedValue) {
                return joinedValue;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };

        if (name == "--") {
            onlyFiles = true;
        } else if (name == "--help" || name == "-h") {
            ParsedGradeOptions parsed;
            parsed.help = true;
            return parsed;
        } else if (name == "--version") {
            ParsedGradeOptions parsed;
            parsed.version = true;
            return parsed;
        } else if (name == "--freshwater" || name == "--marine") {
            const Environment chosen =
                name == "--freshwater" ? Environment::Freshwater : Environment::Marine;
            if (environment && *environment != chosen) {
                return usageError("choose one of --freshwater and --marine");
            }
            environment = chosen;
        } else if (name == "--combined") {
            options.combined = true;
        } else if (name == "--month-first") {
            options.monthFirst = true;
        } else if (name == "--format") {
            const std::optional<std::string_view> text = value();
            const std::optional<OutputFormat> format =
                text ? formatNamed(*text) : std::optional<OutputFormat>{};
            if (!format) {
                return usageError("--format takes table, csv or json");
            }
            options.format = *format;
        } else if (const std::optional<ColumnRole> role = columnOptionRole(name)) {
            if (std::optional<std::string> error = chooseColumn(*role, value(), options.columns)) {
                return usageError(std::move(*error));
            }
        } else if (name == "--report-dir") {
            const std::optional<std::string_view> dir = value();
            if (!dir || dir->empty()) {
                return usageError("--report-dir takes a folder");
            }
            options.reportDir = std::string{*dir};
        } else {
            return usageError("unknown option " + std::string{argument});
        }
    }
    if (!environment) {
        return usageError("choose --freshwater or --marine");
    }
    if (options.files.empty()) {
        return usageError("name at least one FILE");
    }
    options.environment = *environment;
    ParsedGradeOptions parsed;
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace kelpwise
