#include "table/site_names.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace kelpwise {

std::uint64_t siteNameHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

const SharedSites::Slot& SharedSites::add(std::uint64_t hash, std::string_view name) {
    const std::uint32_t tag = tagOf(hash);
    Shard& shard = shards_[hash >> 58];
    const std::lock_guard lock{shard.mutex};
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
    if ((++shard.used) * 4 > shard.tables.back().size() * 3) {
        const std::vector<Slot>& old = shard.tables.back();
        std::vector<Slot>& larger = shard.tables.emplace_back(2 * old.size());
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
            if (slot.tag.load(std::memory_order_acquire) != 0 && slot.number < names.size()) {
                names[slot.number] = nameIn(slot);
            }
        }
    }
    return names;
}

}  // namespace kelpwise
