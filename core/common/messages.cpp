/*
 * Picks a message's kind by comparing its text, then its caption, with fixed strings.
 */
#include "common/messages.h"

#include <array>

namespace kelpwise {

MessageKind messageKindOf(std::string_view text, std::string_view caption) {
    static constexpr std::array<std::string_view, 5> kErrorCaptions{
        "Error", "Data input failure", "Import Failed - Invalid Entry",
        "Import Failed - Invalid Date Entry", "Report not written"};
    if (text == "Error") {
        return MessageKind::Error;  // the open failures: the long text is the caption
    }
    // The match is whole and case-sensitive: the text "Error: No space" under the caption "Save"
    // is a Warning.
    for (const std::string_view error : kErrorCaptions) {
        if (caption == error) {
            return MessageKind::Error;
        }
    }
    return MessageKind::Warning;
}

}  // namespace kelpwise
