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

}  // namespace kelpwise::fuzzing
