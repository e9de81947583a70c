#pragma once

namespace kelpwise {

enum class Environment { Freshwater, Marine };

}  // namespace kelpwise
