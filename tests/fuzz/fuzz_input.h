#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/silent_messages.h"
#include "sic/sic_source.h"

// Each target's entry point, which libFuzzer calls, and tests/fuzz/seed_replay.cpp too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kelpwise::fuzzing {

// A run size taken from the input's bytes, from 1 (a thousandth of a long input, so that it is
// cut into a thousand runs at most) to past the input's end: across inputs the readers are cut
// at every size, not only at the few a target names.
inline std::size_t runBytesOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 1099511628211ULL;
    }
    const std::size_t least = std::max<std::size_t>(1, size / 1024);
    return least + static_cast<std::size_t>(hash % (size + 2));
}

// The readers take file names, so each input goes through a real file, as a user's would: one
// in memory (memfd), named by its /proc/self/fd path. It has no place on disk, so nothing is
// left behind however the run ends, a crash or a sanitizer's stop included.
inline std::string writeInput(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const int kFile = [extension] {
        const int file =
            memfd_create((std::string{"kelpwise-fuzz"} + extension).c_str(), MFD_CLOEXEC);
        if (file < 0) {
            std::abort();  // no input could reach the readers
        }
        return file;
    }();
    if (ftruncate(kFile, 0) != 0) {
        std::abort();
    }
    for (std::size_t written = 0; written < size;) {
        const ssize_t wrote =
            pwrite(kFile, data + written, size - written, static_cast<off_t>(written));
        if (wrote <= 0) {
            std::abort();
        }
        written += static_cast<std::size_t>(wrote);
    }
    return "/proc/self/fd/" + std::to_string(kFile);
}

// One SIC report reader: read, write back, count and calculate on whatever it restored.
template <typename Checklist>
int fuzzSicReport(const std::uint8_t* data, std::size_t size, const char* extension) {
    SilentMessages messages;
    Checklist checklist;
    const std::string name = writeInput(data, size, extension);
    readSicReport(checklist, name, SicSource::ReportFile, messages);
    (void)sicReportText(checklist);
    checklist.impacts.refreshSicResults();
    checklist.impacts.selectPrimaryImpact(0);
    (void)sicReportText(checklist);
    return 0;
}

}  // namespace kelpwise::fuzzing
