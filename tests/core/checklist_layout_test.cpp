#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/recording_messages.h"
#include "random_checklists.h"
#include "report/checklist_summary.h"
#include "sic/checklist_report.h"
#include "sic/freshwater/freshwater_fields.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_fields.h"
#include "sic/marine/marine_sic_report.h"
#include "temp_folder.h"
#include "wider_checklist.h"

// A checklist table with one box more than the program's, in a group whose line was read over
// exactly as many words as the group had boxes: written, read back and summed up by the same
// code as the program's own tables, with nothing but the table changed.

namespace kelpwise {
namespace {

using testing::Fresh;
using testing::Goat;
using testing::kGoatLayout;
using testing::kLandUse;
using testing::kRural;
namespace fw = freshwater;

Goat goatOf(const Fresh& fresh, bool goats) {
    Goat goat;
    static_cast<Fresh&>(goat) = fresh;
    goat.goats = goats;
    return goat;
}

std::optional<std::string> fieldOf(const std::vector<ReportBlock>& blocks, const std::string& key) {
    for (const ReportBlock& block : blocks) {
        if (const auto* field = std::get_if<ReportField>(&block); field && field->key == key) {
            return field->value;
        }
    }
    return std::nullopt;
}

// Every block as one line of text, so that two summaries compare whole.
std::vector<std::string> linesOf(const std::vector<ReportBlock>& blocks) {
    std::vector<std::string> lines;
    for (const ReportBlock& block : blocks) {
        if (const auto* heading = std::get_if<ReportHeading>(&block)) {
            lines.push_back("# " + std::to_string(heading->level) + " " + heading->text);
        } else if (const auto* field = std::get_if<ReportField>(&block)) {
            lines.push_back(field->key + ": " + field->value);
        } else if (const auto* paragraph = std::get_if<ReportParagraph>(&block)) {
            lines.push_back(paragraph->text);
        } else {
            lines.emplace_back("(other)");
        }
    }
    return lines;
}

class ChecklistLayoutTest : public testing::TempFolderTest {
protected:
    // A report whose only land or water use is the group's last box, its word at `field`.
    template <typename Record>
    static std::string reportWithWordAt(const FlagGroup<Record>& group, std::size_t field) {
        std::string line;
        for (std::size_t k = group.firstWord; k < field; ++k) {
            line += "x,";  // a word of no box
        }
        line += std::string{group.rows.back().word} + ",";
        return crlf("Site\n********\nCatchment Assessment Checklist Results" +
                    std::string{group.written} + line + "\n");
    }

    // Whether a read of that report ticks the box.
    template <typename Record, typename Read>
    static bool ticksWordAt(const FlagGroup<Record>& group, std::size_t field, Read read) {
        writeFile("group.sic", reportWithWordAt(group, field));
        Record record;
        RecordingMessages messages;
        EXPECT_TRUE(read(record, messages));
        return record.*group.rows.back().member;
    }
};

TEST_F(ChecklistLayoutTest, WithoutTheNewBoxTheTableWritesAndSumsUpAsTheProgramsOwn) {
    testing::RandomChecklists random{5};
    for (int i = 0; i < 50; ++i) {
        const Fresh fresh = random.freshwater();
        const Goat goat = goatOf(fresh, false);
        ASSERT_EQ(sicReportText(goat, kGoatLayout), sicReportText(fresh)) << "record " << i;
        ASSERT_EQ(linesOf(checklistSummary(goat, kGoatLayout, "Lake")),
                  linesOf(checklistSummary(fresh, fw::kLayout, "Lake")))
            << "record " << i;
    }
}

TEST_F(ChecklistLayoutTest, TheNewBoxIsWrittenAfterTheOthersAndReadBack) {
    testing::RandomChecklists random{17};
    RecordingMessages messages;
    for (int i = 0; i < 50; ++i) {
        Goat written = goatOf(random.freshwater(), true);
        for (const FlagField<Goat>& row : kRural) {
            written.*row.member = true;  // goats the ninth word of its line
        }
        const std::string text = sicReportText(written, kGoatLayout);
        ASSERT_NE(text.find("\r\nSheep,Dairy,Beef,Feral,Pigs,Deer,Poultry,Horses,Goats,\r\n"),
                  std::string::npos)
            << text;
        writeFile("goats.fsf", text);

        Goat read;
        read.further.additionalRisk = written.further.additionalRisk;  // unanswered: unwritten
        ASSERT_TRUE(readSicReport(read, "goats.fsf", SicSource::ReportFile, messages, kGoatLayout));
        EXPECT_TRUE(read.goats) << text;
        Goat expected = written;
        Goat reset;
        reset.resetForImport();
        expected.sicInputFileName = reset.sicInputFileName;
        expected.sicOutputFileName = reset.sicOutputFileName;
        expected.impacts.takeEffectSnapshot();
        ASSERT_EQ(read, expected) << "record " << i << ":\n" << text;

        // The program's own table reads the same report without the box it does not have.
        Fresh fresh;
        fresh.further.additionalRisk = written.further.additionalRisk;
        ASSERT_TRUE(readSicReport(fresh, "goats.fsf", SicSource::ReportFile, messages));
        EXPECT_EQ(fresh, static_cast<const Fresh&>(expected)) << text;
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ChecklistLayoutTest, TheNewBoxIsListedInTheSummaryByItsLabel) {
    Goat goat;
    goat.sheep = true;
    goat.goats = true;
    EXPECT_EQ(fieldOf(checklistSummary(goat, kGoatLayout, "Lake"), "Rural land use"),
              "Sheep, Goats");
    goat.sheep = false;
    EXPECT_EQ(fieldOf(checklistSummary(goat, kGoatLayout, "Lake"), "Rural land use"), "Goats");
    goat.goats = false;
    EXPECT_EQ(fieldOf(checklistSummary(goat, kGoatLayout, "Lake"), "Rural land use"), "none");
}

// A group's line is read as far as it always has been, and never less far than the group has
// boxes: the last box's word is read at the last field, not one further.
TEST_F(ChecklistLayoutTest, AGroupsLineIsReadAsFarAsItHasAlwaysBeenAndAsItHasBoxes) {
    const auto fresh = [](Fresh& record, RecordingMessages& messages) {
        return readSicReport(record, "group.sic", SicSource::ReportFile, messages);
    };
    const auto sea = [](MarineChecklist& record, RecordingMessages& messages) {
        return readSicReport(record, "group.sic", SicSource::ReportFile, messages);
    };
    const auto goat = [](Goat& record, RecordingMessages& messages) {
        return readSicReport(record, "group.sic", SicSource::ReportFile, messages, kGoatLayout);
    };
    struct Case {
        std::string name;
        std::size_t lastField;
        std::function<bool(std::size_t)> ticksAt;
    };
    const auto caseOf = [](std::string name, const auto& group, std::size_t lastField, auto read) {
        return Case{std::move(name), lastField,
                    [group, read](std::size_t field) { return ticksWordAt(group, field, read); }};
    };
    const std::vector<Case> cases{
        caseOf("freshwater land cover", fw::kLandCoverGroup, 9, fresh),
        caseOf("freshwater urban", fw::kUrbanGroup, 9, fresh),
        caseOf("freshwater rural", fw::kRuralGroup, 8, fresh),
        caseOf("freshwater boating", fw::kBoatingGroup, 7, fresh),
        caseOf("marine land cover", marine::kLandCoverGroup, 9, sea),
        caseOf("marine urban", marine::kUrbanGroup, 9, sea),
        caseOf("marine rural", marine::kRuralGroup, 7, sea),
        caseOf("marine area", marine::kMarineAreaGroup, 7, sea),
        caseOf("rural with goats", std::get<FlagGroup<Goat>>(kLandUse[3]), 9, goat),
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.ticksAt(c.lastField)) << c.name;
        EXPECT_FALSE(c.ticksAt(c.lastField + 1)) << c.name;
    }
}

// The line after a heading whose words are on the next line is those words: the entries
// before that heading do not read it, though the ones after the last such heading do.
TEST_F(ChecklistLayoutTest, TheLineAfterAHeadingThatReadsOnIsItsWords) {
    struct Case {
        std::string name;
        std::string uses;
        std::string animalWastes;
        int bathingArea;
    };
    const std::vector<Case> cases{
        {"words of their own", "Part B: Rural Land Use: \n\nDisposal of Animal Wastes: ,kept\n",
         "kept", 0},
        {"animal wastes as the rural words",
         "Part B: Rural Land Use: \nDisposal of Animal Wastes: ,lost\n", "", 0},
        {"a bathing area as the water-use words",
         "Part C: Water Uses: \nSize of Bathing Area: ,Area:,40,Area (square metres):,40\n", "",
         40},
    };
    for (const Case& c : cases) {
        writeFile("uses.sic",
                  crlf("Site\n********\nCatchment Assessment Checklist Results\n" + c.uses));
        RecordingMessages messages;
        Fresh fresh;
        ASSERT_TRUE(readSicReport(fresh, "uses.sic", SicSource::ReportFile, messages));
        EXPECT_EQ(fresh.animalWasteDisposal, c.animalWastes) << c.name;
        EXPECT_EQ(fresh.bathingArea, c.bathingArea) << c.name;
        MarineChecklist sea;
        ASSERT_TRUE(readSicReport(sea, "uses.sic", SicSource::ReportFile, messages));
        EXPECT_EQ(sea.animalWasteDisposal, c.animalWastes) << c.name;
        EXPECT_EQ(sea.bathingArea, c.bathingArea) << c.name;
    }
}

}  // namespace
}  // namespace kelpwise
