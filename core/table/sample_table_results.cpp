#include "table/sample_table_results.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace kelpwise {

namespace {

using Words = std::initializer_list<std::string_view>;

// Letters and digits in lower case, and the marks in `kept`; what is in round brackets goes
// ("Escherichia coli (E. coli)").
std::string compared(std::string_view text, std::string_view kept = {}) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = std::max(0, depth - 1);
        } else if (depth > 0) {
            continue;
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   kept.find(c) != std::string_view::npos) {
            out += c;
        }
    }
    return out;
}

bool isAny(const std::string& text, Words words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

}  // namespace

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
    if (unit.find_first_not_of(" \t") == std::string_view::npos) {
        return true;
    }
    const std::string name = compared(unit, "#/");
    for (const std::string_view per : {std::string_view{"/100ml"}, std::string_view{"per100ml"}}) {
        if (name.size() > per.size() && name.ends_with(per)) {
            const std::string what = name.substr(0, name.size() - per.size());
            return isAny(what, {"mpn", "cfu", "#", "no", "n", "count", "counts", "colonies", "org",
                                "organisms", "ufc", "nmp", "cells", "mpnu"});
        }
    }
    return false;
}

bool marksBelowLimit(std::string_view qualifier) {
    const std::string name = compared(qualifier, "<");
    return isAny(
        name, {"<", "u", "nd", "notdetected", "presentbelowquantificationlimit",
               "belowdetectionlimit", "bdl", "belowreportinglimit", "brl",
               "belowquantificationlimit", "lessthan", "<mdl", "<rl", "<dl", "<lod", "<loq", "lt"});
}

bool isNoResult(std::string_view result) {
    const std::string name = compared(result, "/");
    return result.find_first_not_of(" \t") == std::string_view::npos || name == "na" ||
           name == "n/a";
}

}  // namespace kelpwise
