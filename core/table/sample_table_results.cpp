/*
 * Decides what an export's text cells mean by reducing each to a plain spelling and looking that
 * up whole in a fixed list. Spellings are listed as they look after the reduction, so an entry
 * with a capital, a blank or a mark not kept could never match. Nothing is stored between calls.
 */
#include "table/sample_table_results.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace kelpwise {

namespace {

// Letters and digits in lower case, and the marks in `kept`; what is in round brackets goes
// ("Escherichia coli (E. coli)").
std::string compared(std::string_view text, std::string_view kept = {}) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        if (c == '(' || c == ')') {
            // A stray ')' leaves the depth at 0, so the text after it still counts; a '(' never
            // closed drops the rest.
            depth = std::max(0, depth + (c == '(' ? 1 : -1));
        } else if (depth == 0 && c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (depth == 0 && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                  kept.find(c) != std::string_view::npos)) {
            out += c;
        }
    }
    return out;
}

// Views, each with its length, compared with the cell: these run on every row of an export.
using Words = std::initializer_list<std::string_view>;

bool isAny(std::string_view text, Words words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == text.npos;
}

}  // namespace

// The whole name must match: "E. coli (MPN)" becomes "ecoli" and is found, "E. coli O157" becomes
// "ecolio157" and is not.
bool namesIndicator(std::string_view parameter, Environment environment) {
    const std::string name = compared(parameter);
    if (environment == Environment::Freshwater) {
        return isAny(name, {"ecoli", "escherichiacoli", "escherichia", "ecolimpn", "ecolicfu"});
    }
    return isAny(name, {"enterococci", "enterococcus", "enterococcusspp", "enterococcispp",
                        "intestinalenterococci", "enterococcusgroup", "enterococcigroup", "entero",
                        "enterococcimpn", "enterococcicfu", "enterococcusfaecalis"});
}

std::string_view indicatorName(Environment environment) {
    return environment == Environment::Freshwater ? "E. coli" : "Enterococci";
}

bool isPer100MlCount(std::string_view unit) {
    const std::string name = compared(unit, "#/");
    for (const std::string_view per : {"/100ml", "per100ml"}) {
        // "MPN/100 mL" becomes "mpn/100ml"; without its last six characters "mpn" is left to look
        // up. A bare "/100 mL" names nothing counted and is refused below.
        if (name.size() > per.size() && name.ends_with(per)) {
            return isAny(std::string_view{name}.substr(0, name.size() - per.size()),
                         {"mpn", "cfu", "#", "no", "n", "count", "counts", "colonies", "org",
                          "organisms", "ufc", "nmp", "cells", "mpnu"});
        }
    }
    // Tests the cell as written: "(MPN)" reduces to nothing but is not blank, so it is refused.
    return isBlank(unit);
}

// Keeping '<' lets "< MDL" match as "<mdl"; a qualifier with a number, "<10", matches nothing.
bool marksBelowLimit(std::string_view qualifier) {
    return isAny(
        compared(qualifier, "<"),
        {"<", "u", "nd", "notdetected", "presentbelowquantificationlimit", "belowdetectionlimit",
         "bdl", "belowreportinglimit", "brl", "belowquantificationlimit", "lessthan", "<mdl", "<rl",
         "<dl", "<lod", "<loq", "lt"});
}

bool isNoResult(std::string_view result) {
    // The slash is kept for "n/a". A lone "-" is neither blank nor listed, so it counts as a
    // result.
    return isBlank(result) || isAny(compared(result, "/"), {"na", "n/a"});
}

}  // namespace kelpwise
