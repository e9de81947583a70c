/*
 * Exercises saving a site's assessment to one combined file and importing it again, for freshwater
 * and marine sites. A save writes the SFRG section, then the SIC report, then the MAC report; an
 * import fills the checklist and the MAC data from the last two and holds the saved grade apart
 * until it is taken. The round trips import into a second AssessmentApp, so that nothing can come
 * from memory. The other tests cover files that lack a section, are of another kind or cannot be
 * opened or written, checking the exact messages and that earlier data survives.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/recording_messages.h"
#include "example_records.h"
#include "mac/mac_report.h"
#include "random_checklists.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

// The recorder keeps adding messages for the whole test. A test that loops over files has to clear
// it between passes, while one that never clears it proves that every step so far was silent.
class CombinedFile : public testing::TempFolderTest {
protected:
    RecordingMessages messages;
    AssessmentApp app;

    static std::size_t occurrences(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        // The search resumes one character after each hit, so overlapping hits count too: \"aa\"
        // is found twice in \"aaa\".
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(CombinedFile, BeforeAnyCalculationTheSfrgSectionHasBareLabels) {
    EXPECT_EQ(sfrgSectionText(app.freshwaterAssessment),
              crlf("No site location provided\n"
                   "******** Suitability for Recreation Class ********\n"
                   "Suitability Assessment Results\n"
                   "SFRC Assessment Grade  -  ,\n"
                   "Primary Impact  -  ,19: No SIC grade determined.\n"
                   "Interim Assessment?  -  ,N/A\n"
                   "\n"));
    SiteAssessment& marine = app.marineAssessment;
    marine.setChecklistSiteLocation("South Bay");
    marine.marineChecklist().impacts.setPresent(1, true);
    marine.marineChecklist().impacts.setCausesEffect(1, true);
    // The primary impact is chosen by its row among the refreshed results, not by its number, so
    // the refresh has to come first. Row 0 here is impact 1, the one marked above, and the report
    // prints it as 1.
    marine.marineChecklist().impacts.refreshSicResults();
    marine.marineChecklist().impacts.selectPrimaryImpact(0);
    // The grade and the kind of data set are set directly, without any samples, so the section's
    // text depends on nothing but the values given here.
    marine.mac.grade = MacGrade::B;
    marine.mac.dataSetKind = DataSetKind::Interim;
    ASSERT_TRUE(marine.calculateSfrg());  // Very High with B: a follow-up, saved as such
    EXPECT_EQ(sfrgSectionText(marine),
              crlf("South Bay\n"
                   "******** Suitability for Recreation Grade ********\n"
                   "Suitability Assessment Results\n"
                   "SFRG Assessment Grade  -  ,Followup\n"
                   "Primary Impact  -  ,1: Discharge of untreated human effluent\n"
                   "Interim Assessment?  -  ,Interim Data Set (< 5 years, or < 100 samples used)\n"
                   "\n"));
}

TEST_F(CombinedFile, ASavedAssessmentImportsIntoANewRunUnchanged) {
    // The fixed seed makes each run draw the same checklists, so a failure can be repeated.
    testing::RandomChecklists random{5};
    for (Environment environment : {Environment::Freshwater, Environment::Marine}) {
        SiteAssessment& site = app.assessment(environment);
        site.mac.dataFileName = dataFile("sunnyside-beach-18W.csv").string();
        ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
        if (environment == Environment::Freshwater) {
            // Replaces the whole checklist after the MAC import, including the site location. The
            // restored location is therefore compared with the MAC site name further down, not
            // with the random one.
            site.checklist = random.freshwater();
        } else {
            site.checklist = random.marine();
        }
        site.calculateSfrg();
        const std::string name = environment == Environment::Freshwater ? "site.fws" : "site.all";
        // A save also records its name in the site, both as the combined file and as the MAC
        // report's file, which the next two checks rely on.
        ASSERT_TRUE(saveCombinedFile(site, name, messages));
        EXPECT_EQ(site.saveFileName, name);
        EXPECT_EQ(site.mac.reportFileName, name);
        const std::size_t size = readFile(name).size();

        RecordingMessages laterMessages;
        AssessmentApp later;
        SiteAssessment& restored = later.assessment(environment);
        importCombinedFile(restored, name, laterMessages);
        EXPECT_TRUE(laterMessages.entries.empty());
        EXPECT_EQ(readFile(name).size(), size);  // importing never writes
        EXPECT_EQ(restored.importFileName, name);

        EXPECT_EQ(restored.mac.siteName, "Sunnyside Beach 18W");
        EXPECT_EQ(restored.mac.samples.size(), site.mac.samples.size());
        EXPECT_EQ(restored.mac.annualRows, site.mac.annualRows);
        EXPECT_EQ(restored.mac.hazenPercentile, site.mac.hazenPercentile);
        EXPECT_EQ(restored.mac.grade, site.mac.grade);
        EXPECT_EQ(restored.mac.dataSetKind, site.mac.dataSetKind);
        EXPECT_TRUE(restored.mac.dataLoaded);
        EXPECT_TRUE(restored.mac.resultsShown);
        EXPECT_EQ(restored.primaryImpactRow(), site.primaryImpactRow());
        EXPECT_EQ(restored.checklistSiteLocation(), "Sunnyside Beach 18W");
        EXPECT_EQ(restored.sfrgGrade,
                  SfrgGrade::BothRequired);  // the grade is calculated again, not read
        restored.calculateSfrg();
        EXPECT_EQ(restored.sfrgGrade, site.sfrgGrade);

        // The generic lambda runs with the checklist type that the restored site holds. Asking the
        // saved site for the same type throws std::bad_variant_access if an import ever switched a
        // site to the other environment's checklist.
        std::visit(
            [&](auto& read) {
                using Checklist = std::decay_t<decltype(read)>;
                Checklist expected = std::get<Checklist>(site.checklist);
                // The location and the two SIC file names are taken over from the imported record,
                // so they cannot make the comparison fail; a change in how they are restored has
                // to be tested elsewhere.
                expected.site.siteLocation = read.site.siteLocation;
                expected.sicInputFileName = read.sicInputFileName;
                expected.sicOutputFileName = read.sicOutputFileName;
                // The risk answer may come back unanswered, but if it comes back answered it must
                // be the saved answer: a different one still fails the comparison below.
                expected.further.additionalRisk =
                    read.further.additionalRisk == YesNoAnswer::NotAnswered
                        ? YesNoAnswer::NotAnswered
                        : expected.further.additionalRisk;
                // The snapshot is part of what the equality compares, so the expected checklist
                // needs one taken from its own impacts before the two can match.
                expected.impacts.takeEffectSnapshot();
                EXPECT_EQ(read, expected);
            },
            restored.checklist);
    }
}

TEST_F(CombinedFile, ASiteNameThatBeginsWithAStarKeepsItsSic) {
    // The MAC data file's first line names the site; the user never typed the star.
    const std::string data = readFile(dataFile("sunnyside-beach-18W.csv").string());
    // Only the first field of the first line is swapped, everything up to the first comma, so the
    // samples stay as they are. Section headings also begin with stars, which is what makes this
    // name awkward for a reader that looks for them.
    writeFile("star.csv", "*Star Beach" + data.substr(data.find(',')));
    for (Environment environment : {Environment::Freshwater, Environment::Marine}) {
        SiteAssessment& site = app.assessment(environment);
        site.mac.dataFileName = "star.csv";
        ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
        ASSERT_EQ(site.checklistSiteLocation(), "*Star Beach");
        std::visit(
            [](auto& record) {
                record.site.personName = "Field officer";
                testing::mark(record, {2, 5}, {7});
                record.impacts.refreshSicResults();
                // An ASSERT inside a lambda leaves only the lambda. If the choice fails, the test
                // is marked as failed but goes on to the save.
                ASSERT_TRUE(record.impacts.selectPrimaryImpact(1));
            },
            site.checklist);
        // Both environments save under the same name, the marine site too: the site passed in
        // decides how the file is written and read, not the extension. The second pass replaces
        // the first one's file.
        ASSERT_TRUE(saveCombinedFile(site, "star.fws", messages));

        RecordingMessages laterMessages;
        AssessmentApp later;
        SiteAssessment& restored = later.assessment(environment);
        importCombinedFile(restored, "star.fws", laterMessages);
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(laterMessages.entries.empty()) << laterMessages.entries.front();
        EXPECT_EQ(restored.primaryImpactRow(), site.primaryImpactRow());
        EXPECT_EQ(restored.checklistSiteLocation(), "*Star Beach");
        // The name stands in the SIC section, so finding it again shows that the section was read
        // and not passed over because of the star.
        std::visit([](const auto& read) { EXPECT_EQ(read.site.personName, "Field officer"); },
                   restored.checklist);
    }
}

TEST_F(CombinedFile, AFileWithoutASicSectionKeepsTheChecklist) {
    // The file has the SFRG heading and nothing after it that belongs to the other two sections,
    // so both readers come away empty.
    writeFile("nosic.fws", crlf("Lake\n******** Suitability for Recreation Class ********\n"
                                "Suitability Assessment Results\n\n"));
    for (Environment environment : {Environment::Freshwater, Environment::Marine}) {
        SiteAssessment& site = app.assessment(environment);
        std::visit(
            [](auto& record) {
                record.site.localAuthority = "District Council";
                record.site.personName = "Field officer";
                testing::mark(record, {3}, {});
                record.impacts.refreshSicResults();
                ASSERT_TRUE(record.impacts.selectPrimaryImpact(0));
            },
            site.checklist);
        // A full copy of the variant, taken after the marks and the primary impact are set, so
        // that the comparison at the end covers them as well.
        const auto before = site.checklist;
        messages.entries.clear();
        importCombinedFile(site, "nosic.fws", messages);
        // Stops the test before front() would be called on an empty list. Only the first message
        // is compared, since the MAC reader adds its own.
        ASSERT_FALSE(messages.entries.empty());
        EXPECT_EQ(messages.entries.front(),
                  (RecordedMessage{"No SIC assessment data found in file", "End of File"}));
        EXPECT_EQ(site.checklist, before);  // the MAC reader found no data either
    }
}

TEST_F(CombinedFile, SavingTwiceToOneNameLeavesOneCopyOfEachSection) {
    SiteAssessment& site = app.freshwaterAssessment;
    ASSERT_TRUE(saveCombinedFile(site, "twice.fws", messages));
    ASSERT_TRUE(saveCombinedFile(site, "twice.fws", messages));
    const std::string text = readFile("twice.fws");
    EXPECT_EQ(occurrences(text, "******** Suitability for Recreation Class ********"), 1U);
    EXPECT_EQ(occurrences(text, "******** Sanitary Inspection Category ********"), 1U);
    EXPECT_EQ(occurrences(text, "******** Microbiological Assessment Category ********"), 1U);
    // Counting headings would miss a leftover row or a wrong order. Comparing with the three texts
    // joined fixes both: SFRG first, then SIC, then MAC, with nothing between or after them.
    EXPECT_EQ(text, sfrgSectionText(site) + sicReportText(site.freshwaterChecklist()) +
                        macReportText(site.mac));
}

TEST_F(CombinedFile, TextThatBeginsLikeADateIsNotTakenForData) {
    SiteAssessment& site = app.freshwaterAssessment;
    site.mac.dataFileName = dataFile("marie-curtis-east-31W.csv").string();
    ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
    // Set after the MAC import because that import puts the data file's site name here. The text
    // starts with year, month and day like a sample row, but its fourth field is no count.
    site.setChecklistSiteLocation("2003,1,15,Beach");  // the SIC section's own site line
    ASSERT_TRUE(saveCombinedFile(site, "dated.fws", messages));

    AssessmentApp later;
    importCombinedFile(later.freshwaterAssessment, "dated.fws", messages);
    // The recorder has not been cleared since the test began, so this covers the first import and
    // the save as well as the second import.
    EXPECT_TRUE(messages.entries.empty()) << messages.entries.front();
    // One sample too many here would mean that the site line had been read as data.
    EXPECT_EQ(later.freshwaterAssessment.mac.samples.size(), site.mac.samples.size());
}

TEST_F(CombinedFile, WithoutAMacSectionTheImportFindsNoData) {
    // The second line is a complete sample row, but it stands under no MAC heading, so it must not
    // be picked up.
    writeFile("nomac.fws", crlf("Lake\n2003,1,15,5,A,S\n******** Sanitary Inspection Category "
                                "********\nCatchment Assessment Checklist Results\n"));
    // The file name is remembered even though no samples were found, as the last check shows.
    importCombinedFile(app.freshwaterAssessment, "nomac.fws", messages);
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"No MAC data found in file nomac.fws", "Data input failure"}}));
    EXPECT_TRUE(app.freshwaterAssessment.mac.samples.empty());
    EXPECT_EQ(app.freshwaterAssessment.importFileName, "nomac.fws");
}

// A data file or a sample table chosen as a saved assessment: one message that names it and
// says where it opens, and nothing changes.
TEST_F(CombinedFile, MacDataChosenAsAnAssessmentGetsOneMessageAndChangesNothing) {
    // Copied into the test's own folder so that the message can be compared with a short, fixed
    // name instead of the path of the data files.
    writeFile("samples.csv", readFile(dataFile("sunnyside-beach-18W.csv").string()));
    writeFile("table.csv", readFile(dataFile("tables/lab-export.csv").string()));
    for (const std::string name : {"samples.csv", "table.csv"}) {
        SiteAssessment& site = app.freshwaterAssessment;
        // Gives the checklist something to lose: against an empty one, an import that wiped it
        // would go unnoticed.
        site.freshwaterChecklist().site.localAuthority = "District Council";
        const auto checklistBefore = site.checklist;
        messages.entries.clear();
        // Kinds are recorded in a list of their own beside the entries, so both have to be cleared
        // for the second file.
        messages.kinds.clear();
        EXPECT_FALSE(importCombinedFile(site, name, messages));
        EXPECT_EQ(messages.entries,
                  (std::vector<RecordedMessage>{
                      {name + " holds MAC data, not a saved assessment: open it with Assess MAC "
                              "\xE2\x86\x92 Import data",
                       "Not a Saved Assessment"}}));
        EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Warning});
        EXPECT_EQ(site.checklist, checklistBefore);
        EXPECT_TRUE(site.mac.samples.empty());
    }
}

// Neither reader can open it: one message says so, and nothing changes.
TEST_F(CombinedFile, AFileThatCannotBeOpenedGetsOneMessage) {
    // A folder can be found but not read as a file, so it gives a reason of its own, while a
    // missing file and a missing parent folder share one.
    std::filesystem::create_directory("folder.fws");
    for (const auto& [name, reason] : {std::pair{"missing.fws", "No such file or directory"},
                                       std::pair{"no-folder/a.fws", "No such file or directory"},
                                       std::pair{"folder.fws", "Is a directory"}}) {
        SiteAssessment& site = app.freshwaterAssessment;
        site.freshwaterChecklist().site.localAuthority = "District Council";
        const auto checklistBefore = site.checklist;
        messages.entries.clear();
        EXPECT_FALSE(importCombinedFile(site, name, messages));
        // The message that remains has the MAC reader's wording. A second one from the SIC reader
        // would make the lists differ.
        EXPECT_EQ(
            messages.entries,
            (std::vector<RecordedMessage>{
                {std::string{"Error opening MAC data file "} + name + ": " + reason, "Error"}}));
        EXPECT_EQ(site.checklist, checklistBefore);
        EXPECT_TRUE(site.mac.samples.empty());
    }
}

TEST_F(CombinedFile, AFileOfNeitherKindKeepsTheReadersMessages) {
    writeFile("notes.txt", crlf("Some notes\nabout nothing\n"));
    EXPECT_FALSE(importCombinedFile(app.freshwaterAssessment, "notes.txt", messages));
    // Unlike MAC data chosen by mistake, a file that is not recognised gets a message from each
    // reader, SIC before MAC. The kinds below are in the same order: a warning, then an error.
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"No SIC assessment data found in file", "End of File"},
                  {"No MAC data found in file notes.txt", "Data input failure"}}));
    EXPECT_EQ(messages.kinds, (std::vector<MessageKind>{MessageKind::Warning, MessageKind::Error}));
}

// The grade the file holds comes back with it: a settled follow-up settled, an open one open.
TEST_F(CombinedFile, TheSavedSfrgGradeComesBackWithTheImport) {
    for (const bool settle : {false, true}) {
        SiteAssessment& site = app.freshwaterAssessment;
        site.mac.dataFileName = dataFile("sunnyside-beach-18W.csv").string();
        ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);  // D
        // Refresh, choice and calculation are repeated in each pass because the site is reused.
        // Grade D with a Very Low primary impact gives a follow-up, which the second pass then
        // settles to Poor.
        site.freshwaterChecklist().impacts.refreshSicResults();
        ASSERT_TRUE(site.freshwaterChecklist().impacts.selectPrimaryImpact(0));  // Very Low
        ASSERT_TRUE(site.calculateSfrg());
        if (settle) {
            site.applyIrreconcilableFollowup();
        }
        ASSERT_TRUE(saveCombinedFile(site, "graded.fws", messages));

        AssessmentApp later;
        SiteAssessment& restored = later.freshwaterAssessment;
        ASSERT_TRUE(importCombinedFile(restored, "graded.fws", messages));
        EXPECT_TRUE(messages.entries.empty()) << messages.entries.front();
        // The grade from the file waits in its own field, and the site's current grade stays at
        // BothRequired until the caller asks for the saved one.
        EXPECT_EQ(restored.importedSfrgGrade, site.sfrgGrade);
        EXPECT_EQ(restored.sfrgGrade, SfrgGrade::BothRequired);  // until it is taken
        ASSERT_TRUE(restored.takeImportedSfrgGrade());
        EXPECT_EQ(restored.sfrgGrade, site.sfrgGrade);
        EXPECT_EQ(restored.sfrgGradeText, settle ? "Poor" : "Followup");
        // Taking the grade uses it up, so a second call has nothing to hand over.
        EXPECT_FALSE(restored.takeImportedSfrgGrade());
        EXPECT_FALSE(restored.hasUnsavedWork());

        // A new MAC data set drops the grade that was graded from the old one.
        AssessmentApp again;
        SiteAssessment& changed = again.freshwaterAssessment;
        ASSERT_TRUE(importCombinedFile(changed, "graded.fws", messages));
        // Makes sure there is a grade to drop. Without this, the final check would also pass if
        // the import had never brought one.
        ASSERT_TRUE(changed.importedSfrgGrade.has_value());
        changed.mac.dataFileName = dataFile("marie-curtis-east-31W.csv").string();
        ASSERT_EQ(changed.importMacData(MacSource::DataFile, messages), 1);
        EXPECT_FALSE(changed.takeImportedSfrgGrade());
    }
}

TEST_F(CombinedFile, UnsavedWorkIsSetByWorkAndClearedBySaveAndImport) {
    SiteAssessment& site = app.freshwaterAssessment;
    EXPECT_FALSE(site.hasUnsavedWork());
    site.mac.dataFileName = dataFile("sunnyside-beach-18W.csv").string();
    ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
    EXPECT_TRUE(site.hasUnsavedWork());   // a new grade
    // Only the MAC part has changed so far, so marking that part saved is enough to clear the
    // whole site.
    site.markSaved(AssessmentPart::Mac);  // its own report
    EXPECT_FALSE(site.hasUnsavedWork());
    site.calculateSfrg();
    EXPECT_TRUE(site.hasUnsavedWork());
    ASSERT_TRUE(saveCombinedFile(site, "saved.fws", messages));
    EXPECT_FALSE(site.hasUnsavedWork());
    // Leaves work behind in the checklist as well as in the grade, so the import below has to
    // clear more than one part.
    site.markChanged(AssessmentPart::Sic);
    site.applyIrreconcilableFollowup();
    EXPECT_TRUE(site.hasUnsavedWork());
    ASSERT_TRUE(importCombinedFile(site, "saved.fws", messages));
    EXPECT_FALSE(site.hasUnsavedWork());
    // A failed save keeps the work unsaved.
    site.markChanged(AssessmentPart::Sic);
    // The folder does not exist, so the save fails before it has a file to write to. Clearing the
    // mark before the outcome is known would lose the warning about unsaved work.
    EXPECT_FALSE(saveCombinedFile(site, "no-such-folder/saved.fws", messages));
    EXPECT_TRUE(site.hasUnsavedWork());
}

TEST_F(CombinedFile, AFailedSaveKeepsTheOldFileWhole) {
    // At 250 letters the name fits the usual limit of 255 bytes, so writeFile can create it. That
    // the save still finds a name too long shows that it opens a longer one first, leaving the old
    // file untouched until the new text is complete.
    const std::string name(250, 'c');
    writeFile(name, "earlier assessment");
    EXPECT_FALSE(saveCombinedFile(app.marineAssessment, name, messages));
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"Error: File name too long", "Error opening SFRG data export file " + name}}));
    EXPECT_EQ(readFile(name), "earlier assessment");
}

TEST_F(CombinedFile, APipeOrAFolderGetsTheWritersOwnMessageAtOnce) {
    ASSERT_EQ(::mkfifo("pipe.fws", 0600), 0);  // before, saving here waited for a reader
    std::filesystem::create_directories("folder.fws");
    for (const std::string name : {"pipe.fws", "folder.fws"}) {
        SiteAssessment& site = app.freshwaterAssessment;
        messages.entries.clear();
        EXPECT_FALSE(saveCombinedFile(site, name, messages));
        // The SIC writer takes its target from the checklist and not from an argument, so the name
        // has to be set before each call.
        site.freshwaterChecklist().sicOutputFileName = name;
        EXPECT_FALSE(writeSicReport(site.freshwaterChecklist(), messages));
        app.marineAssessment.marineChecklist().sicOutputFileName = name;
        EXPECT_FALSE(writeSicReport(app.marineAssessment.marineChecklist(), messages));
        // Each with its reason: a pipe is no regular file, a folder is a folder.
        const std::string reason =
            name == "pipe.fws" ? "Error: Not a regular file" : "Error: Is a directory";
        // One entry per writer, in the order of the calls: the combined file, the freshwater
        // report, the marine report.
        EXPECT_EQ(messages.entries, (std::vector<RecordedMessage>{
                                        {reason, "Error opening SFRG data export file " + name},
                                        {reason, "Error opening SIC data export file " + name},
                                        {reason, "Error opening SIC data export file " + name}}));
    }
    // The refused targets must be left as they were: the pipe not replaced by a regular file, and
    // no partly written file left in the folder.
    EXPECT_TRUE(std::filesystem::is_fifo("pipe.fws"));
    EXPECT_TRUE(std::filesystem::is_empty("folder.fws"));
}

// Needs no temporary folder, since the answer comes from the name alone and none of these files
// exist. Letter case is ignored and only the last extension counts, so \"bay.fws.txt\" belongs to
// neither environment.
TEST(CombinedFileEnvironment, IsFreshwaterOrMarineByTheExtension) {
    const std::vector<std::pair<std::string, std::optional<Environment>>> cases{
        {"sunnyside.fws", Environment::Freshwater},
        {"SUNNYSIDE.FWS", Environment::Freshwater},
        {"reports/bay.all", Environment::Marine},
        {"bay.All", Environment::Marine},
        {"bay.csv", std::nullopt},
        {"bayall", std::nullopt},  // no dot
        {".all", std::nullopt},    // no name before it
        {"bay.fws.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, environment] : cases) {
        EXPECT_EQ(combinedFileEnvironment(name), environment) << name;
    }
}

}  // namespace
}  // namespace kelpwise
