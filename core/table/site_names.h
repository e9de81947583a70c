#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kelpwise {

// A hash of a site's name, every byte of it reaching the top half.
[[nodiscard]] std::uint64_t siteNameHash(std::string_view name);

// The sites of a table numbered by the workers that read its chunks: each name gets one
// number, in no particular order (the merge numbers them again by first appearance). A name that
// is there already is found with no lock and nothing written, however many threads look at once.
// Adding one takes the lock of its shard: the workers begin at once, each with names new to all,
// and under one lock for all they waited on each other.
class SharedSites {
public:
    static constexpr std::uint32_t kMostSites = std::uint32_t{1} << 30;

    // A name with its number, in slots found by open addressing. A name of up to 20 bytes is
    // held in its slot, so that finding one seldom touches more memory than its slot.
    struct alignas(32) Slot {
        std::atomic<std::uint32_t> tag = 0;  // the hash's top half, never 0; 0: empty
        std::uint32_t number = 0;
        std::uint32_t size = 0;
        std::array<char, 20> bytes{};  // the name, or where a longer one lies
    };

    // Asks for the memory of the slot a name of this hash would be in, for a find to come: a
    // table of thousands of sites is larger than a processor's own cache.
    void prefetch(std::uint64_t hash) const {
        const std::vector<Slot>& slots = *shardOf(hash).slots.load(std::memory_order_acquire);
        __builtin_prefetch(&slots[tagOf(hash) & (slots.size() - 1)]);
    }
    // The name's slot, valid as long as the sites. Throws std::length_error beyond kMostSites
    // names.
    [[nodiscard]] const Slot& find(std::uint64_t hash, std::string_view name) {
        const Slot* const found =
            lookUp(*shardOf(hash).slots.load(std::memory_order_acquire), tagOf(hash), name);
        return found != nullptr ? *found : add(hash, name);  // inlined: nearly every row's
    }
    [[nodiscard]] static bool holds(const Slot& slot, std::string_view name) {
        if (slot.size != name.size()) {
            return false;
        }
        return slot.size <= slot.bytes.size() ? sameShort(slot.bytes.data(), name.data(), slot.size)
                                              : nameIn(slot) == name;
    }

    // How many names there are (once the threads adding them are done, or a lower bound).
    [[nodiscard]] std::size_t size() const { return next_.load(); }

    // Every name by its number; valid as long as the sites.
    [[nodiscard]] std::vector<std::string_view> namesByNumber() const;

private:
    struct alignas(64) Shard {
        Shard() { slots.store(&tables.emplace_back(16)); }
        // The slots being read, filled before any thread sees them. A larger set replaces them
        // as the names grow; every set stays while the sites do, for the threads still reading
        // one.
        std::atomic<const std::vector<Slot>*> slots;
        // What adding a name writes, on a line of its own: the line above is only read, once
        // the shard has the table's names, and stays in every processor's cache.
        alignas(64) std::mutex mutex;
        std::deque<std::vector<Slot>> tables;
        std::deque<std::string> longNames;
        std::size_t used = 0;
    };
    const Shard& shardOf(std::uint64_t hash) const { return shards_[hash >> 58]; }

    static std::uint32_t tagOf(std::uint64_t hash) {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        return tag != 0 ? tag : 1;
    }
    // Whether the `size` (at most 20) bytes at `a` and at `b` are the same: in words that may
    // overlap, with no call (a call to memcmp on every row made a large table's reading up to a
    // tenth slower).
    static bool sameShort(const char* a, const char* b, std::size_t size) {
        const auto same = [&](std::size_t at, auto word) {
            decltype(word) x{};
            decltype(word) y{};
            std::memcpy(&x, a + at, sizeof x);
            std::memcpy(&y, b + at, sizeof y);
            return x == y;
        };
        if (size >= 8) {
            return same(0, std::uint64_t{}) && same(size - 8, std::uint64_t{}) &&
                   (size <= 16 || same(8, std::uint64_t{}));
        }
        if (size >= 4) {
            return same(0, std::uint32_t{}) && same(size - 4, std::uint32_t{});
        }
        return size == 0 ||
               (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
    }
    static std::string_view nameIn(const Slot& slot) {
        if (slot.size <= slot.bytes.size()) {
            return {slot.bytes.data(), slot.size};
        }
        const char* name = nullptr;
        std::memcpy(&name, slot.bytes.data(), sizeof name);
        return {name, slot.size};
    }
    // The slot of `name` among `slots`; nothing when it is not there (yet).
    [[nodiscard]] static const Slot* lookUp(const std::vector<Slot>& slots, std::uint32_t tag,
                                            std::string_view name) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            // A slot's name and number are written before its tag is.
            const std::uint32_t seen = slots[i].tag.load(std::memory_order_acquire);
            if (seen == 0) {
                return nullptr;
            }
            if (seen == tag && holds(slots[i], name)) {
                return &slots[i];
            }
        }
    }
    // Adds `name` under its shard's lock, unless another thread has meanwhile.
    [[nodiscard]] const Slot& add(std::uint64_t hash, std::string_view name);

    std::array<Shard, 64> shards_;  // by the hash's top 6 bits
    std::atomic<std::uint32_t> next_ = 0;
};

// What one worker keeps to find the sites of the rows it reads.
class SiteCache {
public:
    // The number in `shared` of the site `name` (of hash `hash`).
    std::uint32_t numberOf(std::string_view name, std::uint64_t hash, SharedSites& shared) {
        if (last_ == nullptr || !SharedSites::holds(*last_, name)) {
            last_ = &shared.find(hash, name);
        }
        return last_->number;
    }

private:
    const SharedSites::Slot* last_ = nullptr;  // rows of one site often follow each other
};

}  // namespace kelpwise
