/*
 * Checks how a message comes by its kind, Error or Warning, when the caller gives only a text and
 * a caption. One test runs messageKindOf over a table of pairs; the other shows messages to a
 * recorder and compares its two lists, the entries and the kinds, which run in step.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "common/messages.h"
#include "common/recording_messages.h"

namespace kelpwise {
namespace {

struct KindCase {
    std::string_view text;
    std::string_view caption;
    MessageKind kind;
};

// The callers' fixed captions, and the open failures that carry "Error" as their text.
constexpr KindCase kKindCases[] = {
    {"Error opening MAC data file f.csv", "Error", MessageKind::Error},
    {"Error", "Error opening SFRG data export file f.fws", MessageKind::Error},
    {"No MAC data found in file f.csv", "Data input failure", MessageKind::Error},
    {"Invalid entry on dataline 3", "Import Failed - Invalid Entry", MessageKind::Error},
    {"Invalid Date Entered on dataline 3", "Import Failed - Invalid Date Entry",
     MessageKind::Error},
    {"f.csv is the input", "Report not written", MessageKind::Error},
    {"Unable to complete due to insufficient data", "Insufficient Data", MessageKind::Warning},
    {"No SIC assessment data found in file", "End of File", MessageKind::Warning},
    {"Please enter an integer.", "Kelpwise", MessageKind::Warning},
};

TEST(MessageKinds, FollowTheFixedCaptions) {
    for (const KindCase& c : kKindCases) {
        // The caption and text go into the failure output because one loop covers all rows, and
        // the line number alone would not tell which row failed.
        EXPECT_EQ(messageKindOf(c.text, c.caption), c.kind) << c.caption << ": " << c.text;
    }
}

TEST(MessageKinds, AreRecordedBesideTheTexts) {
    RecordingMessages messages;
    // No kind is passed here, so the caption must lead to Warning; the next call states its kind,
    // and that one must be kept.
    messages.show("Unable", "Insufficient Data");
    messages.show("Saved", "Kelpwise", MessageKind::Information);
    EXPECT_EQ(messages.entries, (std::vector<RecordedMessage>{{"Unable", "Insufficient Data"},
                                                              {"Saved", "Kelpwise"}}));
    EXPECT_EQ(messages.kinds,
              (std::vector<MessageKind>{MessageKind::Warning, MessageKind::Information}));
}

}  // namespace
}  // namespace kelpwise
