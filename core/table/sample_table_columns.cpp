#include "table/sample_table_columns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

#include "common/text_encoding.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names or words as compared. Views, each with its length: the cells' checks run on every row
// of an export.
using Words = std::initializer_list<std::string_view>;

bool holdsAny(std::string_view name, Words words) {
    return std::ranges::any_of(words,
                               [&](std::string_view word) { return name.find(word) != name.npos; });
}
bool isAny(std::string_view name, Words words) {
    return std::ranges::find(words, name) != words.end();
}

// By role: what a name must hold to be a candidate, and the well-known names that pick one of
// several candidates.
struct RoleWords {
    Words holds;
    Words wellKnown;
};
const std::array<RoleWords, kColumnRoles> kRoleWords{{
    {{"site", "beach", "station", "location"},
     {"site", "sitename", "beach", "beachname", "station", "stationname", "location",
      "locationname", "monitoringlocationname", "samplingsite", "samplingpoint",
      "samplingpointname", "samplingsitename", "bathingwater", "bathingwatername"}},
    {{"date"},
     {"date", "sampledate", "samplingdate", "sampleddate", "collectiondate", "datesampled",
      "datecollected", "activitystartdate", "sampledatetime", "datetime", "samplingdatetime",
      "collectiondatetime", "sampletime", "samplingtime", "collectiontime", "time"}},
    {{"count", "result", "value", "ecoli", "escherichia", "enterococ", "entero", "cfu", "mpn"},
     {"count", "result", "value", "resultvalue", "resultmeasurevalue", "cfu", "mpn", "samplevalue",
      "measurement", "measuredvalue"}},
}};
// Names about when a record was made or changed, not when the sample was taken.
const Words kRecordKeeping = {"update", "creat", "modif", "export", "upload", "load"};
// The names an export's columns and the place are known by, whole: a parameter's name must
// never be read as a count, nor a limit's.
struct ExactNames {
    Words parameter;
    Words unit;
    Words qualifier;
    Words limit;
    Words place;  // the narrowest first: where a table has several, that tells sites apart
};
const ExactNames kExactNames{
    {"characteristicname", "characteristic", "parameter", "parametername", "analyte", "analytename",
     "determinand", "determinandname", "determinandlabel", "indicator", "indicatorname"},
    {"unit", "units", "resultmeasure/measureunitcode", "unitcode", "resultunit", "resultunits",
     "unitofmeasure", "uom", "measureunit", "measureunitcode"},
    {"resultdetectionconditiontext", "labqualifier", "qualifier", "resultqualifier",
     "measurequalifiercode", "qualifiercode", "detectioncondition", "labqualifiers", "qualifiers"},
    {"detectionquantitationlimitmeasure/measurevalue", "reportinglimit", "detectionlimit", "mdl",
     "methoddetectionlimit", "quantitationlimit", "limit", "rl", "lod", "loq"},
    {"city", "cityname", "town", "townname", "municipality", "municipio", "munic\xC3\xADpio",
     "council", "councilname", "county", "countyname", "region", "regionname"}};
const Words kFreshwaterIndicator{"ecoli", "escherichia"};
const Words kMarineIndicator{"entero"};
const Words kDateWord{"date"};  // never in a count's or a site's name
const Words kTime{"time"};      // the date's word when no name holds "date"

// The columns whose name passes `is`.
std::vector<std::size_t> where(const auto& names, auto is) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (is(names[i])) {
            found.push_back(i);
        }
    }
    return found;
}

std::optional<std::size_t> onlyOf(const std::vector<std::size_t>& columns) {
    return columns.size() == 1 ? std::optional{columns.front()} : std::nullopt;
}

// The column `pick` names in `header`; nothing, and `fault` said, when it names none or more
// than one.
std::optional<std::size_t> pickedColumn(const ColumnPick& pick,
                                        std::span<const std::string_view> header, ColumnRole role,
                                        std::string& fault) {
    if (pick.index) {
        if (*pick.index < header.size()) {
            return pick.index;
        }
        fault += "The table has no column " + std::to_string(*pick.index + 1) + "\n";
        return std::nullopt;
    }
    const std::string_view wanted = withoutBlanks(pick.text);
    // By the name as typed, else by the name in any case, else by its number.
    std::vector<std::size_t> named =
        where(header, [&](std::string_view name) { return withoutBlanks(name) == wanted; });
    if (named.empty()) {
        named = where(header, [&](std::string_view name) {
            return std::ranges::equal(withoutBlanks(name), wanted, [](char a, char b) {
                return lowerAscii(a) == lowerAscii(b);
            });
        });
    }
    const std::string what = "--" + std::string{columnRoleName(role)} + "-column ";
    if (named.empty() && !wanted.empty() && wanted.find_first_not_of("0123456789") == wanted.npos) {
        const std::size_t number = wanted.size() <= 9 ? std::stoul(std::string{wanted}) : 0;
        if (number >= 1 && number <= header.size()) {
            return number - 1;
        }
        fault += what + std::string{wanted} + ": the table has columns 1 to " +
                 std::to_string(header.size()) + "\n";
        return std::nullopt;
    }
    if (named.size() == 1) {
        return named.front();
    }
    fault += what + quotedInMessage(wanted, 60);
    if (named.empty()) {
        fault += ": no column of the table is named so\n";
        return std::nullopt;
    }
    fault += ": columns";
    for (std::size_t i = 0; i < named.size(); ++i) {
        fault += (i == 0 ? " " : (i + 1 == named.size() ? " and " : ", ")) +
                 std::to_string(named[i] + 1);
    }
    fault += " are named so; choose one by its number\n";
    return std::nullopt;
}

// Letters and digits in lower case, and the marks in `kept`; what is in round brackets goes
// ("Escherichia coli (E. coli)").
std::string compared(std::string_view text, std::string_view kept = {}) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        if (c == '(' || c == ')') {
            depth = std::max(0, depth + (c == '(' ? 1 : -1));
        } else if (depth == 0 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                  (c >= '0' && c <= '9') || kept.find(c) != kept.npos)) {
            out += lowerAscii(c);
        }
    }
    return out;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == text.npos;
}

// A place key's end: the place's length.
using PlaceSize = std::uint32_t;

std::pair<std::string_view, std::string_view> splitKey(std::string_view key) {
    PlaceSize placeSize = 0;
    std::memcpy(&placeSize, key.data() + key.size() - sizeof placeSize, sizeof placeSize);
    key.remove_suffix(sizeof placeSize);
    return {key.substr(0, key.size() - placeSize), key.substr(key.size() - placeSize)};
}

}  // namespace

std::string comparableColumnName(std::string_view name) {
    std::string comparable;
    char closing = '\0';  // the bracket that ends the unit being skipped
    for (const char c : name) {
        if (closing != '\0') {
            closing = c == closing ? '\0' : closing;
        } else if (c == '(' || c == '[') {
            closing = c == '(' ? ')' : ']';
        } else if (c != ' ' && c != '\t' && c != '.' && c != '_' && c != '-') {
            comparable += lowerAscii(c);
        }
    }
    return comparable;
}

ColumnFinding findTableColumns(std::span<const std::string_view> header, Environment environment,
                               const TableColumnChoice& choice) {
    std::vector<std::string> names;
    for (const std::string_view name : header) {
        names.push_back(comparableColumnName(name));
    }
    // A role clears the name of each column it takes, and an empty name passes no test: no
    // column serves two roles.
    const auto take = [&](std::optional<std::size_t> column) {
        if (column) {
            names[*column].clear();
        }
        return column;
    };
    const auto takeAll = [&](std::vector<std::size_t> columns) {
        for (const std::size_t column : columns) {
            names[column].clear();
        }
        return columns;
    };
    const auto exact = [&](Words words) {
        return where(names, [&](const std::string& name) { return isAny(name, words); });
    };
    ColumnFinding finding;
    TableColumns& columns = finding.columns;
    const std::array<std::optional<std::size_t>*, kColumnRoles> roleColumn{
        &columns.site, &columns.date, &columns.count};

    // What the officer chose comes first, and no other role takes it.
    for (const ColumnRole role : {ColumnRole::Site, ColumnRole::Date, ColumnRole::Count}) {
        const std::optional<ColumnPick>& pick = choice[role];
        if (pick && !pick->none) {
            *roleColumn[static_cast<std::size_t>(role)] =
                take(pickedColumn(*pick, header, role, finding.pickFault));
        } else if (pick && role != ColumnRole::Site) {
            finding.pickFault +=
                "The " + std::string{columnRoleName(role)} + " column cannot be left out\n";
        }
    }

    // Columns of one name that an optional role could take: which it is cannot be told (the
    // first such role is the one the message names).
    const auto noteAlike = [&](const std::vector<std::size_t>& candidates, std::string_view role) {
        if (finding.alike.empty() && !candidates.empty()) {
            const std::string& first = names[candidates.front()];
            std::vector<std::size_t> alike =
                where(names, [&](const std::string& name) { return name == first; });
            if (alike.size() > 1) {
                finding.alike = std::move(alike);
                finding.alikeRole = role;
            }
        }
    };
    // The export's columns and the place, by exact names only, before the roles.
    const auto takeFirst = [&](const std::vector<std::size_t>& named, std::string_view role) {
        noteAlike(named, role);
        return take(named.empty() ? std::nullopt : std::optional{named.front()});
    };
    columns.parameter = takeFirst(exact(kExactNames.parameter), "parameter");
    columns.units = takeAll(exact(kExactNames.unit));
    columns.qualifiers = takeAll(exact(kExactNames.qualifier));
    columns.limit = takeFirst(exact(kExactNames.limit), "detection limit");
    for (const std::string_view place : kExactNames.place) {
        columns.place = takeFirst(exact({place}), "place");
        if (columns.place) {
            break;
        }
    }

    // The roles not chosen, each from the columns whose name holds one of its words: one
    // candidate, else the one the preferred names pick, else none.
    const Words indicator =
        environment == Environment::Freshwater ? kFreshwaterIndicator : kMarineIndicator;
    for (const ColumnRole role : {ColumnRole::Date, ColumnRole::Count, ColumnRole::Site}) {
        if (choice[role]) {
            continue;
        }
        const RoleWords& words = kRoleWords[static_cast<std::size_t>(role)];
        const Words never = role == ColumnRole::Date ? kRecordKeeping : kDateWord;
        const auto candidates = [&](Words holds) {
            return where(names, [&](const std::string& name) {
                return holdsAny(name, holds) && !holdsAny(name, never);
            });
        };
        std::vector<std::size_t> found = candidates(words.holds);
        if (found.empty() && role == ColumnRole::Date) {
            found = candidates(kTime);
        }
        const auto among = [&](auto is, Words preferred) {
            std::vector<std::size_t> picked = found;
            std::erase_if(picked, [&](std::size_t i) { return !is(names[i], preferred); });
            return picked;
        };
        // The count: the environment's indicator before the well-known names.
        std::vector<std::size_t> picked;
        if (role == ColumnRole::Count) {
            picked = among(holdsAny, indicator);
        }
        if (picked.empty()) {
            picked = among(isAny, words.wellKnown);
        }
        std::optional<std::size_t> column = onlyOf(found.size() == 1 ? found : picked);
        if (!column && role == ColumnRole::Date && !found.empty()) {
            // Read as the first, the others checked against it row by row.
            column = found.front();
            columns.sameDay = takeAll({found.begin() + 1, found.end()});
        } else if (!column) {
            finding.unclear[static_cast<std::size_t>(role)] = std::move(found);
        }
        *roleColumn[static_cast<std::size_t>(role)] = take(column);
    }

    // Method and depth are optional: where several columns could be one, none is used rather
    // than a guess (an export's many "...Method/MethodName" columns hold no method letter).
    const auto optionalColumn = [&](std::string_view word) {
        const std::vector<std::size_t> named = where(names, [&](const std::string& name) {
            return name.find(word) != name.npos && name.find("measure") == name.npos;
        });
        const std::vector<std::size_t> exactly = exact({word});
        noteAlike(exactly, word);
        return take(onlyOf(named.size() == 1 ? named : exactly));
    };
    columns.method = optionalColumn("method");
    columns.depth = optionalColumn("depth");
    if (!columns.site) {
        columns.place.reset();  // one site: nothing to tell apart
    }
    return finding;
}

// ---- An export's cells and the place ----

bool namesIndicator(std::string_view parameter, Environment environment) {
    const std::string name = compared(parameter);
    if (environment == Environment::Freshwater) {
        return isAny(name, {"ecoli", "escherichiacoli", "escherichia", "ecolimpn", "ecolicfu"});
    }
    return isAny(name, {"enterococci", "enterococcus", "enterococcusspp", "enterococcispp",
                        "intestinalenterococci", "enterococcusgroup", "enterococcigroup", "entero",
                        "enterococcimpn", "enterococcicfu", "enterococcusfaecalis"});
}

bool isPer100MlCount(std::string_view unit) {
    const std::string name = compared(unit, "#/");
    for (const std::string_view per : {"/100ml", "per100ml"}) {
        if (name.size() > per.size() && name.ends_with(per)) {
            return isAny(std::string_view{name}.substr(0, name.size() - per.size()),
                         {"mpn", "cfu", "#", "no", "n", "count", "counts", "colonies", "org",
                          "organisms", "ufc", "nmp", "cells", "mpnu"});
        }
    }
    return isBlank(unit);
}

bool marksBelowLimit(std::string_view qualifier) {
    return isAny(
        compared(qualifier, "<"),
        {"<", "u", "nd", "notdetected", "presentbelowquantificationlimit", "belowdetectionlimit",
         "bdl", "belowreportinglimit", "brl", "belowquantificationlimit", "lessthan", "<mdl", "<rl",
         "<dl", "<lod", "<loq", "lt"});
}

bool isNoResult(std::string_view result) {
    return isBlank(result) || isAny(compared(result, "/"), {"na", "n/a"});
}

std::string_view placedSiteKey(std::string_view site, std::string_view place, std::string& buffer) {
    const auto placeSize = static_cast<PlaceSize>(place.size());
    buffer.assign(site).append(place);
    buffer.append(reinterpret_cast<const char*>(&placeSize), sizeof placeSize);
    return buffer;
}

std::vector<std::string> placedSiteNames(std::span<const std::string_view> keys) {
    std::map<std::string_view, std::string_view> placeOf;
    bool twoPlaces = false;
    for (const std::string_view key : keys) {
        const auto [site, place] = splitKey(key);
        const auto [at, added] = placeOf.emplace(site, place);
        twoPlaces = twoPlaces || (!added && at->second != place);
    }
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const std::string_view key : keys) {
        const auto [site, place] = splitKey(key);
        names.push_back(twoPlaces && !place.empty()
                            ? std::string{site} + " (" + std::string{place} + ")"
                            : std::string{site});
    }
    return names;
}

}  // namespace kelpwise
