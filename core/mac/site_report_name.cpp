/*
 * Builds a report's file name by cleaning only the site's part; the table's name goes in
 * unchanged, so its folder stays in front.
 */
#include "mac/site_report_name.h"

#include <cstddef>

namespace kelpwise {

std::string safeNamePart(const std::string& site) {
    constexpr std::size_t kMostBytes = 64;
    std::string part;
    for (const char c : site.substr(0, kMostBytes)) {
        // Explicit ranges ignore the locale; a two-byte UTF-8 letter fails them twice and becomes
        // "__".
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        part += safe ? c : '_';
    }
    return part.empty() ? std::string{"_"} : part;
}

std::string siteReportFileName(const std::string& tableFile, const std::string& site) {
    return tableFile + "." + safeNamePart(site) + ".mac.csv";
}

}  // namespace kelpwise
