#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelpwise {

// A hash of a site's name: eight bytes at a time, so that a row's lookup costs a few
// multiplications.
[[nodiscard]] std::uint64_t siteNameHash(std::string_view name);

// Names and a value for each, found by their hash: open addressing over slots that hold a
// short name's bytes and its value, so that finding a name seldom touches more memory than
// one slot (a table of thousands of names is larger than a processor's own cache). Longer
// names lie one after the other in one string.
template <class Value>
class NameTable {
public:
    struct alignas(32) Slot {
        std::uint32_t tag = 0;  // the hash's top half
        Value value{};
        std::uint8_t size = kEmpty;    // a short name's size, or kLong
        std::array<char, 15> bytes{};  // a short name, or where a long one lies and its size
    };

    // A table of `slots` slots to begin with, a power of two.
    explicit NameTable(std::size_t slots = 16) : slots_(slots) {}

    // The slot of `name`, or nullptr. Valid until the next add.
    [[nodiscard]] Slot* find(std::uint64_t hash, std::string_view name) {
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t i = tag & mask(); slots_[i].size != kEmpty; i = (i + 1) & mask()) {
            if (slots_[i].tag == tag && holds(slots_[i], name)) {
                return &slots_[i];
            }
        }
        return nullptr;
    }

    void prefetch(std::uint64_t hash) const {
        __builtin_prefetch(slots_.data() + (tagOf(hash) & mask()));
    }

    // Adds `name`, which is not in the table yet; its slot, valid until the next add.
    Slot& add(std::uint64_t hash, std::string_view name, const Value& value) {
        if ((used_ + 1) * 4 > slots_.size() * 3) {
            grow();
        }
        Slot slot{tagOf(hash), value, static_cast<std::uint8_t>(name.size()), {}};
        if (name.size() <= slot.bytes.size()) {
            std::copy(name.begin(), name.end(), slot.bytes.begin());
        } else {
            if (name.size() > UINT32_MAX) {
                throw std::length_error{"a site name too long to keep"};
            }
            const std::uint64_t start = long_.size();
            const auto size = static_cast<std::uint32_t>(name.size());
            long_ += name;
            slot.size = kLong;
            std::memcpy(slot.bytes.data(), &start, sizeof start);
            std::memcpy(slot.bytes.data() + sizeof start, &size, sizeof size);
        }
        ++used_;
        return place(slot);
    }

    // Whether `slot` holds `name`.
    [[nodiscard]] bool holds(const Slot& slot, std::string_view name) const {
        if (slot.size != kLong) {
            return slot.size == name.size() && sameShort(slot.bytes.data(), name.data(), slot.size);
        }
        return nameIn(slot) == name;
    }

    // Every name and its value, in no particular order; the names are valid as long as the
    // table.
    template <class Visit>
    void visit(Visit&& visit) const {
        for (const Slot& slot : slots_) {
            if (slot.size != kEmpty) {
                visit(nameIn(slot), slot.value);
            }
        }
    }

    // Every value, to change.
    template <class Visit>
    void visitValues(Visit&& visit) {
        for (Slot& slot : slots_) {
            if (slot.size != kEmpty) {
                visit(slot.value);
            }
        }
    }

private:
    static constexpr std::uint8_t kEmpty = 0xFF;
    static constexpr std::uint8_t kLong = 0xFE;

    static std::uint32_t tagOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32);
    }
    [[nodiscard]] std::size_t mask() const { return slots_.size() - 1; }

    // Whether the `size` (at most 15) bytes at `a` and at `b` are the same: in two words that
    // may overlap, with no call.
    static bool sameShort(const char* a, const char* b, std::size_t size) {
        const auto same = [&](std::size_t at, auto word) {
            decltype(word) x{};
            decltype(word) y{};
            std::memcpy(&x, a + at, sizeof x);
            std::memcpy(&y, b + at, sizeof y);
            return x == y;
        };
        if (size >= 8) {
            return same(0, std::uint64_t{}) && same(size - 8, std::uint64_t{});
        }
        if (size >= 4) {
            return same(0, std::uint32_t{}) && same(size - 4, std::uint32_t{});
        }
        return size == 0 ||
               (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
    }

    [[nodiscard]] std::string_view nameIn(const Slot& slot) const {
        if (slot.size != kLong) {
            return {slot.bytes.data(), slot.size};
        }
        std::uint64_t start = 0;
        std::uint32_t size = 0;
        std::memcpy(&start, slot.bytes.data(), sizeof start);
        std::memcpy(&size, slot.bytes.data() + sizeof start, sizeof size);
        return std::string_view{long_}.substr(static_cast<std::size_t>(start), size);
    }

    Slot& place(const Slot& slot) {
        std::size_t i = slot.tag & mask();
        while (slots_[i].size != kEmpty) {
            i = (i + 1) & mask();
        }
        slots_[i] = slot;
        return slots_[i];
    }
    void grow() {
        const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
        for (const Slot& slot : old) {
            if (slot.size != kEmpty) {
                place(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::string long_;  // the long names
};

// The sites of a table numbered by the threads that read its runs: each name gets one number,
// in no particular order (the merge numbers them again by first appearance). A name that is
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
    void prefetch(std::uint64_t hash) const;
    // The name's slot, valid as long as the sites. Throws std::length_error beyond kMostSites
    // names.
    [[nodiscard]] const Slot& find(std::uint64_t hash, std::string_view name);
    // Whether `slot` holds `name`.
    [[nodiscard]] static bool holds(const Slot& slot, std::string_view name);

    // Every name by its number; valid as long as the sites.
    [[nodiscard]] std::vector<std::string_view> namesByNumber() const;

private:
    struct Table {
        explicit Table(std::size_t size) : slots(size) {}
        std::vector<Slot> slots;
        std::size_t used = 0;
    };
    // Many locks, so that threads seldom wait for each other on the names they add; a line of
    // memory each, so that threads at two do not contend for one line.
    struct alignas(64) Shard {
        std::atomic<const Table*> table = nullptr;
        mutable std::mutex mutex;
        // Every table the shard has had: one being read is never freed while the sites are.
        std::vector<std::unique_ptr<Table>> tables;
        std::vector<std::unique_ptr<char[]>> longNames;
    };
    static constexpr int kShardBits = 10;
    static constexpr std::size_t kShards = std::size_t{1} << kShardBits;

    static std::uint32_t tagOf(std::uint64_t hash);
    [[nodiscard]] const Shard& shardOf(std::uint64_t hash) const;
    [[nodiscard]] static const Slot* lookUp(const Table* table, std::uint32_t tag,
                                            std::string_view name);
    static std::string_view nameIn(const Slot& slot);
    static Slot& place(Table& table, std::uint32_t tag);

    std::array<Shard, kShards> shards_;
    std::atomic<std::uint32_t> next_ = 0;
};

// One distinct site of a run, in the order the run first has it.
struct RunSite {
    std::uint32_t number = 0;  // in SharedSites
    std::uint32_t rows = 0;    // in the run
};

// What one thread has found of SharedSites so far: most rows find their site here, with no
// lock and in memory of the thread's own. It numbers the sites of the run being checked too.
class SiteCache {
public:
    // Starts the sites of another run: `sites` gets each distinct site its rows name.
    void startRun(std::vector<RunSite>& sites);
    // Asks for the memory where the site of this hash would be, for a countRow to come: a
    // table of thousands of sites is larger than a processor's own cache, and its rows are
    // read meanwhile.
    void prefetch(std::uint64_t hash) const { names_.prefetch(hash); }
    // The index in the run's sites of the site `name` (of hash `hash`), its row counted.
    // Throws std::length_error when that makes more rows than a table holds.
    std::uint32_t countRow(std::string_view name, std::uint64_t hash, SharedSites& shared);

private:
    struct Cached {
        std::uint32_t number = 0;     // in SharedSites
        std::uint32_t run = 0;        // the run it was last seen in
        std::uint32_t siteInRun = 0;  // its index in that run's sites
    };
    using Slot = NameTable<Cached>::Slot;
    std::uint32_t inRun(Slot& slot);

    NameTable<Cached> names_{1024};
    Slot* last_ = nullptr;  // rows of one site often follow each other
    std::uint32_t run_ = 0;
    std::vector<RunSite>* sites_ = nullptr;
};

}  // namespace kelpwise
