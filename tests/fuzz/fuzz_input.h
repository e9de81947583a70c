#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "common/silent_messages.h"

namespace kelpwise::fuzzing {

// The readers take file names, so each input goes through a real file, as a user's would.
inline std::string writeInput(const std::uint8_t* data, std::size_t size, const char* extension) {
    const std::string name = "/tmp/kelpwise-fuzz-" + std::to_string(getpid()) + extension;
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return name;
}

// One SIC report reader: read, write back, count and calculate on whatever it restored.
template <typename Checklist>
int fuzzSicReport(const std::uint8_t* data, std::size_t size, const char* extension) {
    SilentMessages messages;
    Checklist checklist;
    const std::string name = writeInput(data, size, extension);
    readSicReport(checklist, name, false, messages);
    (void)sicReportText(checklist);
    checklist.refreshSicResults();
    checklist.selectPrimaryImpact(0);
    (void)sicReportText(checklist);
    return 0;
}

}  // namespace kelpwise::fuzzing
