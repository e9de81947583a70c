#include "mac/sample_table_sites.h"

#include <stdexcept>
#include <utility>

namespace kelpwise {

std::uint32_t SharedSites::find(std::size_t hash, std::string_view name) {
    // The top bits choose the shard; the map itself uses the low ones.
    constexpr int kShift = static_cast<int>(sizeof hash * 8) - kShardBits;
    Shard& shard = shards_[hash >> kShift];
    const std::lock_guard lock{shard.mutex};
    auto found = shard.names.find(name);
    if (found == shard.names.end()) {
        const std::uint32_t number = next_.fetch_add(1);
        if (number >= kMostSites) {
            throw std::length_error{"more sites than a table can hold"};
        }
        found = shard.names.emplace(std::string{name}, number).first;
    }
    return found->second;
}

std::vector<const std::string*> SharedSites::namesByNumber() const {
    std::vector<const std::string*> names(next_.load());
    for (const Shard& shard : shards_) {
        const std::lock_guard lock{shard.mutex};
        for (const auto& [name, number] : shard.names) {
            names[number] = &name;
        }
    }
    return names;
}

std::uint32_t SiteCache::find(std::size_t hash, std::string_view name, SharedSites& sites) {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    std::size_t i = hash & mask;
    for (; slots_[i].number != kEmpty; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.tag == tag &&
            std::string_view{names_}.substr(slot.nameStart, slot.nameSize) == name) {
            return slot.number;
        }
    }
    if (names_.size() + name.size() > UINT32_MAX) {
        throw std::length_error{"site names too long to cache"};
    }
    const std::uint32_t number = sites.find(hash, name);
    slots_[i] = {tag, number, static_cast<std::uint32_t>(names_.size()),
                 static_cast<std::uint32_t>(name.size())};
    names_ += name;
    if (++used_ * 2 > slots_.size()) {
        grow();
    }
    return number;
}

void SiteCache::grow() {
    // The hashes are not kept: the names' own are worked out again.
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number != kEmpty) {
            const std::string_view name =
                std::string_view{names_}.substr(slot.nameStart, slot.nameSize);
            std::size_t i = std::hash<std::string_view>{}(name)&mask;
            while (slots_[i].number != kEmpty) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }
}

SiteCache& SiteCaches::forThisThread() {
    const std::lock_guard lock{mutex_};
    std::unique_ptr<SiteCache>& cache = caches_[std::this_thread::get_id()];
    if (!cache) {
        cache = std::make_unique<SiteCache>();
    }
    return *cache;
}

}  // namespace kelpwise
