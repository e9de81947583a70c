// A program of its own: it replaces the global allocation functions so that a test can make
// one allocation, or every large one, fail while a file is imported.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "assessment/assessment_app.h"
#include "common/recording_messages.h"
#include "temp_folder.h"

namespace {

// Allocations left before one fails; negative: none fails.
std::atomic<std::int64_t> allocationsLeft{-1};
// Every allocation of at least this many bytes fails.
std::atomic<std::size_t> failingSize{std::numeric_limits<std::size_t>::max()};

void* allocate(std::size_t size) {
    if (size >= failingSize.load(std::memory_order_relaxed)) {
        throw std::bad_alloc{};
    }
    if (allocationsLeft.load(std::memory_order_relaxed) >= 0 && allocationsLeft.fetch_sub(1) == 0) {
        throw std::bad_alloc{};
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc{};
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace kelpwise {
namespace {

std::string dataLines(int year, int lines, int count) {
    std::string data;
    for (int i = 0; i < lines; ++i) {
        data += std::to_string(year) + "," + std::to_string(1 + i % 12) + "," +
                std::to_string(1 + i % 28) + "," + std::to_string(count + i % 50) + ",A,S\r\n";
    }
    return data;
}

class AllocationFailure : public testing::TempFolderTest {
protected:
    RecordingMessages messages;
    AssessmentApp app;
    SiteAssessment& site = app.freshwaterAssessment;

    void SetUp() override {
        TempFolderTest::SetUp();
        writeFile("first.csv", "First Beach\r\n" + dataLines(2001, 30, 10));
    }

    // Imports `name` with the failure armed; whether an allocation failed.
    bool importFailing(const std::string& name, std::int64_t after, std::size_t size) {
        site.mac.dataFileName = name;
        failingSize = size;
        allocationsLeft = after;
        imported = site.importMacData(MacSource::DataFile, messages);
        const bool failed = allocationsLeft < 0 || size != std::numeric_limits<std::size_t>::max();
        allocationsLeft = -1;
        failingSize = std::numeric_limits<std::size_t>::max();
        return failed;
    }

    // A failed import left the first file's data set, name and answers as they were.
    void expectFirstSetKept(const std::string& name) {
        EXPECT_EQ(imported, 0);
        EXPECT_EQ(messages.entries,
                  (std::vector<RecordedMessage>{
                      {"Not enough memory to import MAC data file " + name, "Error"}}));
        EXPECT_EQ(site.mac.siteName, "First Beach");
        EXPECT_EQ(site.checklistSiteLocation(), "First Beach");
        ASSERT_EQ(site.mac.samples.size(), 30U);
        EXPECT_EQ(site.mac.samples[0].year, 2001);
    }

    void importFirst() {
        site.mac.dataFileName = "first.csv";
        ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
        ASSERT_EQ(site.mac.grade, MacGrade::A);
        messages.entries.clear();
    }

    int imported = -1;
};

TEST_F(AllocationFailure, AnyAllocationOfAnImportCanFailAndTheProgramGoesOn) {
    // A small file, read on this thread alone: each allocation of the import fails in turn.
    writeFile("second.csv",
              "Second Beach,,\r\n" + std::string{"year,month,day\r\n"} + dataLines(2003, 40, 900));
    int failures = 0;
    for (std::int64_t after = 0;; ++after) {
        SCOPED_TRACE("allocation " + std::to_string(after) + " fails");
        importFirst();
        if (!importFailing("second.csv", after, std::numeric_limits<std::size_t>::max())) {
            EXPECT_EQ(imported, 1);  // every allocation came through
            EXPECT_EQ(site.mac.siteName, "Second Beach");
            EXPECT_EQ(site.mac.grade, MacGrade::D);
            break;
        }
        ++failures;
        expectFirstSetKept("second.csv");
    }
    EXPECT_GT(failures, 5);
}

TEST_F(AllocationFailure, AFailureOnAnyThreadOfALargeImportIsThatFilesFailure) {
    // Read in many runs on several threads: the failing allocation can be on any of them.
    writeFile("large.csv", "Large Beach\r\n" + dataLines(2003, 150000, 900));
    // Every large block refused: the reader's buffer, the room for the samples, a run's copy.
    for (const std::size_t size :
         {std::size_t{1} << 16, std::size_t{1} << 20, std::size_t{1} << 22}) {
        SCOPED_TRACE("blocks of " + std::to_string(size) + " bytes fail");
        importFirst();
        ASSERT_TRUE(importFailing("large.csv", -1, size));
        expectFirstSetKept("large.csv");
    }
    // How many allocations the import makes depends on how many runs are out at once: each
    // allocation in turn, a few apart, fails until the import gets through.
    int failures = 0;
    for (std::int64_t after = 0;; after += after < 8 ? 1 : 11) {
        SCOPED_TRACE("allocation " + std::to_string(after) + " fails");
        importFirst();
        if (!importFailing("large.csv", after, std::numeric_limits<std::size_t>::max())) {
            EXPECT_EQ(imported, 1);  // every allocation came through
            EXPECT_EQ(site.mac.samples.size(), 150000U);
            break;
        }
        ++failures;
        expectFirstSetKept("large.csv");
    }
    EXPECT_GT(failures, 15);
    // Nothing of the failures stays behind.
    importFirst();
    site.mac.dataFileName = "large.csv";
    EXPECT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
    EXPECT_EQ(site.mac.samples.size(), 150000U);
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace kelpwise
