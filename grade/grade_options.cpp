#include "grade/grade_options.h"

namespace kelpwise {

std::string_view gradeUsage() {
    return "usage: kelpwise-grade --freshwater|--marine [--combined] [--format table|csv|json]\n"
           "                      [--report-dir DIR] [--month-first] FILE...\n"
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
           "'FILE [SITE]: CAPTION: TEXT'. Columns are found by their header, case-insensitive,\n"
           "ignoring spaces, dots, underscores, hyphens and units in brackets: the date\n"
           "column is the first whose name contains 'date' (or 'time' when none does); the\n"
           "count column the first that contains one of 'count', 'result', 'value', 'ecoli',\n"
           "'e coli', 'enterococci', 'entero', 'cfu', 'mpn'; the site column (optional) the\n"
           "first that contains 'site', 'beach', 'station' or 'location'; optional 'method'\n"
           "and 'depth' columns hold the data file's letters, else A and S. Fields as RFC\n"
           "4180; the separator ',' ';' or tab is found from the header; dates are ISO 8601\n"
           "with an optional time, or day first with / - or .; month first only with\n"
           "--month-first. A row whose date, count, method or depth cannot be read fails\n"
           "only its own site (that site's row is not graded; its message names the line,\n"
           "the site and the entry); a row whose site cannot be told (no site, fields too\n"
           "few, a quote never closed) stops the whole table.\n"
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
