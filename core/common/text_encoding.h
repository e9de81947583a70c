#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelpwise {

// Text in files is bytes, exactly as read. Wherever it is shown or must be UTF-8 (dialogs,
// grader output), one rule turns it into text: a valid UTF-8 sequence stays as it is, and
// every other byte is read as Windows-1252, the 8-bit code page of the files officers get
// from Windows programs. Bytes that are already valid UTF-8 come out unchanged.
[[nodiscard]] std::string textFromBytes(std::string_view bytes);

// Whether `bytes` is valid UTF-8 as RFC 3629 has it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
[[nodiscard]] bool isValidUtf8(std::string_view bytes);

// The number of characters (code points) of valid UTF-8 text, for columns of a terminal.
[[nodiscard]] std::size_t characterCount(std::string_view utf8);

// Text with every control character (C0, DEL, C1) shown as a visible escape such as "\x1b",
// so data never drives the terminal it is printed on. A tab stays a tab.
[[nodiscard]] std::string withVisibleControls(std::string_view utf8);

// Valid UTF-8 text cut after `limit` characters, with "…" added where it was cut.
[[nodiscard]] std::string cutToLength(std::string_view utf8, std::size_t limit);

// Bytes from a file quoted in a message: as text (textFromBytes), cut after `limit`
// characters, and every control character in it, a line end too, an escape (withVisibleControls),
// so that data can neither start a line of its own in a message nor drive a terminal. Takes
// time in proportion to `limit`, however long `bytes` is.
[[nodiscard]] std::string quotedInMessage(std::string_view bytes, std::size_t limit);

// The UTF-8 byte-order mark that some programs write at the start of a file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace kelpwise
