// A folder of saved assessments is one command's region table: each row carries the file's
// SIC, SFRG and follow-up as the program's own import of that file reads them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/recording_messages.h"
#include "grade_run.h"
#include "output_readers.h"

namespace kelpwise {
namespace {

using testing::csvRecords;
using testing::JsonValue;
using testing::ProgramRun;
using testing::runGrader;
using testing::StrictJsonReader;

// The csv's records as header name to field, one map a row.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
    const std::vector<std::vector<std::string>> records = csvRecords(text);
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        EXPECT_EQ(records[r].size(), records[0].size()) << text;
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < records[0].size() && c < records[r].size(); ++c) {
            row[records[0][c]] = records[r][c];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

class GradeRegion : public testing::TempFolderTest {
protected:
    RecordingMessages messages;

    // Saves an assessment of `data` to `name`: with `impact` the checklist's primary impact
    // (freshwater: the list position; marine: impact 1 present and causing an effect), then
    // the SFRG calculated, settled on the poorer grade where `settle`.
    void saveAssessment(const std::string& name, const std::string& data, bool withSic,
                        bool calculate, bool settle = false) {
        AssessmentApp app;
        const Environment environment = *combinedFileEnvironment(name);
        SiteAssessment& site = app.assessment(environment);
        site.mac.dataFileName = dataFile(data).string();
        ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
        if (withSic && environment == Environment::Freshwater) {
            site.freshwaterChecklist().impacts.refreshSicResults();
            ASSERT_TRUE(site.freshwaterChecklist().impacts.selectPrimaryImpact(0));
        } else if (withSic) {
            ImpactState& impacts = site.marineChecklist().impacts;
            impacts.setPresent(1, true);
            impacts.setCausesEffect(1, true);
            impacts.refreshSicResults();
            ASSERT_TRUE(impacts.selectPrimaryImpact(0));
        }
        if (calculate) {
            site.calculateSfrg();
            if (settle) {
                site.applyIrreconcilableFollowup();
            }
        }
        if (const std::filesystem::path folder = std::filesystem::path{name}.parent_path();
            !folder.empty()) {
            std::filesystem::create_directories(folder);
        }
        ASSERT_TRUE(saveCombinedFile(site, name, messages));
    }

    // The region: nested folders, a link to a file (graded as the file), a link to a folder
    // (not followed), a broken file, and files of other kinds that --combined leaves.
    void makeRegion() {
        saveAssessment("region/c/open.fws", "sunnyside-beach-18W.csv", true, true);
        saveAssessment("region/a/settled.fws", "sunnyside-beach-18W.csv", true, true, true);
        saveAssessment("region/b/nested/harbour.all", "marie-curtis-east-31W.csv", true, true);
        saveAssessment("region/b/nosfrg.fws", "marie-curtis-east-31W.csv", false, false);
        writeFile("region/broken.fws", "not a saved assessment\n");
        writeFile("region/notes.txt", "not graded with --combined\n");
        saveAssessment("elsewhere/hidden.fws", "sunnyside-beach-18W.csv", true, true);
        std::filesystem::create_directory_symlink("../elsewhere", "region/b/linked-folder");
        saveAssessment("outside/linked.all", "sunnyside-beach-18W.csv", false, true);
        std::filesystem::create_symlink("../outside/linked.all", "region/linked-file.all");
    }
};

// What the program's core reads of a saved assessment opened alone.
struct OpenedAlone {
    bool imported = false;
    std::string site;
    std::string grade;
    std::string sic;
    std::string sfrg;
};

OpenedAlone openAlone(const std::string& file) {
    AssessmentApp app;
    SiteAssessment& site = app.assessment(*combinedFileEnvironment(file));
    RecordingMessages said;
    OpenedAlone opened;
    opened.imported = importCombinedFile(site, file, said);
    opened.site = site.mac.siteName;
    opened.grade = gradeText(site.mac.grade);
    opened.sic = site.primaryImpactRow().categoryText;
    opened.sfrg = site.importedSfrgGrade ? describeSfrgGrade(*site.importedSfrgGrade) : "";
    return opened;
}

TEST_F(GradeRegion, AFolderOfSavedAssessmentsIsGradedAsEachOpensInTheProgram) {
    makeRegion();
    saveAssessment("first.all", "marie-curtis-east-31W.csv", true, true);
    // The named file first, then the folder's files in sorted path order: the link to a file
    // is graded as the file, the linked folder's and other kinds of file are not.
    const std::vector<std::string> expectedFiles{"first.all",
                                                 "region/a/settled.fws",
                                                 "region/b/nested/harbour.all",
                                                 "region/b/nosfrg.fws",
                                                 "region/broken.fws",
                                                 "region/c/open.fws",
                                                 "region/linked-file.all"};
    // The follow-up the saving made: open, settled on Poor, none.
    const std::vector<std::string> expectedFollowup{"", "Fair and Poor", "", "",
                                                    "", "Fair and Poor", ""};
    const ProgramRun r = runGrader("--combined --format csv first.all region");
    EXPECT_EQ(r.status, 1) << "the broken file is not graded";
    EXPECT_NE(r.err.find("region/broken.fws: "), std::string::npos) << r.err;
    const std::vector<std::map<std::string, std::string>> rows = csvRows(r.out);
    ASSERT_EQ(rows.size(), expectedFiles.size()) << r.out;
    EXPECT_TRUE(r.out.starts_with(
        "file,graded,site,latest_season,samples,hazen_percentile,grade,data_set_extent,"
        "season_1_samples,season_2_samples,season_3_samples,season_4_samples,season_5_samples,"
        "environment,message,p95_low,p95_high,grade_low,grade_high,sic,sfrg,followup\n"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::map<std::string, std::string>& row = rows[i];
        const std::string& file = expectedFiles[i];
        SCOPED_TRACE(file);
        EXPECT_EQ(row.at("file"), file);
        const OpenedAlone alone = openAlone(file);
        if (!alone.imported) {
            EXPECT_EQ(file, "region/broken.fws");
            EXPECT_EQ(row.at("graded"), "false");
            EXPECT_NE(row.at("message"), "") << "its row says why";
            EXPECT_EQ(row.at("sic"), "");
            EXPECT_EQ(row.at("sfrg"), "");
            continue;
        }
        EXPECT_EQ(row.at("graded"), "true");
        EXPECT_EQ(row.at("site"), alone.site);
        EXPECT_EQ(row.at("grade"), alone.grade);
        EXPECT_EQ(row.at("sic"), alone.sic);
        EXPECT_EQ(row.at("sfrg"), alone.sfrg);
        EXPECT_EQ(row.at("followup"), expectedFollowup[i]);
    }
    // The grades the files were saved with, so that the comparison compares something.
    EXPECT_EQ(rows[1].at("sfrg"), "Poor");
    EXPECT_EQ(rows[5].at("sfrg"), "Followup");
    EXPECT_EQ(rows[2].at("sfrg"), "Very Poor");
    EXPECT_EQ(rows[3].at("sfrg"), "");  // saved before any Calculate SFRG

    // One environment given: only its saved assessments of the folder.
    const ProgramRun marine = runGrader("--marine --combined --format csv region");
    const std::vector<std::map<std::string, std::string>> marineRows = csvRows(marine.out);
    ASSERT_EQ(marineRows.size(), 2U) << marine.out;
    EXPECT_EQ(marineRows[0].at("file"), "region/b/nested/harbour.all");
    EXPECT_EQ(marineRows[1].at("file"), "region/linked-file.all");
    EXPECT_EQ(marine.status, 0) << marine.err;
}

TEST_F(GradeRegion, JsonAndTheTableCarryTheSavedParts) {
    makeRegion();
    const ProgramRun j =
        runGrader("--combined --format json region/a/settled.fws region/broken.fws");
    StrictJsonReader json;
    const std::optional<JsonValue> rows = json.read(j.out);
    ASSERT_TRUE(rows) << json.error() << j.out;
    ASSERT_EQ(rows->items.size(), 2U);
    const JsonValue& settled = rows->items[0];
    const std::vector<std::string> lastKeys{"grade_high", "sic", "sfrg", "followup"};
    EXPECT_EQ(std::vector<std::string>(settled.keys.end() - 4, settled.keys.end()), lastKeys);
    EXPECT_EQ(settled.at("sic").text, openAlone("region/a/settled.fws").sic);
    EXPECT_EQ(settled.at("sfrg").text, "Poor");
    EXPECT_EQ(settled.at("followup").text, "Fair and Poor");
    EXPECT_EQ(rows->items[1].at("sfrg").kind, JsonValue::Kind::Null);
    // Without --combined the keys are there, and null.
    writeFile("plain.csv", readFile(dataFile("sunnyside-beach-18W.csv").string()));
    const std::optional<JsonValue> plain =
        json.read(runGrader("--freshwater --format json plain.csv").out);
    ASSERT_TRUE(plain) << json.error();
    for (const std::string key : {"sic", "sfrg", "followup"}) {
        EXPECT_EQ(plain->items.at(0).at(key).kind, JsonValue::Kind::Null) << key;
        EXPECT_FALSE(plain->items.at(0).at(key).missing) << key;
    }

    // The table has SIC and SFRG columns with --combined only.
    const ProgramRun table = runGrader("--combined region/a/settled.fws");
    const std::string sic = openAlone("region/a/settled.fws").sic;
    const std::string header = table.out.substr(0, table.out.find('\n'));
    EXPECT_TRUE(header.ends_with("  SIC" + std::string(sic.size() - 3, ' ') + "  SFRG")) << header;
    EXPECT_TRUE(table.out.ends_with("  " + sic + "  Poor\n")) << table.out;
    const ProgramRun plainTable = runGrader("--freshwater plain.csv");
    EXPECT_EQ(plainTable.out.find("SIC"), std::string::npos) << plainTable.out;
}

TEST_F(GradeRegion, AFolderOfDataFilesTakesTheDataFilesInSortedOrder) {
    const std::string data = readFile(dataFile("sunnyside-beach-18W.csv").string());
    for (const std::string name : {"data/y.TSV", "data/sub/z.txt", "data/x.csv"}) {
        std::filesystem::create_directories(std::filesystem::path{name}.parent_path());
        writeFile(name, data);
    }
    writeFile("data/skipped.fws", data);
    writeFile("data/skipped.pdf", data);
    std::filesystem::create_directory("empty");
    const ProgramRun r = runGrader("--freshwater --format csv data empty");
    EXPECT_EQ(r.status, 1) << "a folder with nothing to grade is said";
    EXPECT_EQ(r.err, "kelpwise-grade: cannot list empty: no data files (.csv, .txt, .tsv) in it\n");
    const std::vector<std::map<std::string, std::string>> rows = csvRows(r.out);
    ASSERT_EQ(rows.size(), 3U) << r.out;
    EXPECT_EQ(rows[0].at("file"), "data/sub/z.txt");
    EXPECT_EQ(rows[1].at("file"), "data/x.csv");
    EXPECT_EQ(rows[2].at("file"), "data/y.TSV");
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("graded"), "true");
        EXPECT_EQ(row.at("sic"), "");
    }
}

// A folder's named pipes are no data files, whatever their names: opening one would wait for a
// writer that never comes. A link to one is passed over too; a broken link is still a row
// that says what is wrong.
TEST_F(GradeRegion, AFolderTakesItsFilesNotItsPipes) {
    const std::string data = readFile(dataFile("sunnyside-beach-18W.csv").string());
    std::filesystem::create_directory("data");
    writeFile("data/beach.csv", data);
    ASSERT_EQ(::mkfifo("data/pipe.csv", 0600), 0);
    std::filesystem::create_symlink("pipe.csv", "data/to-pipe.csv");
    std::filesystem::create_symlink("gone.csv", "data/broken.csv");
    const ProgramRun r = runGrader("--freshwater --format csv data");
    const std::vector<std::map<std::string, std::string>> rows = csvRows(r.out);
    ASSERT_EQ(rows.size(), 2U) << r.out << r.err;
    EXPECT_EQ(rows[0].at("file"), "data/beach.csv");
    EXPECT_EQ(rows[0].at("graded"), "true");
    EXPECT_EQ(rows[1].at("file"), "data/broken.csv");
    EXPECT_EQ(rows[1].at("graded"), "false");
}

}  // namespace
}  // namespace kelpwise
