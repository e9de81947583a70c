#pragma once

#include <string>

#include "common/messages.h"

namespace kelpwise {

// Drops every message: for benchmarks and fuzzing, where nobody reads them.
class SilentMessages final : public Messages {
private:
    void present(const std::string&, const std::string&, MessageKind) override {}
};

}  // namespace kelpwise
