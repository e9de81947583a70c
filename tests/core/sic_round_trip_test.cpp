/*
 * Writes random checklists to report files, reads each one back into a new record and requires it
 * to equal what was written. Both environments take the same path, writeSicReport and then
 * readSicReport on the file named in the written record, with asRead turning that record into the
 * one to expect. One RecordingMessages per test gathers what its rounds report, and has to stay
 * empty.
 */
#include <gtest/gtest.h>

#include "common/recording_messages.h"
#include "random_checklists.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

using SicRoundTrip = testing::TempFolderTest;

// What a read restores of a written record: everything, with the file names at their
// import values and a snapshot of the marks read.
template <typename Checklist>
Checklist asRead(Checklist written, const Checklist& fresh) {
    // The record came in by value, so these changes leave the caller's own as it was, for the text
    // printed when a comparison fails.
    written.sicInputFileName = fresh.sicInputFileName;
    written.sicOutputFileName = fresh.sicOutputFileName;
    written.impacts.takeEffectSnapshot();
    return written;
}

TEST_F(SicRoundTrip, RandomFreshwaterRecordsReadBackUnchanged) {
    RecordingMessages messages;
    testing::RandomChecklists random{11};
    for (int i = 0; i < 200; ++i) {
        const FreshwaterChecklist written = random.freshwater();
        ASSERT_TRUE(writeSicReport(written, messages));
        FreshwaterChecklist read;
        // Copied before the read: a report without this answer would leave the new record's own
        // value in place, and the two could differ.
        read.further.additionalRisk =
            written.further.additionalRisk;  // an unanswered one is not written
        ASSERT_TRUE(
            readSicReport(read, written.sicOutputFileName, SicSource::ReportFile, messages));
        // The expected file names come from a record reset for import; the marine test takes them
        // from a default-constructed one.
        FreshwaterChecklist reset;
        reset.resetForImport();
        ASSERT_EQ(read, asRead(written, reset)) << "record " << i << ":\n"
                                                << sicReportText(written);
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(SicRoundTrip, RandomMarineRecordsReadBackUnchanged) {
    RecordingMessages messages;
    testing::RandomChecklists random{23};
    for (int i = 0; i < 200; ++i) {
        const MarineChecklist written = random.marine();
        ASSERT_TRUE(writeSicReport(written, messages));
        MarineChecklist read;
        read.further.additionalRisk = written.further.additionalRisk;
        ASSERT_TRUE(
            readSicReport(read, written.sicOutputFileName, SicSource::ReportFile, messages));
        ASSERT_EQ(read, asRead(written, MarineChecklist{})) << "record " << i << ":\n"
                                                            << sicReportText(written);
    }
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace kelpwise
