#include "grade/grade_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <utility>

namespace kelpwise {

std::string_view gradeUsage() {
    return "usage: kelpwise-grade --freshwater|--marine [--format table|csv|json]\n"
           "                      [--report-dir DIR] [--month-first] FILE...\n"
           "       kelpwise-grade [--freshwater|--marine] --combined [--format table|csv|json]\n"
           "                      [--report-dir DIR] FILE...\n"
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
           "at most; name a file called - as ./-); a pipe is read once into memory, 256 MiB at\n"
           "most, and messages name it -. Every FILE is opened once: a named pipe or a device\n"
           "is read once (what a sample table needs of it kept in memory, 256 MiB at most), a\n"
           "regular file up to the size it had when opened. A file that cannot be graded gets a\n"
           "row that says so, and its messages go to standard error, each as\n"
           "'FILE: CAPTION: TEXT'.\n"
           "Input files are never modified. Files are graded on several threads; rows and\n"
           "messages come in the order of the FILEs all the same.\n"
           "\n"
           "A combined file is graded in the environment its extension names, .fws freshwater\n"
           "and .all marine, so that with --combined the environment may be left out. A file\n"
           "whose extension disagrees with the environment given is not graded ('FILE is a\n"
           "marine assessment; --freshwater was given'); one with neither extension (standard\n"
           "input among them) needs --freshwater or --marine.\n"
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
           "--month-first.\n"
           "\n"
           "csv and json also give each of the five latest seasons' sample count, the latest\n"
           "first (season_1_samples to season_5_samples; json: season_samples), so that a thin\n"
           "or missing season shows, then the row's environment (freshwater or marine; empty,\n"
           "json null, when none could be settled) and, for a row not graded, its first\n"
           "message as 'CAPTION: TEXT' (message; empty, json null, when graded).\n"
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
           "not written, the report folder could not be made, or the output could not be\n"
           "written: 'kelpwise-grade: cannot write the output: REASON'), 2 for a usage error.\n";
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

// The long options' codes, above every character a short option could be.
enum OptionCode : int {
    kFreshwater = 256,
    kMarine,
    kCombined,
    kFormat,
    kReportDir,
    kMonthFirst,
    kHelp,
    kVersion,
};

constexpr std::array<option, 9> kLongOptions{{
    {"freshwater", no_argument, nullptr, kFreshwater},
    {"marine", no_argument, nullptr, kMarine},
    {"combined", no_argument, nullptr, kCombined},
    {"format", required_argument, nullptr, kFormat},
    {"report-dir", required_argument, nullptr, kReportDir},
    {"month-first", no_argument, nullptr, kMonthFirst},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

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
    std::string_view name = argument.substr(0, argument.find('='));
    name.remove_prefix(std::min<std::size_t>(2, name.size()));
    std::vector<std::string> matches;
    for (const option& entry : kLongOptions) {
        if (entry.name != nullptr && !name.empty() &&
            std::string_view{entry.name}.starts_with(name)) {
            matches.push_back(std::string{"--"} + entry.name);
        }
    }
    if (matches.size() < 2) {
        return "unknown option " + std::string{argument};
    }
    std::string list;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == matches.size() ? " or " : ", ") + matches[i];
    }
    return "ambiguous option --" + std::string{name} + ": " + list;
}

}  // namespace

ParsedGradeOptions parseGradeOptions(std::span<const std::string_view> arguments) {
    // getopt_long wants a C argument vector; it reads, and with these settings never
    // reorders, what it is given.
    std::vector<std::string> copies{"kelpwise-grade"};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& copy : copies) {
        argv.push_back(copy.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    GradeOptions options;
    bool standardInput = false;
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
    optind = 0;  // a fresh scan
    for (;;) {
        const int code = getopt_long(argc, argv.data(), "-:h", kLongOptions.data(), nullptr);
        if (code == -1) {
            break;
        }
        const std::string_view value = optarg != nullptr ? std::string_view{optarg} : "";
        switch (code) {
            case 1:
                if (!addFile(value)) {
                    return usageError("standard input (-) can be read only once");
                }
                break;
            case 'h':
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
            case ':':  // the value missing, at the end
                return usageError(optopt == kFormat      ? "--format takes table, csv or json"
                                  : optopt == kReportDir ? "--report-dir takes a folder"
                                                         : longName(optopt) + " takes a value");
            default:  // '?'
                if (optopt >= kFreshwater) {
                    return usageError(longName(optopt) + " takes no value");
                }
                if (optopt != 0) {
                    return usageError("unknown option -" +
                                      std::string(1, static_cast<char>(optopt)));
                }
                return usageError(refusedLongOption(argv[static_cast<std::size_t>(optind) - 1]));
        }
    }
    // After "--" every argument is a file.
    for (int i = optind; i < argc; ++i) {
        if (!addFile(argv[static_cast<std::size_t>(i)])) {
            return usageError("standard input (-) can be read only once");
        }
    }
    if (!options.environment && !options.combined) {
        return usageError("choose --freshwater or --marine");
    }
    if (options.files.empty()) {
        return usageError("name at least one FILE");
    }
    ParsedGradeOptions parsed;
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace kelpwise
