#pragma once

namespace kelpwise {

// The answer of a Yes/No pair of radio buttons: the index of the selected button, Yes first.
using YesNoAnswer = int;
inline constexpr YesNoAnswer kYes = 0;
inline constexpr YesNoAnswer kNo = 1;
inline constexpr YesNoAnswer kNotAnswered = -1;

// Index into the direction lists: 0 none, then N, NE, E, SE, S, SW, W, NW.
using CompassDirection = int;

}  // namespace kelpwise
