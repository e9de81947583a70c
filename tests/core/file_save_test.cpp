#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/file_save.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

using SaveFile = testing::TempFolderTest;

TEST_F(SaveFile, ReplacesOrAppendsAndLeavesNoTemporaryFileBehind) {
    writeFile("report.csv", "old\r\n");
    ASSERT_TRUE(saveFile("report.csv", "new\r\n", SaveMode::Replace));
    EXPECT_EQ(readFile("report.csv"), "new\r\n");
    ASSERT_TRUE(saveFile("report.csv", "more\r\n", SaveMode::Append));
    EXPECT_EQ(readFile("report.csv"), "new\r\nmore\r\n");
    ASSERT_TRUE(saveFile("fresh.csv", "x", SaveMode::Append));
    EXPECT_EQ(readFile("fresh.csv"), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{"."},
                            std::filesystem::directory_iterator{}),
              2);
}

TEST_F(SaveFile, AFullDiskIsAFailure) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_FALSE(saveFile("/dev/full", std::string(1 << 16, 'x'), SaveMode::Replace));
    EXPECT_FALSE(saveFile("/dev/full", "x", SaveMode::Append));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(SaveFile, AFailedSaveLeavesTheOldFileAsItWas) {
    // A name so long that nothing can be written beside it.
    const std::string name(250, 'n');
    writeFile(name, "precious\r\n");
    EXPECT_FALSE(saveFile(name, "replacement\r\n", SaveMode::Replace));
    EXPECT_FALSE(saveFile(name, "appended\r\n", SaveMode::Append));
    EXPECT_EQ(readFile(name), "precious\r\n");
    EXPECT_FALSE(saveFile("no-such-folder/report.csv", "x", SaveMode::Replace));
    EXPECT_FALSE(saveFile(".", "x", SaveMode::Replace));
}

}  // namespace
}  // namespace kelpwise
