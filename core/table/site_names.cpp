#include "table/site_names.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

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

std::string_view SharedSites::nameIn(const Slot& slot) {
    if (slot.size <= slot.bytes.size()) {
        return {slot.bytes.data(), slot.size};
    }
    const char* name = nullptr;
    std::memcpy(&name, slot.bytes.data(), sizeof name);
    return {name, slot.size};
}

const SharedSites::Slot& SharedSites::add(std::uint64_t hash, std::string_view name) {
    const std::uint32_t tag = tagOf(hash);
    Shard& shard = shards_[hash >> (64 - kShardBits)];
    const std::lock_guard lock{shard.mutex};
    if (const Slot* found = lookUp(shard, tag, name)) {
        return *found;  // added by another thread meanwhile
    }
    std::uint32_t sizeBits = shard.sizeBits.load(std::memory_order_relaxed);
    const auto place = [](Slot* slots, std::uint32_t bits, std::uint32_t tagged) -> Slot& {
        const std::size_t mask = (std::size_t{1} << bits) - 1;
        std::size_t i = tagged & mask;
        while (slots[i].tag.load(std::memory_order_relaxed) != 0) {
            i = (i + 1) & mask;
        }
        return slots[i];
    };
    if (shard.tables.empty() || (shard.used + 1) * 4 > (std::size_t{3} << sizeBits)) {
        // Larger slots, filled before any thread sees them; the old ones stay for those
        // reading them.
        const std::uint32_t bits = shard.tables.empty() ? 4 : sizeBits + 1;
        auto larger = std::make_unique<Slot[]>(std::size_t{1} << bits);
        if (!shard.tables.empty()) {
            const Slot* const old = shard.tables.back().get();
            for (std::size_t i = 0; i < (std::size_t{1} << sizeBits); ++i) {
                const std::uint32_t seen = old[i].tag.load(std::memory_order_relaxed);
                if (seen != 0) {
                    Slot& into = place(larger.get(), bits, seen);
                    into.number = old[i].number;
                    into.size = old[i].size;
                    into.bytes = old[i].bytes;
                    into.tag.store(seen, std::memory_order_relaxed);
                }
            }
        }
        shard.slots.store(larger.get(), std::memory_order_release);
        shard.sizeBits.store(bits, std::memory_order_release);
        sizeBits = bits;
        shard.tables.push_back(std::move(larger));
    }
    const std::uint32_t number = next_.fetch_add(1);
    if (number >= kMostSites) {
        throw std::length_error{"more sites than a table can hold"};
    }
    if (name.size() > UINT32_MAX) {
        throw std::length_error{"a site name too long to keep"};
    }
    Slot& slot = place(shard.tables.back().get(), sizeBits, tag);
    ++shard.used;
    slot.number = number;
    slot.size = static_cast<std::uint32_t>(name.size());
    if (name.size() <= slot.bytes.size()) {
        std::copy(name.begin(), name.end(), slot.bytes.begin());
    } else {
        shard.longNames.push_back(std::make_unique_for_overwrite<char[]>(name.size()));
        const char* const kept = shard.longNames.back().get();
        std::copy(name.begin(), name.end(), shard.longNames.back().get());
        std::memcpy(slot.bytes.data(), &kept, sizeof kept);
    }
    slot.tag.store(tag, std::memory_order_release);  // now the slot may be read
    return slot;
}

std::vector<std::string_view> SharedSites::namesByNumber() const {
    std::vector<std::string_view> names(next_.load());
    for (const Shard& shard : shards_) {
        const Slot* const slots = shard.slots.load(std::memory_order_acquire);
        const std::uint32_t sizeBits = shard.sizeBits.load(std::memory_order_acquire);
        for (std::size_t i = 0; slots != nullptr && i < (std::size_t{1} << sizeBits); ++i) {
            if (slots[i].tag.load(std::memory_order_acquire) != 0) {
                names[slots[i].number] = nameIn(slots[i]);
            }
        }
    }
    return names;
}

}  // namespace kelpwise
