#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/text_file.h"

namespace kelpwise::testing {

// A fresh folder made the current folder for one test, as the program resolves every bare
// file name against the current folder.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelpwise-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    static void writeFile(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    static std::string readFile(const std::string& name) {
        return readWholeFile(name).value_or("<missing>");
    }
    // Text with '\n' line ends, as a file holds it with CR LF.
    static std::string crlf(const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c == '\n') {
                out += '\r';
            }
            out += c;
        }
        return out;
    }
    static std::filesystem::path dataFile(const std::string& name) {
        return std::filesystem::path{KELPWISE_TEST_DATA} / name;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

}  // namespace kelpwise::testing
