#include "mac/sample_table_sites.h"

#include <cstring>
#include <stdexcept>

namespace kelpwise {

namespace {

// The `size` (1 to 7) bytes at `p` as one word, different for different bytes of one size.
std::uint64_t shortWord(const char* p, std::size_t size) {
    if (size >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, p, sizeof first);
        std::memcpy(&last, p + size - 4, sizeof last);
        return std::uint64_t{first} << 32 | last;
    }
    const auto byte = [&](std::size_t at) {
        return std::uint64_t{static_cast<unsigned char>(p[at])};
    };
    return byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1);
}

}  // namespace

std::uint64_t siteNameHash(std::string_view name) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15;
    std::uint64_t hash = name.size() * kOdd;
    const auto take = [&](std::uint64_t word) {
        hash = (hash ^ word) * kOdd;
        hash ^= hash >> 32;
    };
    const char* const p = name.data();
    const std::size_t size = name.size();
    if (size >= 8) {
        // Words from the front, the last one ending with the name (it may overlap the one
        // before).
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + at, sizeof word);
            take(word);
        }
        std::uint64_t word = 0;
        std::memcpy(&word, p + size - 8, sizeof word);
        take(word);
    } else if (size > 0) {
        take(shortWord(p, size));
    }
    // The top half chooses slots and shards: every byte must reach it.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9;
    hash ^= hash >> 32;
    return hash;
}

std::uint32_t SharedSites::find(std::uint64_t hash, std::string_view name) {
    // The top bits choose the shard; its table is ordered by the bits below them.
    constexpr int kShift = 64 - kShardBits;
    Shard& shard = shards_[hash >> kShift];
    const std::lock_guard lock{shard.mutex};
    if (const auto* const found = shard.names.find(hash, name)) {
        return found->value;
    }
    const std::uint32_t number = next_.fetch_add(1);
    if (number >= kMostSites) {
        throw std::length_error{"more sites than a table can hold"};
    }
    static_cast<void>(shard.names.add(hash, name, number));
    return number;
}

std::vector<std::string_view> SharedSites::namesByNumber() const {
    std::vector<std::string_view> names(next_.load());
    for (const Shard& shard : shards_) {
        const std::lock_guard lock{shard.mutex};
        shard.names.visit(
            [&](std::string_view name, std::uint32_t number) { names[number] = name; });
    }
    return names;
}

void SiteCache::startRun(std::vector<RunSite>& sites) {
    // A cached site's `run` is older: it is not in this run's sites yet.
    if (++run_ == 0) {
        names_.visitValues([](Cached& cached) { cached.run = 0; });
        run_ = 1;
    }
    sites_ = &sites;
}

std::uint32_t SiteCache::inRun(Slot& slot) {
    Cached& cached = slot.value;
    if (cached.run != run_) {
        cached.run = run_;
        cached.siteInRun = static_cast<std::uint32_t>(sites_->size());
        sites_->push_back({cached.number, 0});
    }
    if (++(*sites_)[cached.siteInRun].rows == 0) {
        throw std::length_error{"more rows than a table can hold"};
    }
    last_ = &slot;
    return cached.siteInRun;
}

std::uint32_t SiteCache::countRow(std::string_view name, std::uint64_t hash, SharedSites& shared) {
    if (last_ != nullptr && names_.holds(*last_, name)) {
        return inRun(*last_);
    }
    Slot* slot = names_.find(hash, name);
    if (slot == nullptr) {
        const std::uint32_t number = shared.find(hash, name);
        slot = &names_.add(hash, name, {number, 0, 0});
    }
    return inRun(*slot);
}

}  // namespace kelpwise
