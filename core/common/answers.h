#pragma once

namespace kelpwise {

// The answer of a Yes/No question, or that it has not been answered.
enum class YesNoAnswer { Yes, No, NotAnswered };

// Index into the direction lists: 0 none, then N, NE, E, SE, S, SW, W, NW.
using CompassDirection = int;

}  // namespace kelpwise
