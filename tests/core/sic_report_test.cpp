/*
 * Checks that freshwater and marine checklists are written as SIC report text and read back into
 * the same fields. A reader first looks for the SIC section, then matches each line by its opening
 * words and fills the field that belongs to it; values it can't use leave the field as it was. The
 * same reader serves a report on its own and a combined file that also holds SFRG and MAC
 * sections, chosen by SicSource. Failures come back as false plus an entry in the recorded
 * messages, which the tests compare exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "example_records.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_fields.h"
#include "sic/marine/marine_sic_report.h"
#include "sic/report_fields.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

// The full marine report with plain \n line ends; crlf() is applied before it is compared with the
// file. Row 9 stands under Primary Impact and is not repeated under Other Impacts. Adjacent
// literals join, so the piece ending in "High " and the one starting with "Tide" form a single
// report line. Spaces around the direction names belong to the format too.
const char* const kMarineExample =
    "North Beach\n"
    "******** Sanitary Inspection Category ********\n"
    "Catchment Assessment Checklist Results\n"
    "SIC Assessment Grade  -  High\n"
    "Primary Impact:\n"
    "9: Water craft mooring or use\n"
    "Other Impacts:\n"
    "4: Private sewage disposal systems\n"
    "16: Tidal/onshore winds carry untreated wastewater\n"
    "Factors present but without significant impact:\n"
    "8: Birds\n"
    "12: River - tertiary treatment facilities\n"
    "\n"
    "Site ID\n"
    "Type of Site: ,Open Coastal Beach\n"
    "NZMS Easting (metres),2500000,NZMS Northing (metres),6000000\n"
    "Name of Local Authority: ,District Council\n"
    "Name of Person Completing Checklist: ,Field officer\n"
    "Part A: Land Use\n"
    "Land Cover and Geography: ,Forest/bush,Urban,Flat,\n"
    "Urban Land Uses: ,Residential,Hotel,\n"
    "Disposal of Human Wastes: ,Septic tanks\n"
    "Part B: Rural Land Use: \n"
    "Sheep,Deer,\n"
    "Part C: Water Uses: \n"
    "Marine Area: ,Marina,Permanent Boat Moorings,\n"
    "Size of Bathing Area: ,Area (square metres):,900,Length (metres):,400,Width (metres):,30\n"
    "Size of Beach Area: ,Average Area (square metres):,8500.5,Beach Length (metres):,450,High "
    "Tide Width (metres):,20,Low Tide Width (metres):,45\n"
    "Additional Influencing Factors: \n"
    "Lagoons are not used for bathing\n"
    "Sandbars are present\n"
    "Beach subject to above average holiday loading\n"
    "Average surf wave height (metres):,1.25\n"
    "Total annual rainfall (millimetres):,1150\n"
    "Shoreline configuration/geomorphology/erosion gullies: ,Sandy bay with rocky headlands\n"
    "Seasonal rainfall pattern: ,Wet winters\n"
    "Direction of prevailing onshore winds: , West \n"
    "Direction of prevailing water currents: , East \n"
    "Rainfall triggers contamination.\n"
    "Microbiological water quality data has never exceeded national guidelines.\n"
    "There is a river or stream discharging into the recreational area.\n";

// GoogleTest builds a new fixture for each test, so messages starts empty every time and holds
// only what that test caused.
class SicReport : public testing::TempFolderTest {
protected:
    RecordingMessages messages;
};

TEST_F(SicReport, TheMarineExampleIsWrittenByteForByteAndReadsBack) {
    const MarineChecklist example = testing::marineExample();
    // No file name is passed: the record carries its own output name, which is MarineSIC.sic here.
    ASSERT_TRUE(writeSicReport(example, messages));
    // Compares the whole file, line ends included, so even a changed space fails.
    EXPECT_EQ(readFile("MarineSIC.sic"), crlf(kMarineExample));

    MarineChecklist read;
    read.further.additionalRisk = YesNoAnswer::No;  // not in the file: kept
    ASSERT_TRUE(readSicReport(read, "MarineSIC.sic", SicSource::ReportFile, messages));
    EXPECT_TRUE(messages.entries.empty());
    MarineChecklist expected = example;
    expected.further.additionalRisk = YesNoAnswer::No;
    // Reading leaves the impacts snapshotted, as the last check of this test shows, so the
    // expected record takes its snapshot too before the two are compared.
    expected.impacts.takeEffectSnapshot();
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(read.impacts.impactsChangedSinceSnapshot());
}

TEST_F(SicReport, TheFreshwaterExampleBeginsWithItsImpacts) {
    FreshwaterChecklist c;
    c.site.siteLocation = "Clear Lake";
    c.setSiteType(kFreshwaterSiteLake);
    testing::mark(c, {2, 5, 9}, {7});
    // Row 5 is also marked as causing an effect, yet it must appear once, as the primary impact,
    // and stay out of Other Impacts, which lists only 2 and 9.
    c.impacts.primaryImpact = 5;
    // Both sides are cut to 380 characters, counted after crlf() has made each line end two
    // characters long. The cut falls inside the Type of Site line, just before the word Site, so
    // the comparison covers everything up to the Site ID line.
    EXPECT_EQ(sicReportText(c).substr(0, 380),
              crlf("Clear Lake\n"
                   "******** Sanitary Inspection Category ********\n"
                   "Catchment Assessment Checklist Results\n"
                   "SIC Assessment Grade  -  Very High\n"
                   "Primary Impact:\n"
                   "5: Primary or secondary treatment facilities\n"
                   "Other Impacts:\n"
                   "2: Stormwater outlets\n"
                   "9: Unrestricted stock access to waterways\n"
                   "Factors present but without significant impact:\n"
                   "7: Intensive agricultural use\n"
                   "\n"
                   "Site ID\n"
                   "Type of Site: ,Open Coastal Beach\n"
                   "NZMS Easting (metres),2500000,NZMS Northing (metres),6000000\n"
                   "Part A: Land Use\n")
                  .substr(0, 380));
}

TEST_F(SicReport, EmptyRecordsWriteTheBareFrame) {
    // Shared by both kinds of record. An empty list is written as the word none, and an empty
    // factor list is followed by two blank lines, where a list with entries has one.
    const std::string impacts =
        "Other Impacts:\nnone\nFactors present but without significant impact:\nnone\n\n\n"
        "Site ID\n";
    // A new record is not blank: it has default coordinates, and its primary impact is the table's
    // no-grade row, 19 for freshwater. The discharge sentence is written as well, in its "There is
    // no" form.
    EXPECT_EQ(sicReportText(FreshwaterChecklist{}),
              crlf("No site location provided\n"
                   "******** Sanitary Inspection Category ********\n"
                   "Catchment Assessment Checklist Results\n"
                   "SIC Assessment Grade  -  No SIC grade determined\n"
                   "Primary Impact:\n19: No SIC grade determined.\n" +
                   impacts +
                   "Type of Site: ,Estuarine\n"
                   "NZMS Easting (metres),2500000,NZMS Northing (metres),6000000\n"
                   "Part A: Land Use\nLand Cover and Geography: ,\nUrban Land Uses: ,\n"
                   "Part B: Rural Land Use: \n\nPart C: Water Uses: \nFresh Area: ,\n"
                   "Additional Influencing Factors: \n"
                   "There is no stream (including a piped stream) or drain or wetland "
                   "discharging into or upstream to the recreational area.\n"));
    // The marine no-grade row is 18, not 19, and the site type of a new marine record is written
    // as Other.
    EXPECT_EQ(sicReportText(MarineChecklist{}),
              crlf("No site location provided\n"
                   "******** Sanitary Inspection Category ********\n"
                   "Catchment Assessment Checklist Results\n"
                   "SIC Assessment Grade  -  No SIC grade determined\n"
                   "Primary Impact:\n18: No SIC grade determined.\n" +
                   impacts +
                   "Type of Site: ,Other\n"
                   "NZMS Easting (metres),2500000,NZMS Northing (metres),6000000\n"
                   "Part A: Land Use\nLand Cover and Geography: ,\nUrban Land Uses: ,\n"
                   "Part B: Rural Land Use: \n\nPart C: Water Uses: \nMarine Area: ,\n"
                   "Additional Influencing Factors: \n"
                   "There is no river or stream discharging into the recreational area.\n"));
}

TEST_F(SicReport, OneFactorPresentIsFollowedByOneEmptyLine) {
    FreshwaterChecklist c;
    testing::mark(c, {}, {3});
    const std::string text = sicReportText(c);
    // Starting the search at "impact:" proves that row 3 is the first and only factor listed. The
    // two spaces after stormwater are part of the row's text.
    EXPECT_NE(text.find(crlf("impact:\n3: Urban stormwater  \n\nSite ID\n")), std::string::npos);
}

// A SIC report around `body`, as far as the readers care.
std::string reportWith(const std::string& body, const std::string& site = "Site") {
    // The heading and the Catchment line must directly follow the site line in this order, since
    // together they mark the section; body starts on the line after them.
    return site +
           "\n******** Sanitary Inspection Category ********\n"
           "Catchment Assessment Checklist Results\n" +
           body;
}

TEST_F(SicReport, ReadingRulesWithConditions) {
    // Each line tries one matching rule, with good and bad values mixed. The checklist starts from
    // its defaults, so an expectation equal to a default means that the line or word was passed
    // over.
    writeFile("f.fsf",
              crlf(reportWith("NZMS Easting (metres),1999999,NZMS Northing (metres),7000000\n"
                              "Type of Site: ,Estuarine\n"
                              "Land Cover and Geography: ,Hillside,Pasture land,Flat,Wet,\n"
                              "Part B: Rural Land Use: \nPigsty,Deer,Sheepish,\n"
                              "Part C: Water Uses: \nFresh Area: ,Boat Rampart,Permanent Boat,\n"
                              "Size of Bathing Area: ,Area:,500,Width:,40,Length:\n"
                              "Direction of prevailing onshore winds: , North West \n"
                              "Total annual rainfall ,lots\n"
                              "There is additional information implying risk. Maybe.\n"
                              "There is a stream (including a\n"
                              "Name of Local Authority: ,Council, with a comma\n"
                              "Industry: ,\n")));
    FreshwaterChecklist c;
    ASSERT_TRUE(readSicReport(c, "f.fsf", SicSource::ReportFile, messages));
    EXPECT_EQ(c.site.easting, 2500000);  // out of range: ignored
    // The limit itself is accepted; the marine test below shows that 7000001 is refused.
    EXPECT_EQ(c.site.northing, 7000000);
    // The type is stored per environment: the text Estuarine stands for the river or stream type
    // in a freshwater record.
    EXPECT_EQ(c.site.siteType, kFreshwaterSiteRiverStream);
    EXPECT_FALSE(c.hilly);  // "Hills" is not "Hilly"
    EXPECT_TRUE(c.pasture);
    EXPECT_TRUE(c.flat);
    EXPECT_FALSE(c.wetlands);
    EXPECT_FALSE(c.pigs);  // the whole word over five characters
    EXPECT_TRUE(c.deer);
    // Sheepish agrees with Sheep over the five characters compared, so the rest of the word
    // doesn't matter; Pigsty already differs within that length.
    EXPECT_TRUE(c.sheep);
    EXPECT_TRUE(c.boatRamp);
    EXPECT_TRUE(c.boatMoorings);  // twelve characters agree
    EXPECT_EQ(c.bathingArea, 500);
    EXPECT_EQ(c.meanWidth, 40);
    EXPECT_EQ(c.bathingLength, 0);  // an incomplete pair
    // North West is direction 8, the last of the eight; surrounding spaces in the report do not
    // prevent the match.
    EXPECT_EQ(c.windDirection, 8);
    // "lots" is not a number, so the default of 0 stays.
    EXPECT_EQ(c.annualRainfall, 0);
    EXPECT_EQ(c.further.additionalRisk,
              YesNoAnswer::NotAnswered);               // only the whole sentence counts
    // This is enough to tell the sentence from its opposite, which differs as early as "There is
    // no".
    EXPECT_EQ(c.upstreamDischarge, YesNoAnswer::Yes);  // thirty characters are enough
    // A value ends at the next comma, so text that itself contains a comma comes back shortened.
    EXPECT_EQ(c.site.localAuthority, "Council");
    EXPECT_EQ(c.industry, "");
    EXPECT_EQ(c.site.siteLocation, "Site");
}

TEST_F(SicReport, MarineHarbourDependsOnItsLine) {
    // Harbour appears under two labels and belongs to a different field in each, so the label of
    // the line has to decide which one is set.
    writeFile("m.sic",
              crlf(reportWith("Urban Land Uses: ,Harbour,\n"
                              "Part C: Water Uses: \nMarine Area: ,Harbour,Ferry Berths,\n"
                              "NZMS Easting (metres),3000000,NZMS Northing (metres),7000001\n"
                              "Direction of prevailing water currents: , West \n"
                              "Direction of prevailing onshore winds: , Nowhere\n"
                              "Size of Beach Area: \n")));
    MarineChecklist c;
    ASSERT_TRUE(readSicReport(c, "m.sic", SicSource::ReportFile, messages));
    EXPECT_TRUE(c.urbanHarbour);
    EXPECT_TRUE(c.marineHarbour);
    EXPECT_TRUE(c.ferryBerth);
    EXPECT_EQ(c.site.easting, 3000000);
    // One metre past the limit, so the default northing stays, while the easting from the same
    // line is still taken.
    EXPECT_EQ(c.site.northing, 6000000);
    EXPECT_EQ(c.currentDirection, 7);
    // An unknown direction name changes nothing; 0 means that none is selected.
    EXPECT_EQ(c.windDirection, 0);
    EXPECT_EQ(c.hasBeach, YesNoAnswer::Yes);                  // a beach line, even an empty one
    // A successful read fills in this type when the report names none. It is not the starting
    // value, which is kMarineSiteNone.
    EXPECT_EQ(c.site.siteType, kMarineSiteOpenCoastalBeach);  // no Type of Site line
    // The report has no discharge sentence at all, and the answer comes out as Yes.
    EXPECT_EQ(c.riverDischarge, YesNoAnswer::Yes);
}

TEST_F(SicReport, DirectionsReadBackFromTheirTexts) {
    for (CompassDirection d = 1; d <= 8; ++d) {
        // The second argument is what directionOf returns for a text it doesn't know. 0 lies
        // outside 1 to 8, so an unrecognised text can't pass for a direction.
        EXPECT_EQ(directionOf(directionText(d), 0), d) << directionText(d);
    }
    EXPECT_EQ(directionText(0), "No direction selected");
    EXPECT_EQ(directionText(9), "No direction selected");
    // With an unknown text the fallback comes back unchanged, here 4.
    EXPECT_EQ(directionOf(" Up", 4), 4);
}

// The location (the report's first line) and the beach question (told by the beach line, not
// a sentence) have no report word: no line may be read as theirs.
TEST_F(SicReport, FieldsWithoutAReportWordAreNeverReadFromALine) {
    // A label with a value, a bare comma and a real answer sentence: neither the text reader nor
    // the answer reader may take any of them.
    for (const char* text : {"Anything,at all", ",", "Rainfall triggers contamination."}) {
        LineReader reader{std::string_view{text}};
        ReportCursor cursor{reader};
        // The cursor has to be moved onto the line before readText and readAnswer can look at it.
        ASSERT_TRUE(cursor.next());
        SiteId site;
        readText(cursor, site, kSiteLocationField);
        // Comparing with a new record avoids repeating the default text here.
        EXPECT_EQ(site.siteLocation, SiteId{}.siteLocation) << text;
        MarineChecklist marine;
        readAnswer(cursor, marine, marine::kHasBeach);
        EXPECT_EQ(marine.hasBeach, MarineChecklist{}.hasBeach) << text;
    }
}

TEST_F(SicReport, RowNumbersOutsideTheTableAreIgnoredAndRowZeroIsKept) {
    // Covers a row past the table (25), a negative one (-4) and 2147483648, one more than a 32-bit
    // int can hold, which must not wrap round to a usable row.
    writeFile("f.fsf", crlf(reportWith("Primary Impact:\n0: No significant source indicated.\n"
                                       "Other Impacts:\n25: beyond\n3: Urban stormwater\n"
                                       "2147483648: far beyond\nnone\n"
                                       "Factors present but without significant impact:\n"
                                       "-4: negative\n")));
    FreshwaterChecklist c;
    ASSERT_TRUE(readSicReport(c, "f.fsf", SicSource::ReportFile, messages));
    EXPECT_EQ(c.impacts.primaryImpact, 0);
    // Row 3 comes after the ignored 25, so a bad number skips its own line and does not end the
    // list.
    EXPECT_TRUE(c.impacts.rows[3].causesEffect);
    // Row 0 is the primary impact, but that does not mark it as causing an effect, and the word
    // none must not be read as the number 0.
    EXPECT_FALSE(c.impacts.rows[0].causesEffect);

    writeFile("m.sic", crlf(reportWith("Primary Impact:\n 0 blank first\n")));
    // A new record starts at row 18, so accepting the line with the leading blank would show as 0.
    MarineChecklist m;
    ASSERT_TRUE(readSicReport(m, "m.sic", SicSource::ReportFile, messages));
    EXPECT_EQ(m.impacts.primaryImpact, 18);  // the line must begin with the digit

    writeFile("n.sic", crlf(reportWith("Primary Impact:\n18: No SIC grade determined.\n")));
    ASSERT_TRUE(readSicReport(m, "n.sic", SicSource::ReportFile, messages));
    EXPECT_EQ(m.impacts.primaryImpact, 18);
    EXPECT_TRUE(m.impacts.rows[18].causesEffect);  // until the SIC page next counts
    // Recalculating the results removes the mark from the no-grade row, which stands for the lack
    // of a grade and is no impact itself.
    m.impacts.refreshSicResults();
    EXPECT_FALSE(m.impacts.rows[18].causesEffect);
}

TEST_F(SicReport, ASavedNoImpactSicSurvivesTheRoundTrip) {
    FreshwaterChecklist c;
    c.impacts.refreshSicResults();
    // Row 0 is chosen with no rows marked. Asserting the result makes a refused choice fail here
    // and not later as a reading error.
    ASSERT_TRUE(c.impacts.selectPrimaryImpact(0));
    c.sicOutputFileName = "none.fsf";
    ASSERT_TRUE(writeSicReport(c, messages));
    FreshwaterChecklist read;
    ASSERT_TRUE(readSicReport(read, "none.fsf", SicSource::ReportFile, messages));
    // A new freshwater record has row 19, so the 0 must have come from the file.
    EXPECT_EQ(read.impacts.primaryImpact, 0);
    // Row 0 is a real result and grades as Very Low; it must not be confused with having no grade.
    EXPECT_EQ(read.impacts.refreshSicResults().texts.sic, "Very Low");
}

TEST_F(SicReport, CombinedModeSkipsTheSfrgSectionAndTheSiteLine) {
    // A combined file holds the SFRG, SIC and MAC sections in that order. The SFRG part has its
    // own Primary Impact line, which the reader must pass over on the way to the SIC heading.
    writeFile("all.all", crlf("North Beach\n******** Suitability for Recreation Grade ********\n"
                              "Suitability Assessment Results\nSFRG Assessment Grade  -  ,Good\n"
                              "Primary Impact  -  ,9: Water craft mooring or use\n"
                              "Interim Assessment?  -  ,N/A\n\n" +
                              reportWith("Primary Impact:\n9: Water craft\nOther Impacts:\nnone\n"
                                         "Name of Person Completing Checklist: ,Officer\n",
                                         "SIC site") +
                              "MAC site\n******** Microbiological Assessment Category ********\n"
                              "Name of Local Authority: ,after the section\n"));
    MarineChecklist c;
    ASSERT_TRUE(readSicReport(c, "all.all", SicSource::CombinedFile, messages));
    // The location stays at its default although the section has the site line "SIC site": in this
    // mode that line is not taken over.
    EXPECT_EQ(c.site.siteLocation, "No site location provided");
    EXPECT_EQ(c.impacts.primaryImpact, 9);
    // This line is the last of the SIC section, so the reader went through all of it.
    EXPECT_EQ(c.site.personName, "Officer");
    EXPECT_EQ(c.site.localAuthority, "");  // reading stopped at the MAC heading
}

TEST_F(SicReport, CombinedModeFindsTheSectionWhateverTheSiteLinesHold) {
    // Site lines that begin with "*", as a MAC data file's first line can give them.
    for (const std::string site : {"*Star Beach", "*", "**** Catchment", "Catchment Creek"}) {
        // The same site line stands above each of the three headings. With its stars or the word
        // Catchment it resembles the two lines that mark the section, so a reader that matched too
        // loosely would start or stop in the wrong place.
        writeFile("star.all", crlf(site +
                                   "\n******** Suitability for Recreation Grade ********\n"
                                   "Suitability Assessment Results\n\n" +
                                   reportWith("Primary Impact:\n9: Water craft\n"
                                              "Name of Person Completing Checklist: ,Officer\n",
                                              site) +
                                   site +
                                   "\n******** Microbiological Assessment Category ********\n"
                                   "Name of Local Authority: ,after the section\n"));
        MarineChecklist c;
        ASSERT_TRUE(readSicReport(c, "star.all", SicSource::CombinedFile, messages)) << site;
        EXPECT_EQ(c.impacts.primaryImpact, 9) << site;
        EXPECT_EQ(c.site.personName, "Officer") << site;
        EXPECT_EQ(c.site.localAuthority, "") << site;  // reading stopped at the MAC section
    }
    // The messages are not cleared between rounds, so this covers all four files.
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(SicReport, AFileWithoutTheSectionIsReportedAndChangesNothing) {
    // A "*" line and a line that is not the heading, then the heading at the very end.
    writeFile("mac.csv", crlf("Clear Lake, north shore\n*** not it\nCatch no\n"
                              "******** Microbiological Assessment Category ********\n"));
    // Written without crlf() because the last line must have no line end: the text breaks off
    // inside the Catchment line, and the search has to stop at the end of the file.
    writeFile("cut.sic", "Bay\r\n*\r\nCatchment");
    for (const char* name : {"mac.csv", "cut.sic"}) {
        // Both modes search for the section, so both must fail in the same way.
        for (const SicSource source : {SicSource::ReportFile, SicSource::CombinedFile}) {
            // The fields are filled with values of their own, so a reader that reset or partly
            // filled the record before finding the section would be noticed.
            FreshwaterChecklist c;
            c.site.siteLocation = "Kept Lake";
            c.site.localAuthority = "District Council";
            c.site.personName = "Someone";
            c.site.siteType = kFreshwaterSiteRiverStream;
            c.further.additionalRisk = YesNoAnswer::Yes;
            testing::mark(c, {2, 5}, {7});
            c.impacts.refreshSicResults();
            ASSERT_TRUE(c.impacts.selectPrimaryImpact(1));
            // The whole record is copied, impacts included, so the comparison also covers fields
            // not set above.
            const FreshwaterChecklist before = c;
            MarineChecklist m;
            m.site.personName = "Someone else";
            m.riverDischarge = YesNoAnswer::No;
            const MarineChecklist marineBefore = m;

            // The fixture is shared by all four rounds; without clearing, entries from earlier
            // rounds would add to the two expected below.
            messages.entries.clear();
            EXPECT_FALSE(readSicReport(c, name, source, messages));
            EXPECT_FALSE(readSicReport(m, name, source, messages));
            const RecordedMessage notFound{"No SIC assessment data found in file", "End of File"};
            // One entry for each failed read, with the same wording for freshwater and marine.
            EXPECT_EQ(messages.entries, (std::vector<RecordedMessage>{notFound, notFound}));
            EXPECT_EQ(c, before) << name << " " << static_cast<int>(source);
            EXPECT_EQ(m, marineBefore) << name << " " << static_cast<int>(source);
        }
    }
}

TEST_F(SicReport, AFileThatCannotBeOpenedChangesNothing) {
    MarineChecklist c;
    c.site.personName = "Kept";
    EXPECT_FALSE(readSicReport(c, "missing.sic", SicSource::ReportFile, messages));
    // The message carries the file name and the system's own reason for the failure.
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"Error", "Error opening data file missing.sic: No such file or directory"}}));
    EXPECT_EQ(c.site.personName, "Kept");
    // The Open Coastal Beach type that a successful read fills in must not appear here, so it may
    // be set only once reading has succeeded.
    EXPECT_EQ(c.site.siteType, kMarineSiteNone);
}

TEST_F(SicReport, WritersReplaceAndReportFailures) {
    FreshwaterChecklist c;
    // This is the default output name of a freshwater record, so the writer finds an existing file
    // in its way.
    writeFile("FreshWaterSIC.fsf", "old");
    ASSERT_TRUE(writeSicReport(c, messages));
    // Comparing the whole file shows that nothing of the old content is left and that the file
    // holds exactly what sicReportText returns.
    EXPECT_EQ(readFile("FreshWaterSIC.fsf"), sicReportText(c));

    // The folder does not exist and the writer does not create it, so opening the file fails.
    c.sicOutputFileName = "no-such-folder/x.fsf";
    EXPECT_FALSE(writeSicReport(c, messages));
    // The list holds this one entry, which also shows that the successful write before it reported
    // nothing.
    EXPECT_EQ(messages.entries, (std::vector<RecordedMessage>{
                                    {"Error: No such file or directory",
                                     "Error opening SIC data export file no-such-folder/x.fsf"}}));
}

}  // namespace
}  // namespace kelpwise
