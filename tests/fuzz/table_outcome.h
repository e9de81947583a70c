/*
 * Compares two table readings from the top down: tableDifference settles the table's own error,
 * flags, columns and site count, then passes each pair of sites to siteDifference, which passes
 * each pair of samples to sampleDifference. Each returns at its first mismatch, and an empty
 * string means equal, so a caller need only test empty(). The outer levels put a zero-based index
 * before the inner text, giving for example: site 2 (Bay): sample 5: counts 10 and 12.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "table/sample_table.h"

// What tells two readings of one sample table apart: the first difference found, in words, or
// nothing when they give the same outcome (every site, sample, message and column).
namespace kelpwise::outcome {

inline std::string shownMessage(const std::optional<TableMessage>& message) {
    return message ? "\"" + message->text + "\" (" + message->caption + ")" : "none";
}

inline std::string sampleDifference(const MacSample& x, const MacSample& y) {
    if (x.year != y.year || x.month != y.month || x.day != y.day) {
        return "dates " + std::to_string(x.year) + "-" + std::to_string(x.month) + "-" +
               std::to_string(x.day) + " and " + std::to_string(y.year) + "-" +
               std::to_string(y.month) + "-" + std::to_string(y.day);
    }
    // The text is compared beside the number, so samples of equal count but different text are
    // still told apart.
    if (x.count != y.count || x.countText.view() != y.countText.view() ||
        x.lessThan != y.lessThan || x.greaterThan != y.greaterThan) {
        return "counts " + x.countText.str() + " and " + y.countText.str();
    }
    if (x.method != y.method || x.depth != y.depth) {
        // Starting from a std::string makes every + here join text; a bare literal plus a char
        // would move a pointer instead.
        return std::string{"methods or depths "} + x.method + x.depth + " and " + y.method +
               y.depth;
    }
    return {};
}

inline std::string siteDifference(const TableSite& a, const TableSite& b) {
    if (a.name != b.name) {
        return "names \"" + a.name + "\" and \"" + b.name + "\"";
    }
    if (a.samples.size() != b.samples.size()) {
        return std::to_string(a.samples.size()) + " and " + std::to_string(b.samples.size()) +
               " samples";
    }
    // The sizes are equal by now, so i is in range for both; samples are paired by position, and
    // order matters.
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        if (std::string differ = sampleDifference(a.samples[i], b.samples[i]); !differ.empty()) {
            return "sample " + std::to_string(i) + ": " + differ;
        }
    }
    if (a.earliest != b.earliest || a.latest != b.latest) {
        return "earliest or latest dates";
    }
    if (a.otherParameterRows != b.otherParameterRows || a.noResultRows != b.noResultRows) {
        return "rows left out";
    }
    if (a.dayMonthAmbiguous != b.dayMonthAmbiguous) {
        return "day and month order";
    }
    // Presence is compared first, so when a.error is set b.error is too and can be dereferenced;
    // two absent errors are equal.
    const bool sameError =
        a.error.has_value() == b.error.has_value() &&
        (!a.error || (a.error->text == b.error->text && a.error->caption == b.error->caption));
    if (!sameError) {
        return "errors " + shownMessage(a.error) + " and " + shownMessage(b.error);
    }
    return {};
}

inline std::string tableDifference(const TableReadResult& a, const TableReadResult& b) {
    const bool sameError =
        a.error.has_value() == b.error.has_value() &&
        (!a.error || (a.error->text == b.error->text && a.error->caption == b.error->caption));
    if (!sameError) {
        return "errors " + shownMessage(a.error) + " and " + shownMessage(b.error);
    }
    if (a.isTable != b.isTable || a.faultyHeader != b.faultyHeader) {
        return "whether it is a table, or its header faulty";
    }
    if (a.columns.names != b.columns.names || a.columns.site != b.columns.site ||
        a.columns.date != b.columns.date || a.columns.count != b.columns.count ||
        a.columns.unclear != b.columns.unclear) {
        return "columns";
    }
    if (a.otherParameters != b.otherParameters) {
        return "other parameters";
    }
    if (a.dayMonthAmbiguous != b.dayMonthAmbiguous) {
        return "the table's day and month order";
    }
    if (a.sites.size() != b.sites.size()) {
        return std::to_string(a.sites.size()) + " and " + std::to_string(b.sites.size()) + " sites";
    }
    // Sites pair by position too: the same sites in another order differ, by name, at the first
    // place they part.
    for (std::size_t i = 0; i < a.sites.size(); ++i) {
        if (std::string differ = siteDifference(a.sites[i], b.sites[i]); !differ.empty()) {
            return "site " + std::to_string(i) + " (" + a.sites[i].name + "): " + differ;
        }
    }
    return {};
}

}  // namespace kelpwise::outcome
