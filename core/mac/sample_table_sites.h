#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kelpwise {

// The sites of a table numbered by the threads that read its runs: each name gets one number,
// in no particular order (the merge numbers them again by first appearance).
class SharedSites {
public:
    static constexpr std::uint32_t kMostSites = std::uint32_t{1} << 30;

    // The name's number. Throws std::length_error beyond kMostSites names.
    [[nodiscard]] std::uint32_t find(std::size_t hash, std::string_view name);

    // Every name by its number.
    [[nodiscard]] std::vector<const std::string*> namesByNumber() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // Many locks, so that threads seldom wait for each other on the few names they do not
    // have in their caches.
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> names;
    };
    static constexpr int kShardBits = 6;
    static constexpr std::size_t kShards = std::size_t{1} << kShardBits;
    std::array<Shard, kShards> shards_;
    std::atomic<std::uint32_t> next_ = 0;
};

// What one thread has found of SharedSites so far: most rows find their site here, with no
// lock and in memory of the thread's own. An open-addressing table of hashes, the names it
// holds one after the other.
class SiteCache {
public:
    std::uint32_t find(std::size_t hash, std::string_view name, SharedSites& sites);

private:
    // Small, so that the table stays in the thread's cache: the hash's top bits tell most
    // names apart before their text is compared.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t number = kEmpty;
        std::uint32_t nameStart = 0;
        std::uint32_t nameSize = 0;
    };
    static std::uint32_t tagOf(std::size_t hash) {
        return static_cast<std::uint32_t>(hash >> (sizeof hash * 8 - 32));
    }
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    void grow();

    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::size_t used_ = 0;
    std::string names_;
};

// One SiteCache a thread, for the threads that read one table.
class SiteCaches {
public:
    SiteCache& forThisThread();

private:
    std::mutex mutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<SiteCache>> caches_;
};

}  // namespace kelpwise
