#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"

namespace kelpwise {

// A sample table's columns: which is which, found by their names in the header, and what the
// cells of an export's columns and of the place column say.

// The columns a sample table is graded by, which no guess may pick: where more than one
// column could be one of them, the officer chooses.
enum class ColumnRole { Site, Date, Count };
inline constexpr std::size_t kColumnRoles = 3;
inline constexpr std::string_view kUnclearColumnsCaption = "Import Failed - Columns Not Clear";

// A column chosen for a role: by its header name or its 1-based number, as typed; or, as a
// dialog picks it, the column itself (0-based) or no column at all (the site only: the table
// is then one site).
struct ColumnPick {
    std::string text;
    std::optional<std::size_t> index;
    bool none = false;

    static ColumnPick typed(std::string_view text) { return {std::string{text}, {}, false}; }
    static ColumnPick at(std::size_t index) { return {{}, index, false}; }
    static ColumnPick noColumn() { return {{}, {}, true}; }
    bool operator==(const ColumnPick&) const = default;
};

// The officer's choices, by role; a role without one is found from the header.
struct TableColumnChoice {
    TableColumnChoice() = default;  // not an aggregate: none of its picks is left unsaid
    std::array<std::optional<ColumnPick>, kColumnRoles> picks;

    [[nodiscard]] const std::optional<ColumnPick>& operator[](ColumnRole role) const {
        return picks[static_cast<std::size_t>(role)];
    }
    [[nodiscard]] std::optional<ColumnPick>& operator[](ColumnRole role) {
        return picks[static_cast<std::size_t>(role)];
    }
    [[nodiscard]] bool empty() const { return !picks[0] && !picks[1] && !picks[2]; }
    bool operator==(const TableColumnChoice&) const = default;
};

// Where a sample table's columns are, found by their names in the header.
struct TableColumns {
    std::optional<std::size_t> date;
    std::optional<std::size_t> count;
    std::optional<std::size_t> site;
    std::optional<std::size_t> method;
    std::optional<std::size_t> depth;
    // Other date columns that must give the date's calendar day on every row: then they are
    // one date (a date with its time beside the day alone), else the date is not clear.
    std::vector<std::size_t> sameDay;
    // The place a site lies in (a city, a county): sites of one name in two places are told
    // apart by it.
    std::optional<std::size_t> place;
    // A long export's parameter, result unit, qualifiers and detection limit.
    std::optional<std::size_t> parameter;
    std::vector<std::size_t> units;
    std::vector<std::size_t> qualifiers;
    std::optional<std::size_t> limit;

    // An export's form: rows of a parameter, a unit or a qualifier, in which a row without a
    // result is a visit without a sample.
    [[nodiscard]] bool exportForm() const {
        return parameter || !units.empty() || !qualifiers.empty() || limit;
    }
};

// What the header tells of each role: the column found, or the columns it could be.
struct ColumnFinding {
    TableColumns columns;
    // By role: more than one column could be it, and nothing says which. Never the date: its
    // candidates are read as one date (columns.sameDay) until the rows show they are not.
    std::array<std::vector<std::size_t>, kColumnRoles> unclear;
    // Choices that name no column, or one of several: the message's first lines, or empty.
    std::string pickFault;
    // Columns of one name that an optional role (method, depth, an export's parameter or
    // limit, the place) would take: which one it is cannot be told, and the table is not read.
    std::string_view alikeRole;
    std::vector<std::size_t> alike;

    [[nodiscard]] bool hasCount() const { return columns.count || !unclear[2].empty(); }
    [[nodiscard]] bool isTable() const { return columns.date && hasCount(); }
};

// A header name as it is compared: ASCII letters in lower case, without blanks, dots,
// underscores, hyphens and anything in round or square brackets (units: "(MPN/100 mL)").
[[nodiscard]] std::string comparableColumnName(std::string_view name);

// The columns of a header, by their comparable names. A role's candidates hold one of its
// words: the date's "date" (or, when none does, "time"), never in a name about updating,
// creating or exporting ("Last Updated"); the count's and the site's, never in a date's name.
// One candidate is taken; of several, the only one named as the environment's indicator (the
// count: "E. coli" freshwater, "Enterococci" marine), else the only one with a well-known name
// ("Sample Date", "Site Name", "Result"); else the role is unclear (the date's are read as
// one, sameDay). Method and depth ("method", "depth", not a "measure") are taken only when one
// column is named so exactly, or only one could be; an export's columns (parameter, unit,
// qualifier, limit) and the place (City, Town, County, ...) only by exact well-known names.
// `choice` overrides the roles it names.
[[nodiscard]] ColumnFinding findTableColumns(std::span<const std::string_view> header,
                                             Environment environment = Environment::Freshwater,
                                             const TableColumnChoice& choice = {});

// How a role is named in messages: "site", "date", "count".
[[nodiscard]] constexpr std::string_view columnRoleName(ColumnRole role) {
    return role == ColumnRole::Site ? "site" : (role == ColumnRole::Date ? "date" : "count");
}

// An export's parameter, unit and qualifier cells, compared as their letters, digits and a few
// marks in lower case, so that "Escherichia coli", "E. coli" and "E.COLI" are one.

// Whether `parameter` names the environment's indicator: E. coli (freshwater), Enterococci
// (marine), in any of their usual spellings.
[[nodiscard]] bool namesIndicator(std::string_view parameter, Environment environment);
// How the environment's indicator is named in messages.
[[nodiscard]] constexpr std::string_view indicatorName(Environment environment) {
    return environment == Environment::Freshwater ? "E. coli" : "Enterococci";
}
// Whether `unit` is a count per 100 mL (MPN/100 mL, CFU/100 mL, #/100mL, ...). A blank unit
// says nothing against it.
[[nodiscard]] bool isPer100MlCount(std::string_view unit);
// Whether `qualifier` marks a result below the laboratory's limit: "<", "U", "ND", "Not
// Detected", "Present Below Quantification Limit", ...
[[nodiscard]] bool marksBelowLimit(std::string_view qualifier);
// Whether a result cell holds no result: blank, "NA", "N/A" (a visit without a sample).
[[nodiscard]] bool isNoResult(std::string_view result);

// Sites of one name in two places (a beach CENTRO in three cities) are three sites: a table
// with a place column tells its sites apart by site and place together.

// The key a row's site is told apart by, in `buffer` (used again row after row): the site's
// bytes, the place's, and the place's length, so that it is one key whatever bytes they hold.
[[nodiscard]] std::string_view placedSiteKey(std::string_view site, std::string_view place,
                                             std::string& buffer);
// The names of the sites of `keys`, each made by placedSiteKey: the site alone where every
// site name is in one place only, else every site as "SITE (PLACE)" (a blank place: SITE).
[[nodiscard]] std::vector<std::string> placedSiteNames(std::span<const std::string_view> keys);

}  // namespace kelpwise
