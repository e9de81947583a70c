/*
 * Builds site assessments, turns each into a report with assessmentReport and compares the
 * resulting blocks with the wording expected for that state. A report is one flat list of blocks,
 * so partUnder first cuts out what stands under a heading, and fieldOf, paragraphsOf and
 * headingsOf then pick one kind of block from that part. The state comes from a file import, an
 * example record or values set by hand. Where a grade is needed, the samples and the primary
 * impact must both be in place before calculateSfrg runs, and the report is built after that. The
 * last two tests cover the names that go with a report: its source file and the PDF it is offered
 * as.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assessment/site_assessment.h"
#include "common/line_writer.h"
#include "common/recording_messages.h"
#include "example_records.h"
#include "report/assessment_report.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

// The source name here differs from the imported sunnyside-beach-18W.csv, so a test that finds
// "sunnyside.csv" in the report shows that the name came from the context and not from the site.
const ReportContext kContext{"2025-06-01", "1.0", "sunnyside.csv"};

// The value of the first field named `key`.
std::optional<std::string> fieldOf(const std::vector<ReportBlock>& blocks, const std::string& key) {
    // The first match wins, so a key that occurs in several parts has to be looked up in the
    // result of partUnder. A missing field gives nullopt, which stays distinct from a field that
    // is there with an empty value.
    for (const ReportBlock& block : blocks) {
        if (const auto* field = std::get_if<ReportField>(&block); field && field->key == key) {
            return field->value;
        }
    }
    return std::nullopt;
}

// The blocks after the heading `text` up to the next heading of its level or above.
std::vector<ReportBlock> partUnder(const AssessmentReport& report, const std::string& text) {
    std::vector<ReportBlock> part;
    // Level 0 means the heading has not been found yet, which works because real headings have
    // levels from 1 up. If the heading never turns up, the part comes back empty, so a check that
    // something is absent should go with one for a field that must be there.
    int level = 0;
    for (const ReportBlock& block : report.blocks) {
        const auto* heading = std::get_if<ReportHeading>(&block);
        if (level == 0) {
            if (heading && heading->text == text) {
                level = heading->level;
            }
            continue;
        }
        // Deeper headings stay in the part together with their blocks; one of the same or a higher
        // rank ends it. "Site ID" at level 3 therefore stops at "Land Use", while "Checklist
        // answers" stands above level 3 and runs on through all of its pages.
        if (heading && heading->level <= level) {
            break;
        }
        part.push_back(block);
    }
    return part;
}

// The paragraphs of a part, in order.
std::vector<std::string> paragraphsOf(const std::vector<ReportBlock>& blocks) {
    std::vector<std::string> texts;
    // Fields, tables and headings are passed over, but paragraphs under deeper headings of the
    // part count too, so an exact comparison covers the nested parts as well.
    for (const ReportBlock& block : blocks) {
        if (const auto* paragraph = std::get_if<ReportParagraph>(&block)) {
            texts.push_back(paragraph->text);
        }
    }
    return texts;
}

std::vector<std::string> headingsOf(const std::vector<ReportBlock>& blocks, int level) {
    std::vector<std::string> texts;
    for (const ReportBlock& block : blocks) {
        // The level must match exactly: subheadings below the wanted level do not show up among
        // the page titles.
        if (const auto* heading = std::get_if<ReportHeading>(&block);
            heading && heading->level == level) {
            texts.push_back(heading->text);
        }
    }
    return texts;
}

// GoogleTest makes a new fixture object for each test, so messages starts out empty every time and
// importSunnyside can insist that the import reported nothing.
class AssessmentReportTest : public testing::TempFolderTest {
protected:
    RecordingMessages messages;

    // Sunnyside Beach's samples, graded D by either environment's thresholds.
    void importSunnyside(SiteAssessment& site) {
        site.mac.dataFileName = dataFile("sunnyside-beach-18W.csv").string();
        // ASSERT_ macros need a function returning void, and a failure leaves this helper only,
        // not the test that called it.
        ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
        // The streamed text is evaluated only when the assertion fails, so front() is never called
        // on an empty list.
        ASSERT_TRUE(messages.entries.empty()) << messages.entries.front();
        ASSERT_EQ(site.mac.grade, MacGrade::D);
    }
};

TEST_F(AssessmentReportTest, AFreshwaterFollowupSaysBetweenWhichGradesAndWhatItAsksFor) {
    SiteAssessment site{Environment::Freshwater};
    importSunnyside(site);
    // The order matters: the impacts are refreshed, then the primary one is chosen, and only then
    // can calculateSfrg pair the SIC with the MAC grade from the import. It returns true here,
    // where the result is a follow-up, and false in the marine test, where High with D gives a
    // final grade.
    site.freshwaterChecklist().impacts.refreshSicResults();
    ASSERT_TRUE(site.freshwaterChecklist().impacts.selectPrimaryImpact(0));  // no impact: Very Low
    ASSERT_TRUE(site.calculateSfrg());                                       // Very Low with D

    const AssessmentReport report = assessmentReport(site, kContext);
    EXPECT_EQ(report.title, "Freshwater assessment report: Sunnyside Beach 18W");
    const std::vector<ReportBlock> about = partUnder(report, "Assessment");
    EXPECT_EQ(fieldOf(about, "Site"), "Sunnyside Beach 18W");
    EXPECT_EQ(fieldOf(about, "Environment"), "Freshwater");
    EXPECT_EQ(fieldOf(about, "Date of the report"), "2025-06-01");
    EXPECT_EQ(fieldOf(about, "Program"), "Kelpwise 1.0");
    EXPECT_EQ(fieldOf(about, "Source data file"), "sunnyside.csv");

    const std::vector<ReportBlock> mac =
        partUnder(report, "Microbiological Assessment Category (MAC)");
    EXPECT_EQ(fieldOf(mac, "MAC grade"), "D");
    // The expected text comes from the same formatter applied to the site's own value, so this
    // checks which number is shown and how it is written, not the percentile calculation.
    EXPECT_EQ(fieldOf(mac, "Hazen 95th percentile"), formatGeneral(site.mac.hazenPercentile));
    EXPECT_EQ(fieldOf(mac, "Data set extent"),
              "Complete Data Set (5 years with at least 100 samples)");

    const std::vector<ReportBlock> sic = partUnder(report, "Sanitary Inspection Category (SIC)");
    EXPECT_EQ(fieldOf(sic, "SIC"), "Very Low");
    EXPECT_EQ(fieldOf(sic, "Primary impact"), "0: No significant source indicated.");
    // A part with nothing to list holds the single paragraph "none" rather than being left empty.
    EXPECT_EQ(paragraphsOf(partUnder(report, "Other impacts")), std::vector<std::string>{"none"});

    const std::vector<ReportBlock> sfrg =
        partUnder(report, "Suitability for Recreation Grade (SFRG)");
    EXPECT_EQ(fieldOf(sfrg, "From"), "SIC Very Low with MAC grade D");
    EXPECT_EQ(fieldOf(sfrg, "SFRG grade"), "Followup");
    EXPECT_EQ(fieldOf(sfrg, "Follow-up between"), "Fair and Poor");
    const std::vector<std::string> asks = paragraphsOf(sfrg);
    // The count is asserted first because the next two checks index asks[0]. They look for
    // fragments, so the rest of the advice can be reworded without breaking the test.
    ASSERT_EQ(asks.size(), 1U);
    EXPECT_NE(asks[0].find("reassess the MAC and/or the SIC"), std::string::npos) << asks[0];
    EXPECT_NE(asks[0].find("grade, Poor."), std::string::npos) << asks[0];

    // Settled, the follow-up and what it asked for are gone.
    site.applyIrreconcilableFollowup();
    // Built anew, since the first report was made before the follow-up was settled. Of the pair
    // "Fair and Poor" the site now has the lower grade, Poor, and the checks on the missing field
    // and paragraph go with it.
    const AssessmentReport settled = assessmentReport(site, kContext);
    const std::vector<ReportBlock> settledSfrg =
        partUnder(settled, "Suitability for Recreation Grade (SFRG)");
    EXPECT_EQ(fieldOf(settledSfrg, "SFRG grade"), "Poor");
    EXPECT_EQ(fieldOf(settledSfrg, "Follow-up between"), std::nullopt);
    EXPECT_TRUE(paragraphsOf(settledSfrg).empty());
}

TEST_F(AssessmentReportTest, AMarineReportHoldsItsImpactsAndItsGrade) {
    SiteAssessment site{Environment::Marine};
    // The example record brings its primary impact along, so unlike the freshwater test nothing is
    // selected here before calculateSfrg.
    site.checklist = testing::marineExample();  // primary 9, effects 4 and 16, present 8, 12
    importSunnyside(site);
    EXPECT_FALSE(site.calculateSfrg());  // High with D: Very Poor

    const AssessmentReport report = assessmentReport(site, kContext);
    EXPECT_EQ(fieldOf(report.blocks, "Environment"), "Marine");
    EXPECT_EQ(fieldOf(report.blocks, "SIC"), "High");
    EXPECT_EQ(fieldOf(report.blocks, "Primary impact"), "9: Water craft mooring or use");
    // The primary impact, 9, is not repeated among the others: only 4 and 16 are listed, each with
    // its question number in front.
    EXPECT_EQ(paragraphsOf(partUnder(report, "Other impacts")),
              (std::vector<std::string>{"4: Private sewage disposal systems",
                                        "16: Tidal/onshore winds carry untreated wastewater"}));
    EXPECT_EQ(paragraphsOf(partUnder(report, "Factors present but without significant impact")),
              (std::vector<std::string>{"8: Birds", "12: River - tertiary treatment facilities"}));
    const std::vector<ReportBlock> sfrg =
        partUnder(report, "Suitability for Recreation Grade (SFRG)");
    EXPECT_EQ(fieldOf(sfrg, "SFRG grade"), "Very Poor");
    EXPECT_EQ(fieldOf(sfrg, "Follow-up between"), std::nullopt);
}

TEST_F(AssessmentReportTest, TheChecklistIsSummedUpPageByPageInTheSheetsOrder) {
    SiteAssessment site{Environment::Marine};
    site.checklist = testing::marineExample();
    // No samples are imported and no grade is calculated: the checklist part is filled from the
    // answers alone.
    const AssessmentReport report = assessmentReport(site, kContext);
    const std::vector<ReportBlock> answers = partUnder(report, "Checklist answers");
    EXPECT_EQ(headingsOf(answers, 3),
              (std::vector<std::string>{"Site ID", "Land Use", "Water Uses",
                                        "Microbiological Hazards 1", "Microbiological Hazards 2",
                                        "SIC Assessment: Further Considerations"}));

    const std::vector<ReportBlock> siteId = partUnder(report, "Site ID");
    EXPECT_EQ(fieldOf(siteId, "Site location"), "North Beach");
    EXPECT_EQ(fieldOf(siteId, "Type of site"), "Open Coastal Beach");
    EXPECT_EQ(fieldOf(siteId, "Name of local authority"), "District Council");
    const std::vector<ReportBlock> land = partUnder(report, "Land Use");
    // All ticked answers of a group are joined into one field, separated by a comma and a space.
    EXPECT_EQ(fieldOf(land, "Land cover and geography"), "Forest/bush, Urban, Flat");
    EXPECT_EQ(fieldOf(land, "Rural land use"), "Sheep, Deer");
    EXPECT_EQ(fieldOf(land, "Disposal of human wastes"), "Septic tanks");
    EXPECT_EQ(fieldOf(land, "Industry"), std::nullopt);  // left empty: not listed
    const std::vector<ReportBlock> water = partUnder(report, "Water Uses");
    EXPECT_EQ(fieldOf(water, "Beach average area (square metres)"), "8500.5");
    EXPECT_EQ(fieldOf(water, "Direction of prevailing onshore winds"), "West");

    // Questions 1 to 9 are on the first hazards page, the river and the rest on the second.
    EXPECT_EQ(paragraphsOf(partUnder(report, "Microbiological Hazards 1")),
              (std::vector<std::string>{
                  "4: Private sewage disposal systems - present, with a significant impact",
                  "8: Birds - present, without significant impact",
                  "9: Water craft mooring or use - present, with a significant impact"}));
    // The sentence about the river comes before the page's hazards, and the question numbers carry
    // on from the first page.
    EXPECT_EQ(
        paragraphsOf(partUnder(report, "Microbiological Hazards 2")),
        (std::vector<std::string>{
            "There is a river or stream discharging into the recreational area.",
            "12: River - tertiary treatment facilities - present, without significant impact",
            "16: Tidal/onshore winds carry untreated wastewater - present, with a significant "
            "impact"}));
    EXPECT_EQ(paragraphsOf(partUnder(report, "SIC Assessment: Further Considerations")),
              (std::vector<std::string>{
                  "Rainfall triggers contamination.",
                  "Microbiological water quality data has never exceeded national guidelines."}));
}

// The summary speaks as the sheets do: their sentence-case labels, not the SIC report's words.
TEST_F(AssessmentReportTest, TheChecklistIsSummedUpInTheSheetsWords) {
    SiteAssessment site{Environment::Freshwater};
    // A reference into the site, so the answers set through it are the ones the report reads.
    FreshwaterChecklist& c = site.freshwaterChecklist();
    c.boatRamp = true;
    c.boatMoorings = true;
    c.residential = true;
    c.site.personName = "Field officer";
    const AssessmentReport report = assessmentReport(site, kContext);
    EXPECT_EQ(fieldOf(report.blocks, "Fresh area"), "Boat ramp, Permanent boat moorings");
    EXPECT_EQ(fieldOf(report.blocks, "Urban land uses"), "Residential");
    EXPECT_EQ(fieldOf(report.blocks, "Name of person completing checklist"), "Field officer");
    // Nothing in this test sets the map position: both numbers are what a new checklist starts
    // with.
    EXPECT_EQ(fieldOf(report.blocks, "NZMS easting (metres)"), "2500000");
    EXPECT_EQ(fieldOf(report.blocks, "NZMS northing (metres)"), "6000000");
}

TEST_F(AssessmentReportTest, ANewFreshwaterChecklistSaysWhatIsNotAnswered) {
    SiteAssessment site{Environment::Freshwater};
    // A hex escape takes in every hex digit that follows it; the space after \xE9 ends it here. A
    // letter from a to f in that place would become part of the escape.
    site.freshwaterChecklist().site.localAuthority = "Caf\xE9 council";  // Windows-1252, as held
    const AssessmentReport report = assessmentReport(site, {"2025-06-01", "1.0", ""});
    EXPECT_EQ(fieldOf(report.blocks, "Site"), "No site location provided");
    EXPECT_EQ(fieldOf(report.blocks, "Source data file"), "none");
    EXPECT_EQ(fieldOf(report.blocks, "Hazen 95th percentile"), "N/A");
    EXPECT_EQ(fieldOf(report.blocks, "Type of site"), "River/Stream");
    // The byte comes through unchanged, so the report's text is still Windows-1252 and whatever
    // writes it out has to convert it.
    EXPECT_EQ(fieldOf(report.blocks, "Name of local authority"), "Caf\xE9 council");
    // An unanswered group can show as "none", as here, whereas the marine "Industry" field is left
    // out altogether.
    EXPECT_EQ(fieldOf(partUnder(report, "Land Use"), "Urban land uses"), "none");
    // The freshwater pages divide differently from the marine ones: questions 1 to 10 are on the
    // first and 11 to 18 on the second, which the sentence about the stream splits after 12.
    EXPECT_EQ(paragraphsOf(partUnder(report, "Microbiological Hazards 1")),
              std::vector<std::string>{"No hazard of questions 1 to 10 is marked present."});
    // Nothing upstream: the sentence, then questions 13 to 18 all unmarked.
    EXPECT_EQ(paragraphsOf(partUnder(report, "Microbiological Hazards 2")),
              (std::vector<std::string>{
                  "No hazard of questions 11 to 12 is marked present.",
                  "There is no stream (including a piped stream) or drain or wetland "
                  "discharging into or upstream to the recreational area.",
                  "No hazard of questions 13 to 18 is marked present."}));
    EXPECT_EQ(paragraphsOf(partUnder(report, "SIC Assessment: Further Considerations")),
              std::vector<std::string>{"No further consideration is answered."});
    EXPECT_EQ(fieldOf(report.blocks, "SFRG grade"), "not calculated yet");
}

TEST_F(AssessmentReportTest, TheSamplesHeadingKeepsThePlaceOfTheChartAboveTheTable) {
    SiteAssessment site{Environment::Freshwater};
    importSunnyside(site);
    const AssessmentReport report = assessmentReport(site, kContext);
    const std::vector<ReportBlock> samples = partUnder(report, "Samples");
    // Exactly two blocks, the chart first and then the table; the count has to hold before either
    // is indexed.
    ASSERT_EQ(samples.size(), 2U);
    EXPECT_TRUE(std::holds_alternative<ReportSampleChart>(samples[0]));
    const auto* table = std::get_if<ReportTable>(&samples[1]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->header, (std::vector<std::string>{"Season", "Sample size", "Exceed 260 to 550",
                                                       "Exceed >550", "% days <550"}));
    // The row counts must agree before the loop indexes table->rows. Each row is then compared
    // with the site's own figures, and only the one at kTotalRowIndex shows "Total" in place of a
    // season.
    ASSERT_EQ(table->rows.size(), kAnnualRowCount);
    for (std::size_t i = 0; i < kAnnualRowCount; ++i) {
        const AnnualExceedanceRow& row = site.mac.annualRows[i];
        EXPECT_EQ(table->rows[i],
                  (std::vector<std::string>{
                      i == kTotalRowIndex ? "Total" : std::to_string(row.season),
                      std::to_string(row.sampleSize), std::to_string(row.exceedBetween),
                      std::to_string(row.exceedAbove), std::to_string(row.percentCompliant)}));
    }
    EXPECT_EQ(table->rows[0][0], std::to_string(site.mac.latestSeason));
    // The loop would also pass if both sides held nothing but zeros; this shows that real samples
    // were counted.
    EXPECT_GT(site.mac.annualRows[kTotalRowIndex].sampleSize, 100);
}

TEST_F(AssessmentReportTest, TheSourceIsTheDataFileElseTheCombinedFileImported) {
    SiteAssessment site{Environment::Marine};
    EXPECT_EQ(reportSourceFileName(site), "");  // nothing read yet
    // The state after a combined import is set by hand, so no such file is needed.
    site.importFileName = "bay.all";
    site.mac.dataLoaded = true;
    EXPECT_EQ(reportSourceFileName(site), "bay.all");
    // importFileName is still set at this point, which shows that the data file's name takes
    // precedence over it.
    site.mac.dataFileName = "bay.csv";
    EXPECT_EQ(reportSourceFileName(site), "bay.csv");
}

TEST_F(AssessmentReportTest, TheReportIsOfferedUnderTheSaveNameAsAPdf) {
    // Only the last extension is replaced: "bay.v2.all" keeps its ".v2", and a name without an
    // extension has ".pdf" added.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"FreshWaterSFRG.fws", "FreshWaterSFRG.pdf"},
        {"bay.v2.all", "bay.v2.pdf"},
        {"reports.d/bay", "reports.d/bay.pdf"},  // a dot in the folder is no extension
        {"bay", "bay.pdf"},
    };
    SiteAssessment site{Environment::Freshwater};
    EXPECT_EQ(reportFileName(site), "FreshWaterSFRG.pdf");  // a new assessment's name
    // One site serves all the cases, because the offered name is worked out from saveFileName at
    // each call.
    for (const auto& [saved, offered] : cases) {
        site.saveFileName = saved;
        EXPECT_EQ(reportFileName(site), offered) << saved;
    }
}

}  // namespace
}  // namespace kelpwise
