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
    const std::lock_guard lock{mutex_};
    if (const Slot* found = lookUp(tables_.back(), tag, name)) {
        return *found;  // added by another thread meanwhile
    }
    const std::uint32_t number = used_.load();
    if (number >= kMostSites) {
        throw std::length_error{"more sites than a table can hold"};
    }
    if (name.size() > UINT32_MAX) {
        throw std::length_error{"a site name too long to keep"};
    }
    const auto emptySlot = [](std::vector<Slot>& slots, std::uint32_t tagged) -> Slot& {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = tagged & mask;
        while (slots[i].tag.load(std::memory_order_relaxed) != 0) {
            i = (i + 1) & mask;
        }
        return slots[i];
    };
    if ((number + 1) * std::size_t{4} > tables_.back().size() * 3) {
        const std::vector<Slot>& old = tables_.back();
        std::vector<Slot>& larger = tables_.emplace_back(2 * old.size());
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
        slots_.store(&larger, std::memory_order_release);
    }
    Slot& slot = emptySlot(tables_.back(), tag);
    slot.number = number;
    slot.size = static_cast<std::uint32_t>(name.size());
    if (name.size() <= slot.bytes.size()) {
        std::copy(name.begin(), name.end(), slot.bytes.begin());
    } else {
        const char* const kept = longNames_.emplace_back(name).data();
        std::memcpy(slot.bytes.data(), &kept, sizeof kept);
    }
    slot.tag.store(tag, std::memory_order_release);  // now the slot may be read
    used_.store(number + 1);
    return slot;
}

std::vector<std::string_view> SharedSites::namesByNumber() const {
    std::vector<std::string_view> names(used_.load());
    for (const Slot& slot : *slots_.load(std::memory_order_acquire)) {
        if (slot.tag.load(std::memory_order_acquire) != 0 && slot.number < names.size()) {
            names[slot.number] = nameIn(slot);
        }
    }
    return names;
}

}  // namespace kelpwise
