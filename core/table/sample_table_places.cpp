#include "table/sample_table_places.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace kelpwise {

namespace {

constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);

std::pair<std::string_view, std::string_view> splitKey(std::string_view key) {
    if (key.size() < kLengthBytes) {
        return {key, {}};
    }
    std::uint32_t placeSize = 0;
    std::memcpy(&placeSize, key.data() + key.size() - kLengthBytes, kLengthBytes);
    const std::string_view both = key.substr(0, key.size() - kLengthBytes);
    if (placeSize > both.size()) {
        return {both, {}};
    }
    return {both.substr(0, both.size() - placeSize), both.substr(both.size() - placeSize)};
}

}  // namespace

std::string_view placedSiteKey(std::string_view site, std::string_view place, std::string& buffer) {
    buffer.assign(site);
    buffer.append(place);
    const auto placeSize = static_cast<std::uint32_t>(place.size());
    std::array<char, kLengthBytes> bytes{};
    std::memcpy(bytes.data(), &placeSize, kLengthBytes);
    buffer.append(bytes.data(), kLengthBytes);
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
        std::string name{site};
        if (twoPlaces && !place.empty()) {
            name += " (" + std::string{place} + ")";
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace kelpwise
