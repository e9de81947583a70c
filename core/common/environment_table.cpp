/*
 * Turns file types and thresholds into display text: file dialog filters, and headings with the
 * environment's own limits filled in.
 */
#include "common/environment_table.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace kelpwise {

// Each entry is a description and its patterns, both closed by '|', and one more '|' ends the
// list. Description "Data" with extensions csv and txt gives "Data (*.csv *.txt)|*.csv;*.txt||"
// when allFiles is off.
std::string fileFilter(const FileType& type) {
    std::string shown = filePattern(type);  // "*.csv *.txt"
    std::string patterns = shown;           // "*.csv;*.txt"
    std::string_view others = type.otherExtensions;
    while (!others.empty()) {
        const std::size_t blank = others.find(' ');
        const std::string_view extension = others.substr(0, blank);
        // Two blanks in a row give an empty extension, which would otherwise add a bare "*.".
        if (!extension.empty()) {
            shown += " *.";
            shown += extension;
            patterns += ";*.";
            patterns += extension;
        }
        others.remove_prefix(blank == std::string_view::npos ? others.size() : blank + 1);
    }
    std::string filter{type.description};
    filter += " (";
    filter += shown;
    filter += ")|";
    filter += patterns;
    filter += '|';
    if (type.allFiles) {
        filter += "All files (*)|*|";
    }
    filter += '|';
    return filter;
}

std::string filePattern(const FileType& type) {
    std::string pattern = "*.";
    pattern += type.extension;
    return pattern;
}

std::string thresholdText(double threshold) {
    std::array<char, 32> text{};  // the longest double is 24 characters
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), threshold);
    // to_chars writes no terminating null, so the length must come from written.ptr. It writes the
    // shortest form that reads back the same: 40.0 becomes "40".
    return {text.data(), written.ptr};
}

std::string withThresholds(std::string_view heading, const EnvironmentTable& table) {
    static constexpr std::string_view kLower = "{lower}";
    static constexpr std::string_view kUpper = "{upper}";
    std::string text;
    // One pass from left to right, copying whatever is not a placeholder; with a lower threshold
    // of 40, "< {lower}" becomes "< 40".
    while (!heading.empty()) {
        if (heading.starts_with(kLower)) {
            text += thresholdText(table.lowerThreshold);
            heading.remove_prefix(kLower.size());
        } else if (heading.starts_with(kUpper)) {
            text += thresholdText(table.upperThreshold);
            heading.remove_prefix(kUpper.size());
        } else {
            text += heading.front();
            heading.remove_prefix(1);
        }
    }
    return text;
}

}  // namespace kelpwise
