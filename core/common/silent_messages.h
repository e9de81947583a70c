#pragma once

#include <string>

#include "common/messages.h"

namespace kelpwise {

// Drops every message: for benchmarks and fuzzing, where nobody reads them.
class SilentMessages final : public Messages {
public:
    void show(const std::string&, const std::string&) override {}
};

}  // namespace kelpwise
