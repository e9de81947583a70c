// Runs a fuzz target's entry point once on each file of the folders it is given, as libFuzzer
// would on its seed corpus, but in an ordinary build: every seed and every kept finding stays
// a regression test that the default build and the sanitizer builds run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "fuzz_input.h"

int main(int argc, char** argv) {
    std::size_t seeds = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator{argv[i]}) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        for (const std::filesystem::path& file : files) {
            const std::optional<std::string> bytes = kelpwise::readWholeFile(file.string());
            if (!bytes) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                return 1;
            }
            static_cast<void>(LLVMFuzzerTestOneInput(
                reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
            ++seeds;
        }
    }
    std::printf("%zu seeds read\n", seeds);
    // No seed at all is a mistake in the test's folders, not a pass.
    return seeds > 0 ? 0 : 1;
}
