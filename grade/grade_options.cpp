/*
 * Holds the grader's usage, version and help texts and turns its command line into either a full
 * set of options, a request for help or the version, or one error message. The parser lets
 * getopt_long split the arguments, collects options and files in a single pass, and returns at the
 * first fault it meets. Checks that need the whole line, an environment and at least one file,
 * come after that pass. The option table and its codes are shared by the scan and by the helpers
 * that word the errors, so messages can give an option's full name even when it was typed
 * shortened.
 */
#include "grade/grade_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <utility>

namespace kelpwise {

// The view is of a string literal, so it stays valid for the whole run. The synopsis is written by
// hand: an option added to kLongOptions shows here and in the help only when it is added to these
// texts too.
std::string_view gradeUsage() {
    return "usage: kelpwise-grade --freshwater|--marine [--format table|csv|json]\n"
           "                      [--report-dir DIR] [--month-first] [--site-column COLUMN]\n"
           "                      [--date-column COLUMN] [--count-column COLUMN] [--history]\n"
           "                      FILE|FOLDER...\n"
           "       kelpwise-grade [--freshwater|--marine] --combined [--format table|csv|json]\n"
           "                      [--report-dir DIR] FILE|FOLDER...\n"
           "       kelpwise-grade --help | --version\n";
}

std::string_view gradeVersion() {
    // KELPWISE_VERSION has to be a string literal defined for the build, since it is joined to the
    // name by the compiler as two adjacent literals.
    return "kelpwise-grade " KELPWISE_VERSION;
}

// Much of this text states rules that the parser below enforces, among them standard input given
// at most once, --combined making the environment optional, and options shortened to an
// unambiguous prefix. A change to one of those has to be made in both places. The backslash of the
// \x1b example is doubled so that the reader sees the escape and not the character.
std::string_view gradeHelp() {
    return "kelpwise-grade: the Microbiological Assessment Category (MAC) of many bathing sites.\n"
           "\n"
           "Imports each FILE as the desktop program's Import data does (a MAC data file or a\n"
           "saved MAC report; with --combined, a combined assessment file) and prints one row\n"
           "per file: file, site name, latest season, samples in the five latest seasons, Hazen\n"
           "95th percentile, MAC grade and data-set extent. A FILE of - is standard input (once\n"
           "at most; name a file called - as ./-); a pipe is read once into memory, 256 MiB at\n"
           "most, and messages name it -. Every FILE is opened once for its MAC: a named pipe or\n"
           "a device is read once (what a sample table needs of it kept in memory, 256 MiB at\n"
           "most), a regular file up to the size it had when opened; with --combined a saved\n"
           "assessment is read again for its SIC and SFRG. A file that cannot be graded gets a\n"
           "row that says so, and its messages go to standard error, each as\n"
           "'FILE: CAPTION: TEXT'.\n"
           "Input files are never modified. Files are graded on several threads, as many as\n"
           "the processors the program may run on (taskset), and a large file's import, and\n"
           "a sample table's sites, use what the files graded beside it leave free; rows and\n"
           "messages come in the order of the FILEs, and of each table's sites, all the same.\n"
           "\n"
           "A FILE that is a folder is read through its subfolders, and its files come where\n"
           "it stands, in sorted path order: its data files and tables (.csv .txt .tsv, in\n"
           "any case), or with --combined its saved assessments (.fws and .all, or only the\n"
           "environment's when one is given). A link to a folder inside it is not followed; a\n"
           "link to a file is graded as the file. A folder that holds none, or cannot be\n"
           "read, is said on standard error ('kelpwise-grade: cannot list FOLDER: REASON').\n"
           "\n"
           "A combined file is graded in the environment its extension names, .fws freshwater\n"
           "and .all marine, so that with --combined the environment may be left out. A file\n"
           "whose extension disagrees with the environment given is not graded ('FILE is a\n"
           "marine assessment; --freshwater was given'); one with neither extension (standard\n"
           "input among them) needs --freshwater or --marine.\n"
           "With --combined each row also gives the saved assessment's SIC category, SFRG\n"
           "grade as saved and follow-up, read as the desktop program imports the file (csv\n"
           "and json: sic, sfrg, followup, the last columns; the table: SIC and SFRG). The\n"
           "follow-up names the two grades an SFRG follow-up lies between ('Fair and Poor');\n"
           "the SFRG says whether it is open (Followup) or settled (Poor). Empty (json null)\n"
           "where the file holds none, for standard input (read once, for its MAC) and\n"
           "without --combined.\n"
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
           "A row whose date, count, method or depth cannot be read fails only its own site\n"
           "(that site's row is not graded; its message names the line, the site and the\n"
           "entry); a row whose site cannot be told (no site, fields too few, a quote never\n"
           "closed) stops the whole table.\n"
           "\n"
           "csv and json also give each of the five latest seasons' sample count, the latest\n"
           "first (season_1_samples to season_5_samples; json: season_samples), so that a thin\n"
           "or missing season shows, then the row's environment (freshwater or marine; empty,\n"
           "json null, when none could be settled) and, for a row not graded, its first\n"
           "message as 'CAPTION: TEXT' (message; empty, json null, when graded).\n"
           "\n"
           "How sure a grade is: p95_low and p95_high (the table: 90 % range) are the\n"
           "distribution-free 90 % confidence interval of the 95th percentile, the counts of\n"
           "ranks l and u of the window's n sorted counts, with B ~ Binomial(n, 0.95): l the\n"
           "largest rank with P(B < l) <= 0.05, u the smallest with P(B >= u) <= 0.05 (exact\n"
           "binomial sums). grade_low and grade_high are the grades of those ends: where they\n"
           "differ, a few samples more or fewer could have given another grade. Below about 59\n"
           "samples u is beyond the largest sample: p95_high is then empty (json null) and\n"
           "grade_high D. It assumes independent samples from one distribution over the\n"
           "five seasons; the grade itself is the Hazen percentile's, as always.\n"
           "\n"
           "--history gives, for each graded site, a row for each season's end from the fifth\n"
           "season of its data to the latest: the MAC that the five seasons ending there give,\n"
           "by the same rules (the latest row is the site's current MAC); the latest_season\n"
           "column is then season, the window's latest. A window of fewer than 20 samples is a\n"
           "row not graded.\n"
           "\n"
           "Text is written as UTF-8: bytes that are valid UTF-8 stay, every other byte is read\n"
           "as Windows-1252. The table and standard error show control characters as escapes\n"
           "such as \\x1b; json escapes them and keeps every text exactly; csv keeps every\n"
           "field exactly but that a text field (file, site, message) that begins with = + - @,\n"
           "a tab or a carriage return gets a leading ', so that a spreadsheet shows it as\n"
           "text and never runs it as a formula (a lone -, standard input, stays -).\n"
           "\n"
           "Options may be shortened to any unambiguous prefix (--fresh); an option that takes\n"
           "no value refuses one (--freshwater=marine is a usage error); a value follows its\n"
           "option or is joined to it with =; after -- every argument is a FILE.\n"
           "\n"
           "  --freshwater, --marine  the environment: E. coli or Enterococci thresholds\n"
           "                          (with --combined, each file's extension names it)\n"
           "  --combined              read combined assessment files (.fws, .all), with their\n"
           "                          SIC, SFRG and follow-up\n"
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
           "  --history               a row for every season's end of each graded site\n"
           "  --help                  this text\n"
           "  --version               the program's name and version\n"
           "\n"
           "Exit status: 0 when every file was graded, 1 when any was not (or its report was\n"
           "not written, the report folder could not be made, or the output could not be\n"
           "written: 'kelpwise-grade: cannot write the output: REASON'), 2 for a usage error.\n";
}

namespace {

// The match is exact and minds case, so "CSV" and the empty value of "--format=" both give
// nothing, which the caller turns into a usage error.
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

// Only the error is filled in: whatever options were gathered before the fault are dropped, and
// the rest of the result keeps its defaults.
ParsedGradeOptions usageError(std::string error) {
    ParsedGradeOptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

// The long options' codes, above every character a short option could be.
enum OptionCode : int {
    // Each code after this one counts up by one, from 256 to kHistory at 267. This must stay the
    // lowest, because the parser tells a long option from a short one by comparing optopt with
    // kFreshwater.
    kFreshwater = 256,
    kMarine,
    kCombined,
    kFormat,
    kReportDir,
    kMonthFirst,
    kHelp,
    kVersion,
    kSiteColumn,
    kDateColumn,
    kCountColumn,
    kHistory,
};

// With a null flag pointer getopt_long returns the code in the last field instead of storing it.
// The row of zeros ends the table for the library and must stay last; the size is the 12 options
// and that row, so a new option raises it by one.
constexpr std::array<option, 13> kLongOptions{{
    {"freshwater", no_argument, nullptr, kFreshwater},
    {"marine", no_argument, nullptr, kMarine},
    {"combined", no_argument, nullptr, kCombined},
    {"format", required_argument, nullptr, kFormat},
    {"report-dir", required_argument, nullptr, kReportDir},
    {"month-first", no_argument, nullptr, kMonthFirst},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"site-column", required_argument, nullptr, kSiteColumn},
    {"date-column", required_argument, nullptr, kDateColumn},
    {"count-column", required_argument, nullptr, kCountColumn},
    {"history", no_argument, nullptr, kHistory},
    {nullptr, 0, nullptr, 0},
}};

// Looks a code up in the table to give the option's full spelling, so 259 gives "--format". An
// unknown code gives an empty string. The end row is passed over by its null name, from which no
// string may be built.
std::string longName(int code) {
    for (const option& entry : kLongOptions) {
        if (entry.name != nullptr && entry.val == code) {
            return std::string{"--"} + entry.name;
        }
    }
    return {};
}

// Why the C library refused `argument`, a long option that is unknown or ambiguous.
std::string refusedLongOption(std::string_view argument) {
    // Drops a joined value and then the dashes: "--m=1" becomes "--m" and then "m". Without an
    // equals sign, find gives npos and the whole argument is kept.
    std::string_view name = argument.substr(0, argument.find('='));
    // remove_prefix must not be asked for more than the view holds, hence the smaller of 2 and its
    // size.
    name.remove_prefix(std::min<std::size_t>(2, name.size()));
    std::vector<std::string> matches;
    for (const option& entry : kLongOptions) {
        // An empty name is a prefix of every option, so it is kept from matching and is reported
        // as unknown instead of ambiguous with the entire table.
        if (entry.name != nullptr && !name.empty() &&
            std::string_view{entry.name}.starts_with(name)) {
            matches.push_back(std::string{"--"} + entry.name);
        }
    }
    // Ambiguity needs at least two candidates; "--bogus" has none and is quoted back as it was
    // typed, with any joined value.
    if (matches.size() < 2) {
        return "unknown option " + std::string{argument};
    }
    std::string list;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // The separator goes before each name: nothing before the first, " or " before the last, a
        // comma between others. So "--m" lists "--marine or --month-first", and three names would
        // read "A, B or C".
        list += (i == 0 ? "" : i + 1 == matches.size() ? " or " : ", ") + matches[i];
    }
    return "ambiguous option --" + std::string{name} + ": " + list;
}

}  // namespace

// Knows the full spellings only. The parser therefore passes the name it gets from longName, never
// the text typed, so that a shortened "--site" still finds its role.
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

// Returns the message when the choice is refused and nothing when it is stored; on refusal
// `columns` is left as it was. A missing value is tested before a repeated option, so a call
// without a value gives a message in every case, and the parser relies on that when it
// dereferences the result.
std::optional<std::string> chooseColumn(ColumnRole role, std::optional<std::string_view> value,
                                        TableColumnChoice& columns) {
    const std::string option = "--" + std::string{columnRoleName(role)} + "-column";
    if (!value || value->empty()) {
        return option + " takes a column's header name or number";
    }
    // A second choice for the same role is refused even when it names the same column, unlike
    // --format and --report-dir, where the last one given wins.
    if (columns[role]) {
        return option + " given twice";
    }
    columns[role] = ColumnPick::typed(*value);
    return std::nullopt;
}

// The scan runs on getopt's global variables, so two calls must not overlap in different threads.
// Arguments are judged from left to right and the first that settles the outcome ends the parse:
// "--bogus --help" is an error, while "--help --bogus" is a request for help.
ParsedGradeOptions parseGradeOptions(std::span<const std::string_view> arguments) {
    // getopt_long wants a C argument vector; it reads, and with these settings never
    // reorders, what it is given.
    std::vector<std::string> copies{"kelpwise-grade"};
    // The copies give each argument the terminating null that a string_view does not promise. They
    // must all be in place before their addresses are taken below, since a growing vector could
    // move the strings and leave argv pointing at freed memory.
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& copy : copies) {
        argv.push_back(copy.data());
    }
    // A C argument vector ends in a null pointer that is not counted, which is why argc is taken
    // from `copies` and not from `argv`.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    GradeOptions options;
    bool standardInput = false;
    // Gives false only for a second "-", and then adds nothing. Other files may repeat, and "./-"
    // is a different text, so it counts as an ordinary file.
    const auto addFile = [&](std::string_view file) {
        if (file == kStandardInput) {
            if (standardInput) {
                return false;
            }
            standardInput = true;
        }
        options.files.emplace_back(file);
        return true;
    };
    // '-': every file comes back in its place, so options and files may mix whatever the
    // environment says; ':': a missing value is told from an unknown option; no messages
    // from the library, the grader says its own.
    opterr = 0;
    // Zero, unlike 1, makes the GNU scanner reset its inner state as well, which matters when an
    // earlier call returned in the middle of its arguments.
    optind = 0;  // a fresh scan
    for (;;) {
        const int code = getopt_long(argc, argv.data(), "-:h", kLongOptions.data(), nullptr);
        if (code == -1) {
            break;
        }
        // optarg is null for an option that takes no value, and a string_view must not be built
        // from a null pointer. An empty view therefore stands both for no value and for an empty
        // one such as "--report-dir=".
        const std::string_view value = optarg != nullptr ? std::string_view{optarg} : "";
        switch (code) {
            // With the leading '-' in the option string, 1 is the code for an argument that is no
            // option, and optarg is its text. A lone "-" arrives here too.
            case 1:
                if (!addFile(value)) {
                    return usageError("standard input (-) can be read only once");
                }
                break;
            case 'h':
            // Returns before the checks at the end, so help needs neither an environment nor a
            // file; the version below works the same way.
            case kHelp: {
                ParsedGradeOptions parsed;
                parsed.help = true;
                return parsed;
            }
            case kVersion: {
                ParsedGradeOptions parsed;
                parsed.version = true;
                return parsed;
            }
            case kFreshwater:
            case kMarine: {
                const Environment chosen =
                    code == kFreshwater ? Environment::Freshwater : Environment::Marine;
                // Only a contradiction is refused: "--marine --marine" passes, while "--marine
                // --freshwater" does not.
                if (options.environment && *options.environment != chosen) {
                    return usageError("choose one of --freshwater and --marine");
                }
                options.environment = chosen;
                break;
            }
            case kCombined:
                options.combined = true;
                break;
            case kMonthFirst:
                options.monthFirst = true;
                break;
            case kHistory:
                options.history = true;
                break;
            case kFormat: {
                const std::optional<OutputFormat> format = formatNamed(value);
                if (!format) {
                    return usageError("--format takes table, csv or json");
                }
                options.format = *format;
                break;
            }
            case kReportDir:
                if (value.empty()) {
                    return usageError("--report-dir takes a folder");
                }
                options.reportDir = std::string{value};
                break;
            case kSiteColumn:
            case kDateColumn:
            case kCountColumn:
                // The role can be dereferenced because these three labels are exactly the codes
                // whose full names columnOptionRole knows.
                if (std::optional<std::string> error =
                        chooseColumn(*columnOptionRole(longName(code)), value, options.columns)) {
                    return usageError(std::move(*error));
                }
                break;
            case ':':  // the value missing, at the end
                // For a missing value, optopt holds the code of the option that lacked it, while
                // `code` is only the ':'.
                if (const std::optional<ColumnRole> role = columnOptionRole(longName(optopt))) {
                    return usageError(*chooseColumn(*role, std::nullopt, options.columns));
                }
                // An absent value gets the same words as a bad one. Each option that takes a value
                // now has its own text, so the last branch serves one added to the table without
                // such a text.
                return usageError(optopt == kFormat      ? "--format takes table, csv or json"
                                  : optopt == kReportDir ? "--report-dir takes a folder"
                                                         : longName(optopt) + " takes a value");
            default:  // '?'
                // optopt tells the refusals apart, so the order of the tests matters.
                // "--freshwater=marine" leaves the option's own code, 256; an unknown "-x" leaves
                // the character; an unknown or ambiguous long option leaves 0.
                if (optopt >= kFreshwater) {
                    return usageError(longName(optopt) + " takes no value");
                }
                if (optopt != 0) {
                    return usageError("unknown option -" +
                                      std::string(1, static_cast<char>(optopt)));
                }
                // The scanner has already stepped past the refused argument, so it stands one
                // before optind.
                return usageError(refusedLongOption(argv[static_cast<std::size_t>(optind) - 1]));
        }
    }
    // After "--" every argument is a file.
    for (int i = optind; i < argc; ++i) {
        if (!addFile(argv[static_cast<std::size_t>(i)])) {
            return usageError("standard input (-) can be read only once");
        }
    }
    // This comes before the test for files, so an empty command line is told about the environment
    // first. With --combined the environment may stay unset, as a file's extension can supply it.
    if (!options.environment && !options.combined) {
        return usageError("choose --freshwater or --marine");
    }
    // Standard input is no default: it has to be named with "-".
    if (options.files.empty()) {
        return usageError("name at least one FILE");
    }
    ParsedGradeOptions parsed;
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace kelpwise
