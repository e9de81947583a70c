#include "table/site_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kelpwise {
namespace {

// Names of every length up to 40 bytes, short ones held in their slot and long ones kept apart,
// among them names that differ in one byte only, that begin or end another, and that hold
// NUL bytes: more than enough to make the slots grow several times.
std::vector<std::string> someNames() {
    std::set<std::string> names;
    std::mt19937 random{31};
    const std::string alphabet{"ab \0\xe9,", 6};
    for (std::size_t size = 0; size <= 40; ++size) {
        for (int i = 0; i < 200; ++i) {
            std::string name;
            for (std::size_t at = 0; at < size; ++at) {
                name += alphabet[random() % alphabet.size()];
            }
            names.insert(name);
        }
        const std::string base(size, 'x');
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = base;
            other[at] = 'y';
            names.insert(other);
        }
        names.insert(base);
    }
    for (int i = 0; i < 3000; ++i) {
        names.insert("Beach " + std::to_string(i));
    }
    return {names.begin(), names.end()};
}

// One number each, 0 to one fewer than the names, the same each time a name is found, and
// the name back by its number; `hashOf` gives the hash every lookup is made with.
template <typename Hash>
void numbersEachNameOnce(const std::vector<std::string>& names, Hash hashOf) {
    SharedSites sites;
    std::vector<std::uint32_t> numbers;
    for (const std::string& name : names) {
        numbers.push_back(sites.find(hashOf(name), name).number);
    }
    ASSERT_EQ(sites.size(), names.size());
    std::vector<std::uint32_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(sorted[i], i);
    }
    const std::vector<std::string_view> byNumber = sites.namesByNumber();
    ASSERT_EQ(byNumber.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const SharedSites::Slot& slot = sites.find(hashOf(names[i]), names[i]);
        EXPECT_EQ(slot.number, numbers[i]);
        EXPECT_TRUE(SharedSites::holds(slot, names[i]));
        EXPECT_EQ(byNumber[numbers[i]], names[i]);
    }
    EXPECT_EQ(sites.size(), names.size());
}

TEST(SharedSites, NumbersEachNameOnceAndGivesItBack) {
    numbersEachNameOnce(someNames(), siteNameHash);
}

// Names whose hashes are all one are told apart by their bytes (a few thousand of them, as
// each is looked for past all those before it).
TEST(SharedSites, NamesOfOneHashAreToldApart) {
    std::vector<std::string> names = someNames();
    std::shuffle(names.begin(), names.end(), std::mt19937{5});
    names.resize(2000);
    numbersEachNameOnce(names, [](const std::string& /*name*/) { return std::uint64_t{42} << 32; });
}

TEST(SiteNameHash, EveryByteReachesTheTopHalf) {
    const std::vector<std::string> names = someNames();
    std::set<std::uint32_t> tops;
    for (const std::string& name : names) {
        tops.insert(static_cast<std::uint32_t>(siteNameHash(name) >> 32));
    }
    // A few equal top halves may happen by chance among thousands; not whole families of names.
    EXPECT_GE(tops.size() + 5, names.size());
}

// Threads that find the same names at once, in orders of their own, some of them new to all,
// agree on each name's number, and a worker's cache agrees with them.
TEST(SharedSites, ThreadsLookingAtOnceAgree) {
    const std::vector<std::string> names = someNames();
    SharedSites sites;
    constexpr std::size_t kThreads = 4;
    std::vector<std::vector<std::uint32_t>> seen(kThreads,
                                                 std::vector<std::uint32_t>(names.size()));
    std::vector<std::thread> threads;
    std::latch start{kThreads};  // all of them at once
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::size_t> order(names.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                order[i] = i;
            }
            std::shuffle(order.begin(), order.end(), std::mt19937{static_cast<unsigned>(t)});
            SiteCache cache;
            start.arrive_and_wait();
            for (const std::size_t i : order) {
                sites.prefetch(siteNameHash(names[i]));
                seen[t][i] = cache.numberOf(names[i], siteNameHash(names[i]), sites);
                // A row of the same site next.
                EXPECT_EQ(cache.numberOf(names[i], siteNameHash(names[i]), sites), seen[t][i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(sites.size(), names.size());
    for (std::size_t t = 1; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], seen[0]);
    }
    std::vector<std::uint32_t> sorted = seen[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
}  // namespace kelpwise
