/*
 * Hashes site names and numbers each new one while other threads look names up without a lock. A
 * find that misses comes to add, which looks again under the shard's lock, takes the next number
 * from a counter shared by the shards and fills an empty slot. Readers rely on two release stores,
 * of a slot's tag and of the pointer to a shard's slots, each made after what it leads to is
 * written. The list by number is gathered from the slots each shard has published last.
 */
#include "table/site_names.h"

#include <algorithm>
#include <stdexcept>

namespace kelpwise {

std::uint64_t siteNameHash(std::string_view name) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15;
    const char* const p = name.data();
    const std::size_t size = name.size();
    std::uint64_t hash = size * kOdd;
    const auto take = [&](std::uint64_t word) {
        hash = (hash ^ word) * kOdd;
        hash ^= hash >> 32;
    };
    const auto wordAt = [&](std::size_t at, auto word) {
        std::memcpy(&word, p + at, sizeof word);
        return std::uint64_t{word};
    };
    // Eight bytes at a time, the last word ending with the name (it may overlap the one
    // before); a shorter name in words that may overlap, or three of its bytes.
    if (size >= 8) {
        // Stops short of the last word, which is taken after the loop: 17 bytes give words at 0, 8
        // and 9, and 16 give 0 and 8.
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            take(wordAt(at, std::uint64_t{}));
        }
        take(wordAt(size - 8, std::uint64_t{}));
    } else if (size >= 4) {
        take(wordAt(0, std::uint32_t{}) << 32 | wordAt(size - 4, std::uint32_t{}));
    } else if (size > 0) {
        take(wordAt(0, std::uint8_t{}) << 16 | wordAt(size / 2, std::uint8_t{}) << 8 |
             wordAt(size - 1, std::uint8_t{}));
    }
    // The top half chooses shards and slots: every byte must reach it.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9;
    return hash ^ (hash >> 32);
}

const SharedSites::Slot& SharedSites::add(std::uint64_t hash, std::string_view name) {
    const std::uint32_t tag = tagOf(hash);
    Shard& shard = shards_[hash >> 58];
    const std::lock_guard lock{shard.mutex};
    // Searches the newest slots, since the caller may have looked through a set replaced before
    // the lock was taken.
    if (const Slot* found = lookUp(shard.tables.back(), tag, name)) {
        return *found;  // added by another thread meanwhile
    }
    if (name.size() > UINT32_MAX) {
        throw std::length_error{"a site name too long to keep"};
    }
    const std::uint32_t number = next_.fetch_add(1);
    if (number >= kMostSites) {
        throw std::length_error{"more sites than a table can hold"};
    }
    const auto emptySlot = [](std::vector<Slot>& slots, std::uint32_t tagged) -> Slot& {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = tagged & mask;
        while (slots[i].tag.load(std::memory_order_relaxed) != 0) {
            i = (i + 1) & mask;
        }
        return slots[i];
    };
    // With 16 slots the 13th name makes 52 > 48 and doubles them. Some slot thus stays empty,
    // which ends every probe, and the size stays a power of two, as the masks need.
    if ((++shard.used) * 4 > shard.tables.back().size() * 3) {
        const std::vector<Slot>& old = shard.tables.back();
        std::vector<Slot>& larger = shard.tables.emplace_back(2 * old.size());
        // Copies and leaves the old set as it is, for threads still reading it. Relaxed order is
        // enough while the larger one is unpublished.
        for (const Slot& slot : old) {
            const std::uint32_t seen = slot.tag.load(std::memory_order_relaxed);
            if (seen != 0) {
                Slot& into = emptySlot(larger, seen);
                into.number = slot.number;
                into.size = slot.size;
                into.bytes = slot.bytes;
                into.tag.store(seen, std::memory_order_relaxed);
            }
        }
        shard.slots.store(&larger, std::memory_order_release);
    }
    Slot& slot = emptySlot(shard.tables.back(), tag);
    slot.number = number;
    slot.size = static_cast<std::uint32_t>(name.size());
    if (name.size() <= slot.bytes.size()) {
        std::copy(name.begin(), name.end(), slot.bytes.begin());
    } else {
        // Adding at a deque's end leaves its strings in place, so this pointer stays good, also
        // when copied into a larger set.
        const char* const kept = shard.longNames.emplace_back(name).data();
        std::memcpy(slot.bytes.data(), &kept, sizeof kept);
    }
    slot.tag.store(tag, std::memory_order_release);  // now the slot may be read
    return slot;
}

std::vector<std::string_view> SharedSites::namesByNumber() const {
    std::vector<std::string_view> names(next_.load());
    for (const Shard& shard : shards_) {
        for (const Slot& slot : *shard.slots.load(std::memory_order_acquire)) {
            // A name added after the count was read may have a number past the end, and is left
            // out.
            if (slot.tag.load(std::memory_order_acquire) != 0 && slot.number < names.size()) {
                names[slot.number] = nameIn(slot);
            }
        }
    }
    return names;
}

}  // namespace kelpwise
