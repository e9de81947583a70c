#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace kelpwise {

// A hash of a site's name: eight bytes at a time, so that a row's lookup costs a few
// multiplications.
[[nodiscard]] std::uint64_t siteNameHash(std::string_view name);

// The sites of a table numbered by the workers that read its chunks: each name gets one
// number, in no particular order (the merge numbers them again by first appearance). A name that is
// there already is found with no lock and nothing written, however many threads look at once.
class SharedSites {
public:
    static constexpr std::uint32_t kMostSites = std::uint32_t{1} << 30;

    // A name with its number: open addressing over slots that hold a name of up to 20 bytes,
    // so that finding one seldom touches more memory than its slot.
    struct alignas(32) Slot {
        std::atomic<std::uint32_t> tag = 0;  // the hash's top half, never 0; 0: empty
        std::uint32_t number = 0;
        std::uint32_t size = 0;
        std::array<char, 20> bytes{};  // the name, or where a longer one lies
    };

    // Asks for the memory of the slot a name of this hash would be in, for a find to come: a
    // table of thousands of sites is larger than a processor's own cache.
    // Inlined: it is asked for every row.
    void prefetch(std::uint64_t hash) const {
        const Shard& shard = shards_[hash >> (64 - kShardBits)];
        const std::uint32_t sizeBits = shard.sizeBits.load(std::memory_order_acquire);
        const Slot* const slots = shard.slots.load(std::memory_order_acquire);
        if (slots != nullptr) {
            __builtin_prefetch(slots + (tagOf(hash) & ((std::size_t{1} << sizeBits) - 1)));
        }
    }
    // The name's slot, valid as long as the sites. Throws std::length_error beyond kMostSites
    // names.
    [[nodiscard]] const Slot& find(std::uint64_t hash, std::string_view name) {
        const Slot* const found = lookUp(shards_[hash >> (64 - kShardBits)], tagOf(hash), name);
        return found != nullptr ? *found : add(hash, name);  // inlined: nearly every row's
    }
    // Whether `slot` holds `name`.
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
    // Few shards, so that all of them stay in a processor's own cache, each on lines of its
    // own. A thread that reads a shard takes its size first: with a larger size it is sure to
    // see the larger slots, and with a smaller one it looks at part of them only, and goes on
    // to look again under the lock.
    struct alignas(64) Shard {
        std::atomic<std::uint32_t> sizeBits = 0;
        std::atomic<const Slot*> slots = nullptr;
        // What adding a name writes, on a line of its own: the line above is only read, once
        // the shard has the table's names, and stays in every processor's cache.
        alignas(64) std::mutex mutex;
        std::size_t used = 0;
        // Every set of slots the shard has had: one being read is never freed while the sites
        // are.
        std::vector<std::unique_ptr<Slot[]>> tables;
        std::vector<std::unique_ptr<char[]>> longNames;
    };
    static constexpr int kShardBits = 6;
    static constexpr std::size_t kShards = std::size_t{1} << kShardBits;

    static std::uint32_t tagOf(std::uint64_t hash) {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        return tag != 0 ? tag : 1;
    }
    // Whether the `size` (at most 24) bytes at `a` and at `b` are the same: in words that may
    // overlap, with no call.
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
    // The slot of `name` among those the shard has now; nothing when it is not there (yet).
    [[nodiscard]] static const Slot* lookUp(const Shard& shard, std::uint32_t tag,
                                            std::string_view name) {
        const std::uint32_t sizeBits = shard.sizeBits.load(std::memory_order_acquire);
        const Slot* const slots = shard.slots.load(std::memory_order_acquire);
        if (slots == nullptr) {
            return nullptr;
        }
        const std::size_t mask = (std::size_t{1} << sizeBits) - 1;
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            // A slot's name and number are written before its tag is.
            const std::uint32_t seen = slot.tag.load(std::memory_order_acquire);
            if (seen == 0) {
                return nullptr;
            }
            if (seen == tag && holds(slot, name)) {
                return &slot;
            }
        }
    }
    // Adds `name`, under its shard's lock, unless another thread has meanwhile.
    [[nodiscard]] const Slot& add(std::uint64_t hash, std::string_view name);
    static std::string_view nameIn(const Slot& slot);

    std::array<Shard, kShards> shards_;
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
