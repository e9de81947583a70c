#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelpwise {

// Sites of one name in two places (a beach CENTRO in three cities) are three sites: a table
// with a place column tells its sites apart by site and place together, and names them with
// their place where any name is in more than one.

// The key a row's site is told apart by: the site's bytes, the place's, and the place's
// length, in `buffer` (used again row after row).
[[nodiscard]] std::string_view placedSiteKey(std::string_view site, std::string_view place,
                                             std::string& buffer);

// The names of the sites of `keys`, each made by placedSiteKey: the site alone where every
// site name is in one place only, else every site as "SITE (PLACE)" (a blank place: SITE).
[[nodiscard]] std::vector<std::string> placedSiteNames(std::span<const std::string_view> keys);

}  // namespace kelpwise
