/*
 * Packs a site name and its place into one byte string, and later turns a list of such strings
 * into names to show. placedSiteKey writes the layout and splitKey reads it back from the end, so
 * the two must change together.
 */
#include "table/sample_table_places.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace kelpwise {

namespace {

// The key ends in the place's length, so that a site and place are one key whatever bytes
// they hold.
using PlaceSize = std::uint32_t;

// The key must hold at least the length's bytes. Both views point into the key's own bytes and
// last no longer than they do.
std::pair<std::string_view, std::string_view> splitKey(std::string_view key) {
    PlaceSize placeSize = 0;
    // Copied out because the length may start at an unaligned byte.
    std::memcpy(&placeSize, key.data() + key.size() - sizeof placeSize, sizeof placeSize);
    key.remove_suffix(sizeof placeSize);
    return {key.substr(0, key.size() - placeSize), key.substr(key.size() - placeSize)};
}

}  // namespace

// The view returned shows `buffer`, so the next call with the same buffer overwrites it. Without
// the length, "AB" with "C" and "A" with "BC" would give one key.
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
        // The map keeps a site's first place; one later key with another place switches every name
        // to the long form.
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
