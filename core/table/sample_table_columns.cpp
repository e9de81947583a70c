#include "table/sample_table_columns.h"

#include <algorithm>
#include <vector>

#include "common/text_encoding.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

std::string comparableColumnName(std::string_view name) {
    std::string comparable;
    char closing = '\0';  // the bracket that ends the unit being skipped
    for (const char c : name) {
        if (closing != '\0') {
            closing = c == closing ? '\0' : closing;
        } else if (c == '(' || c == '[') {
            closing = c == '(' ? ')' : ']';
        } else if (c >= 'A' && c <= 'Z') {
            comparable += static_cast<char>(c - 'A' + 'a');
        } else if (c != ' ' && c != '\t' && c != '.' && c != '_' && c != '-') {
            comparable += c;
        }
    }
    return comparable;
}

std::string_view columnRoleName(ColumnRole role) {
    switch (role) {
        case ColumnRole::Site:
            return "site";
        case ColumnRole::Date:
            return "date";
        case ColumnRole::Count:
            return "count";
    }
    return {};
}

namespace {

// A list of names or words, as compared, one blank between each.
using Words = std::string_view;

template <typename Test>
bool anyWord(Words words, Test test) {
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t blank = std::min(words.find(' ', at), words.size());
        if (test(words.substr(at, blank - at))) {
            return true;
        }
        at = blank + 1;
    }
    return false;
}
bool holdsAny(const std::string& name, Words words) {
    return anyWord(words, [&](std::string_view word) { return name.find(word) != name.npos; });
}
bool isAny(const std::string& name, Words words) {
    return anyWord(words, [&](std::string_view word) { return name == word; });
}

// Well-known names of each role, as compared.
constexpr Words kDateNames =
    "date sampledate samplingdate sampleddate collectiondate datesampled datecollected "
    "activitystartdate sampledatetime datetime samplingdatetime collectiondatetime sampletime "
    "samplingtime collectiontime time";
constexpr Words kCountNames =
    "count result value resultvalue resultmeasurevalue cfu mpn samplevalue measurement "
    "measuredvalue";
constexpr Words kSiteNames =
    "site sitename beach beachname station stationname location locationname "
    "monitoringlocationname samplingsite samplingpoint samplingpointname samplingsitename "
    "bathingwater bathingwatername";
// Names about when a record was made or changed, not when the sample was taken.
constexpr Words kRecordKeeping = "update creat modif export upload load";
constexpr Words kParameterNames =
    "characteristicname characteristic parameter parametername analyte analytename determinand "
    "determinandname determinandlabel indicator indicatorname";
constexpr Words kUnitNames =
    "unit units resultmeasure/measureunitcode unitcode resultunit resultunits unitofmeasure uom "
    "measureunit measureunitcode";
constexpr Words kQualifierNames =
    "resultdetectionconditiontext labqualifier qualifier resultqualifier measurequalifiercode "
    "qualifiercode detectioncondition labqualifiers qualifiers";
constexpr Words kLimitNames =
    "detectionquantitationlimitmeasure/measurevalue reportinglimit detectionlimit mdl "
    "methoddetectionlimit quantitationlimit limit rl lod loq";
// The place a site lies in, the narrowest first: where a table has several, the narrowest
// tells sites apart.
constexpr Words kPlaceNames =
    "city cityname town townname municipality municipio munic\xC3\xADpio council councilname "
    "county countyname region regionname";

struct Header {
    std::vector<std::string> names;
    std::vector<bool> taken;

    // The columns not taken whose name passes `is`.
    template <typename Test>
    std::vector<std::size_t> where(Test is) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!taken[i] && is(names[i])) {
                found.push_back(i);
            }
        }
        return found;
    }
    std::vector<std::size_t> exact(Words words) const {
        return where([&](const std::string& name) { return isAny(name, words); });
    }
    std::optional<std::size_t> take(std::optional<std::size_t> column) {
        if (column) {
            taken[*column] = true;
        }
        return column;
    }
    std::vector<std::size_t> takeAll(std::vector<std::size_t> columns) {
        for (const std::size_t column : columns) {
            taken[column] = true;
        }
        return columns;
    }
};

std::optional<std::size_t> firstOf(const std::vector<std::size_t>& columns) {
    return columns.empty() ? std::nullopt : std::optional<std::size_t>{columns.front()};
}

// Of `candidates`, those named as the first is, when there are several: a role one of them
// would take is not clear.
void noteAlike(ColumnFinding& finding, const Header& header,
               const std::vector<std::size_t>& candidates, std::string_view role) {
    if (!finding.alike.empty() || candidates.size() < 2) {
        return;
    }
    std::vector<std::size_t> alike;
    for (const std::size_t column : candidates) {
        if (header.names[column] == header.names[candidates.front()]) {
            alike.push_back(column);
        }
    }
    if (alike.size() > 1) {
        finding.alike = std::move(alike);
        finding.alikeRole = role;
    }
}

// One of `candidates`: the only one, else the only one that passes a preference in turn (one
// that none passes is passed over); nothing when that leaves more than one.
template <typename... Preferences>
std::optional<std::size_t> onlyOne(const Header& header, const std::vector<std::size_t>& candidates,
                                   Preferences... preferences) {
    if (candidates.size() == 1) {
        return candidates.front();
    }
    std::vector<std::size_t> preferred;
    const auto prefer = [&](auto passes) {
        for (const std::size_t column : candidates) {
            if (passes(header.names[column])) {
                preferred.push_back(column);
            }
        }
        return !preferred.empty();
    };
    (prefer(preferences) || ...);
    return preferred.size() == 1 ? std::optional{preferred.front()} : std::nullopt;
}

bool isIndicatorOf(const std::string& name, Environment environment) {
    return holdsAny(name, environment == Environment::Freshwater ? "ecoli escherichia" : "entero");
}

// The column `pick` names in `header`; nothing, and `fault` said, when it names none or more
// than one.
std::optional<std::size_t> pickedColumn(const ColumnPick& pick,
                                        std::span<const std::string_view> header, ColumnRole role,
                                        std::string& fault) {
    const std::string what = "--" + std::string{columnRoleName(role)} + "-column";
    if (pick.index) {
        if (*pick.index < header.size()) {
            return pick.index;
        }
        fault += "The table has no column " + std::to_string(*pick.index + 1) + "\n";
        return std::nullopt;
    }
    const std::string_view wanted = withoutBlanks(pick.text);
    const auto lowered = [](std::string_view text) {
        std::string lower{text};
        for (char& c : lower) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return lower;
    };
    // By the name as typed, else by the name in any case.
    std::vector<std::size_t> named;
    for (int pass = 0; pass < 2 && named.empty(); ++pass) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string_view name = withoutBlanks(header[i]);
            if (pass == 0 ? name == wanted : lowered(name) == lowered(wanted)) {
                named.push_back(i);
            }
        }
    }
    if (named.empty() && !wanted.empty() &&
        std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::size_t number = 0;
        for (const char c : wanted.substr(0, 9)) {
            number = number * 10 + static_cast<std::size_t>(c - '0');
        }
        if (wanted.size() <= 9 && number >= 1 && number <= header.size()) {
            return number - 1;
        }
        fault += what + " " + std::string{wanted} + ": the table has columns 1 to " +
                 std::to_string(header.size()) + "\n";
        return std::nullopt;
    }
    if (named.size() == 1) {
        return named.front();
    }
    const std::string shown = quotedInMessage(wanted, 60);
    if (named.empty()) {
        fault += what + " " + shown + ": no column of the table is named so\n";
    } else {
        fault += what + " " + shown + ": columns";
        for (std::size_t i = 0; i < named.size(); ++i) {
            fault += (i == 0 ? " " : (i + 1 == named.size() ? " and " : ", ")) +
                     std::to_string(named[i] + 1);
        }
        fault += " are named so; choose one by its number\n";
    }
    return std::nullopt;
}

}  // namespace

ColumnFinding findTableColumns(std::span<const std::string_view> header, Environment environment,
                               const TableColumnChoice& choice) {
    Header names;
    names.names.reserve(header.size());
    for (const std::string_view name : header) {
        names.names.push_back(comparableColumnName(name));
    }
    names.taken.assign(header.size(), false);
    ColumnFinding finding;
    TableColumns& columns = finding.columns;

    // What the officer chose comes first, and no other role takes it.
    std::array<bool, kColumnRoles> chosen{};
    std::string pickFault;
    for (std::size_t r = 0; r < kColumnRoles; ++r) {
        const std::optional<ColumnPick>& pick = choice.picks[r];
        if (!pick) {
            continue;
        }
        chosen[r] = true;
        if (pick->none) {
            if (static_cast<ColumnRole>(r) != ColumnRole::Site) {
                pickFault += "The " + std::string{columnRoleName(static_cast<ColumnRole>(r))} +
                             " column cannot be left out\n";
            }
            continue;
        }
        const std::optional<std::size_t> column =
            names.take(pickedColumn(*pick, header, static_cast<ColumnRole>(r), pickFault));
        (r == 0 ? columns.site : r == 1 ? columns.date : columns.count) = column;
    }
    if (!pickFault.empty()) {
        finding.pickFault = pickFault;
    }

    // The export's columns and the place, by exact names only: a parameter's name must never
    // be read as a count, nor a limit's.
    const std::vector<std::size_t> parameters = names.exact(kParameterNames);
    noteAlike(finding, names, parameters, "parameter");
    columns.parameter = names.take(firstOf(parameters));
    columns.units = names.takeAll(names.exact(kUnitNames));
    columns.qualifiers = names.takeAll(names.exact(kQualifierNames));
    const std::vector<std::size_t> limits = names.exact(kLimitNames);
    noteAlike(finding, names, limits, "detection limit");
    columns.limit = names.take(firstOf(limits));
    anyWord(kPlaceNames, [&](std::string_view place) {
        const std::vector<std::size_t> places = names.exact(place);
        noteAlike(finding, names, places, "place");
        columns.place = names.take(firstOf(places));
        return columns.place.has_value();
    });

    const auto aboutRecords = [](const std::string& name) {
        return holdsAny(name, kRecordKeeping);
    };
    if (!chosen[1]) {
        std::vector<std::size_t> dates = names.where(
            [&](const std::string& name) { return holdsAny(name, "date") && !aboutRecords(name); });
        if (dates.empty()) {
            dates = names.where([&](const std::string& name) {
                return holdsAny(name, "time") && !aboutRecords(name);
            });
        }
        columns.date = names.take(
            onlyOne(names, dates, [](const std::string& name) { return isAny(name, kDateNames); }));
        if (!columns.date && !dates.empty()) {
            // Read as the first, the others checked against it row by row.
            columns.date = names.take(dates.front());
            columns.sameDay = names.takeAll({dates.begin() + 1, dates.end()});
        }
    }
    const auto isDateNamed = [](const std::string& name) { return holdsAny(name, "date"); };
    if (!chosen[2]) {
        const std::vector<std::size_t> counts = names.where([&](const std::string& name) {
            return !isDateNamed(name) &&
                   holdsAny(name, "count result value ecoli escherichia enterococ entero cfu mpn");
        });
        columns.count = names.take(onlyOne(
            names, counts,
            [&](const std::string& name) { return isIndicatorOf(name, environment); },
            [](const std::string& name) { return isAny(name, kCountNames); }));
        if (!columns.count && counts.size() > 1) {
            finding.unclear[2] = counts;
        }
    }
    if (!chosen[0]) {
        const std::vector<std::size_t> sites = names.where([&](const std::string& name) {
            return !isDateNamed(name) && holdsAny(name, "site beach station location");
        });
        columns.site = names.take(
            onlyOne(names, sites, [](const std::string& name) { return isAny(name, kSiteNames); }));
        if (!columns.site && sites.size() > 1) {
            finding.unclear[0] = sites;
        }
    }

    // Method and depth are optional: where several columns could be one, none is used rather
    // than a guess (an export's many "...Method/MethodName" columns hold no method letter).
    const auto optionalColumn = [&](std::string_view word) {
        const std::vector<std::size_t> named = names.where([&](const std::string& name) {
            return name.find(word) != std::string::npos &&
                   name.find("measure") == std::string::npos;
        });
        noteAlike(finding, names,
                  names.where([&](const std::string& name) { return name == word; }), word);
        return names.take(
            onlyOne(names, named, [&](const std::string& name) { return name == word; }));
    };
    columns.method = optionalColumn("method");
    columns.depth = optionalColumn("depth");
    if (!columns.site) {
        columns.place.reset();  // one site: nothing to tell apart
    }
    return finding;
}

}  // namespace kelpwise
