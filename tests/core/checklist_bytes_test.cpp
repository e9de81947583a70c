/*
 * Compares what the program writes from checklists, byte for byte, with fixture files, and writes
 * those files when the recording variable is set. Parts gathers named pieces of output and either
 * saves them or checks them against a fixture, while keptParts reads such a file back into its
 * pieces. Checklists come from generators with fixed seeds, or from full reports that are read
 * whole and with one field spoilt at a time. The results of spoilt readings are kept as one hash
 * per report line, and those lines are shared out over parameterised tests. One run with recording
 * on must come before the comparisons have anything to compare with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/recording_messages.h"
#include "common/text_fields.h"
#include "example_records.h"
#include "random_checklists.h"
#include "report/assessment_report.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"
#include "temp_folder.h"

// The bytes that the checklists' reports, combined files and summaries have always had, kept
// as fixtures: a change to how the checklists are put together must leave every one of them
// as it is. KELPWISE_RECORD_FIXTURES=1 writes the fixtures anew instead of comparing.

namespace kelpwise {
namespace {

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path{KELPWISE_TEST_DATA} / "checklist-bytes" / name;
}

// Only the exact value "1" records; with the variable unset, or set to anything else such as "0"
// or "true", the tests compare.
bool recording() {
    const char* value = std::getenv("KELPWISE_RECORD_FIXTURES");
    return value != nullptr && std::string_view{value} == "1";
}

// Parts of a fixture, each headed by a line of its own, so that a difference names its part.
class Parts {
public:
    void add(const std::string& name, const std::string& bytes) {
        names_.push_back(name);
        contents_.push_back(bytes);
    }

    // Joins the parts into one text, then writes it or compares it. The order of the add calls is
    // part of the fixture, so moving a part counts as a difference.
    void compareWith(const std::string& fileName) const {
        std::string all;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            // A part "new" of 12 bytes is headed "#### new (12 bytes)". Nothing is added after the
            // contents, so the next heading follows at once; the size is what lets keptParts step
            // over contents that hold line ends or "####" themselves.
            all += "#### " + names_[i] + " (" + std::to_string(contents_[i].size()) + " bytes)\n";
            all += contents_[i];
        }
        // Binary mode keeps the CR LF pairs as they are; text mode would change line ends on
        // Windows and the sizes in the headings would no longer fit.
        if (recording()) {
            std::ofstream(fixture(fileName), std::ios::binary) << all;
            return;
        }
        const std::optional<std::string> kept = readWholeFile(fixture(fileName).string());
        // A fatal assertion leaves only this method, so a caller that loops goes on to its next
        // fixture.
        ASSERT_TRUE(kept.has_value()) << fileName;
        if (*kept == all) {
            return;
        }
        // Name the first part that moved.
        std::size_t at = 0;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const std::string head =
                "#### " + names_[i] + " (" + std::to_string(contents_[i].size()) + " bytes)\n";
            // The position moves on only after a part has matched, so it cannot pass the end of
            // the kept text. If the kept file is too short, compare sees a shorter piece and
            // reports this part.
            if (kept->compare(at, head.size() + contents_[i].size(), head + contents_[i]) != 0) {
                FAIL() << fileName << ": part " << names_[i] << " differs:\n" << contents_[i];
            }
            at += head.size() + contents_[i].size();
        }
        // Reached when each part matched in turn but the whole did not, which leaves only extra
        // bytes at the end of the kept file.
        FAIL() << fileName << " holds more than is made now";
    }

private:
    std::vector<std::string> names_;
    std::vector<std::string> contents_;
};

// 64-bit FNV-1a. The hash so far is passed in, so calls can be chained over many texts; a new
// chain starts from the offset basis, as in spoiltReading.
std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        // Without the cast a char above 127 would be negative where char is signed, and would flip
        // the high bits too, so the hash would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Gives 16 digits whatever the value, filled from the right four bits at a time: 255 becomes
// fourteen zeros and "ff". The fixed width keeps the recorded lines alike.
std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 15U];
        value >>= 4U;
    }
    return text;
}

// A report's lines, without their CR LF.
std::vector<std::string> linesOf(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < report.size();) {
        // A last line without CR LF is kept, since substr cuts the overlong count down to what is
        // left. A report that does end in CR LF gets no empty line after it: "a", CR LF, "b", CR
        // LF gives two lines.
        const std::size_t end = report.find("\r\n", at);
        lines.push_back(report.substr(at, end - at));
        at = end == std::string::npos ? report.size() : end + 2;
    }
    return lines;
}

// Text split after each '\n', the '\n' kept.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        // When no line end is left, find gives npos and the minimum picks the last character, so
        // an unfinished last line is kept whole. The loop runs only on text that is not empty, so
        // size() - 1 does not wrap.
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1);
        lines.push_back(text.substr(at, end + 1 - at));
        at = end + 1;
    }
    return lines;
}

// A kept fixture's parts, read back by the heading lines that Parts writes; nothing at all
// when the file is not made of whole parts.
std::vector<std::pair<std::string, std::string>> keptParts(const std::string& fileName) {
    std::vector<std::pair<std::string, std::string>> parts;
    const std::optional<std::string> kept = readWholeFile(fixture(fileName).string());
    if (!kept) {
        return parts;
    }
    for (std::size_t at = 0; at < kept->size();) {
        const std::size_t end = kept->find('\n', at);
        // Searching backwards from the line end finds the bracket before the size, even if the
        // part's name holds " (" as well. The search may also run back into an earlier part, which
        // the test for open < at below catches.
        const std::size_t open = kept->rfind(" (", end);
        if (kept->compare(at, 5, "#### ") != 0 || end == std::string::npos ||
            open == std::string::npos || open < at) {
            return {};
        }
        // The text handed over is like "12 bytes)"; stoul stops at the first character that is no
        // digit and gives 12.
        const std::size_t size = std::stoul(kept->substr(open + 2, end - open - 2));
        // A size that reaches past the end means a file cut short. The parts already found are
        // dropped too, so callers see an empty list and not half a fixture.
        if (end + 1 + size > kept->size()) {
            return {};
        }
        parts.emplace_back(kept->substr(at + 5, open - at - 5), kept->substr(end + 1, size));
        at = end + 1 + size;
    }
    return parts;
}

// The report model as text: every block in order.
std::string reportText(const AssessmentReport& report) {
    std::string text = "title " + report.title + "\n";
    for (const ReportBlock& block : report.blocks) {
        if (const auto* heading = std::get_if<ReportHeading>(&block)) {
            text += "h" + std::to_string(heading->level) + " " + heading->text + "\n";
        } else if (const auto* field = std::get_if<ReportField>(&block)) {
            text += "f " + field->key + " = " + field->value + "\n";
        } else if (const auto* paragraph = std::get_if<ReportParagraph>(&block)) {
            text += "p " + paragraph->text + "\n";
        } else if (const auto* table = std::get_if<ReportTable>(&block)) {
            text += "t";
            for (const std::string& cell : table->header) {
                text += " | " + cell;
            }
            text += "\n";
            for (const std::vector<std::string>& row : table->rows) {
                for (const std::string& cell : row) {
                    text += " | " + cell;
                }
                text += "\n";
            }
        } else if (const auto* grades = std::get_if<ReportGrades>(&block)) {
            for (const ReportField& grade : grades->grades) {
                text += "g " + grade.key + " = " + grade.value + "\n";
            }
            for (const std::string& note : grades->notes) {
                text += "n " + note + "\n";
            }
        } else {
            // The last branch takes whatever the others did not, and writes no contents: a change
            // inside such a block does not show in the summaries. A new kind of block needs a
            // branch of its own to be compared.
            text += "chart\n";
        }
    }
    return text;
}

// Gives the tests a temporary folder, one collector of messages, and helpers that read a report
// and write the record out again. Writing the record is how two readings are compared: what does
// not reach the written report goes unnoticed.
class ChecklistBytes : public testing::TempFolderTest {
protected:
    RecordingMessages messages;

    template <typename Checklist>
    Checklist readReport(const std::string& bytes, SicSource source = SicSource::ReportFile) {
        // Every reading overwrites the same file and starts from a new record, so one spoilt
        // report leaves nothing behind for the next.
        writeFile("in.txt", bytes);
        Checklist read;
        // The result is dropped on purpose: a spoilt report may be refused, and the record as it
        // stands after that is still what gets compared.
        static_cast<void>(readSicReport(read, "in.txt", source, messages));
        return read;
    }

    // Every way of spoiling one field of line `l` a little: each shorter prefix of the field,
    // and each of its first 60 characters changed. The records read from the spoilt reports,
    // written again, are summed up by one hash, on a line of the summary of its own.
    template <typename Checklist>
    std::string spoiltReading(const std::vector<std::string>& lines, std::size_t l) {
        // The FNV-1a offset basis. A line with no characters to spoil, such as an empty one, is
        // recorded with this value unchanged.
        std::uint64_t hash = 14695981039346656037ULL;
        // Puts the report together again with only line l replaced, reads it, and adds the
        // rewritten record to the hash. The hash depends on the order of these calls, so the loops
        // below cannot be swapped without recording anew.
        const auto readWith = [&](const std::string& line) {
            std::string spoilt;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                spoilt += (k == l ? line : lines[k]) + "\r\n";
            }
            hash = fnv1a(hash, sicReportText(readReport<Checklist>(spoilt)));
        };
        const std::string& line = lines[l];
        std::size_t fieldStart = 0;
        // The comparison includes line.size() so that the empty field after a closing comma is
        // visited too; it gives no readings, and the step past it ends the loop.
        while (fieldStart <= line.size()) {
            std::size_t fieldEnd = line.find(',', fieldStart);
            if (fieldEnd == std::string::npos) {
                fieldEnd = line.size();
            }
            // The field "Sheep" is read as nothing, "S", "Sh", "She" and "Shee", with the comma
            // and the later fields kept in place. The full field is left out, being the line
            // unspoilt.
            for (std::size_t cut = fieldStart; cut < fieldEnd; ++cut) {
                readWith(line.substr(0, cut) + line.substr(fieldEnd));
            }
            for (std::size_t c = fieldStart; c < fieldEnd && c < fieldStart + 60; ++c) {
                std::string changed = line;
                // A '#' already there becomes '%', so each reading really differs from the line.
                // With the prefixes, a field of 5 characters makes 10 readings and one of 80 makes
                // 140.
                changed[c] = changed[c] == '#' ? '%' : '#';
                readWith(changed);
            }
            fieldStart = fieldEnd + 1;
        }
        return "line " + std::to_string(l + 1) + " " + hex(hash) + "\n";
    }

    // Picks the checklist type by the report's name: any name that does not start with
    // "freshwater" is read as marine.
    std::string spoiltReading(const std::string& name, const std::vector<std::string>& lines,
                              std::size_t l) {
        return name.starts_with("freshwater") ? spoiltReading<FreshwaterChecklist>(lines, l)
                                              : spoiltReading<MarineChecklist>(lines, l);
    }

    std::string readWhole(const std::string& name, const std::string& report) {
        return name.starts_with("freshwater")
                   ? sicReportText(readReport<FreshwaterChecklist>(report))
                   : sicReportText(readReport<MarineChecklist>(report));
    }
};

TEST_F(ChecklistBytes, WrittenReportsAreTheBytesTheyHaveAlwaysBeen) {
    for (const bool freshwater : {true, false}) {
        Parts parts;
        // A fixed seed makes the same records on every run. The records come from one sequence, so
        // an extra draw, or a change in what one draw uses up, moves all the later ones.
        testing::RandomChecklists random{freshwater ? 101U : 202U};
        if (!freshwater) {
            parts.add("example", sicReportText(testing::marineExample()));
        }
        parts.add("new", freshwater ? sicReportText(FreshwaterChecklist{})
                                    : sicReportText(MarineChecklist{}));
        for (int i = 0; i < 120; ++i) {
            parts.add("random " + std::to_string(i), freshwater ? sicReportText(random.freshwater())
                                                                : sicReportText(random.marine()));
        }
        // Compared inside the loop, so the marine reports are still checked when the freshwater
        // ones differ.
        parts.compareWith(freshwater ? "freshwater-written.txt" : "marine-written.txt");
    }
}

// Used by both the whole readings and the shares. A name added here needs its report and its
// ".read.txt" among the fixtures, and must start with "freshwater" if it is to be read as such.
const std::vector<std::string> kFullReports{"freshwater-full-yes.fsf", "freshwater-full-no.fsf",
                                            "marine-full-yes.sic", "marine-full-no.sic"};

// Each fixture "<report>.read.txt" holds the report read whole, then a line per report line
// for its spoilt readings. The spoilt readings take long, so they are checked in shares of
// the lines, each a test of its own, and here the rest: the whole reading, and that the
// spoilt part has a line for every line of the report.
TEST_F(ChecklistBytes, ReadReportsWriteBackAsTheyHaveAlwaysDone) {
    for (const std::string& name : kFullReports) {
        SCOPED_TRACE(name);
        // The full reports are input only: recording rewrites their ".read.txt" files but not the
        // reports themselves.
        const std::string report = readFile(fixture(name).string());
        const std::vector<std::string> lines = linesOf(report);
        if (recording()) {
            Parts parts;
            parts.add("read whole", readWhole(name, report));
            std::string spoilt;
            // Recorded in line order, which is what lets the shares look up the hash of line l at
            // index l.
            for (std::size_t l = 0; l < lines.size(); ++l) {
                spoilt += spoiltReading(name, lines, l);
            }
            parts.add("spoilt", spoilt);
            parts.compareWith(name + ".read.txt");
            continue;
        }
        const auto kept = keptParts(name + ".read.txt");
        // A missing or damaged fixture gives an empty list, so this must stop the test before
        // kept[0] and kept[1] are used.
        ASSERT_EQ(kept.size(), 2U);
        EXPECT_EQ(kept[0].first, "read whole");
        EXPECT_EQ(kept[0].second, readWhole(name, report));
        EXPECT_EQ(kept[1].first, "spoilt");
        const std::vector<std::string> spoilt = splitLines(kept[1].second);
        ASSERT_EQ(spoilt.size(), lines.size());
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_TRUE(spoilt[l].starts_with("line " + std::to_string(l + 1) + " ")) << spoilt[l];
        }
    }
}

// One share of a full report's lines: every kShares-th line from `share`.
struct SpoiltShare {
    std::string report;
    std::size_t share = 0;
};
// Changing this only deals the lines out differently and renames the tests; the fixtures hold one
// entry per line and stay valid.
constexpr std::size_t kShares = 8;

// GoogleTest finds this by its name and argument type, and uses it to describe the parameter in
// its output. Shares count from 0 in the code and from 1 in what people read.
void PrintTo(const SpoiltShare& share, std::ostream* out) {
    *out << share.report << " share " << share.share + 1 << " of " << kShares;
}

class SpoiltReadings : public ChecklistBytes, public ::testing::WithParamInterface<SpoiltShare> {};

TEST_P(SpoiltReadings, ReadAsTheyHaveAlwaysBeen) {
    // While recording, the fixture is being replaced by the other test, so there is nothing
    // settled to compare with.
    if (recording()) {
        GTEST_SKIP() << "ChecklistBytes.ReadReportsWriteBackAsTheyHaveAlwaysDone records them";
    }
    const std::string& name = GetParam().report;
    const std::vector<std::string> lines = linesOf(readFile(fixture(name).string()));
    const auto kept = keptParts(name + ".read.txt");
    ASSERT_EQ(kept.size(), 2U);
    const std::vector<std::string> spoilt = splitLines(kept[1].second);
    ASSERT_EQ(spoilt.size(), lines.size());
    for (std::size_t l = GetParam().share; l < lines.size(); l += kShares) {
        EXPECT_EQ(spoiltReading(name, lines, l), spoilt[l]) << name << " line " << l + 1;
    }
}

// Pairs each report with each share: 4 reports by 8 shares make 32 tests.
std::vector<SpoiltShare> spoiltShares() {
    std::vector<SpoiltShare> shares;
    for (const std::string& report : kFullReports) {
        for (std::size_t share = 0; share < kShares; ++share) {
            shares.push_back({report, share});
        }
    }
    return shares;
}

INSTANTIATE_TEST_SUITE_P(ChecklistBytes, SpoiltReadings, ::testing::ValuesIn(spoiltShares()),
                         [](const ::testing::TestParamInfo<SpoiltShare>& share) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "marine-full-no.sic" with share 0 becomes
                             // "marine_full_no_sic_share1of8".
                             std::string name = share.param.report;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return c == '-' || c == '.'; }, '_');
                             return name + "_share" + std::to_string(share.param.share + 1) + "of" +
                                    std::to_string(kShares);
                         });

TEST_F(ChecklistBytes, CombinedFilesAndReportSummariesAreTheBytesTheyHaveAlwaysBeen) {
    // Date, version and file name are fixed here, so the summaries do not change with the day or
    // the build.
    const ReportContext context{"2026-12-22", "1.0", "sunnyside-beach-18W.csv"};
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        const bool freshwater = environment == Environment::Freshwater;
        testing::RandomChecklists random{freshwater ? 303U : 404U};
        Parts combined;
        Parts summaries;
        // A bare name, as the files name the data file they were made from; a few samples,
        // as the checklist is what is kept here.
        const std::string data = readFile(dataFile("sunnyside-beach-18W.csv").string());
        std::size_t end = 0;
        for (int line = 0; line < 40; ++line) {
            // Each pass moves end to just after the next line end, so after 40 passes it is the
            // length of the first 40 lines. The data file must have at least that many line ends.
            end = data.find('\n', end) + 1;
        }
        writeFile("sunnyside-beach-18W.csv", data.substr(0, end));
        for (int i = 0; i < 25; ++i) {
            // A new application for each record, so that no result of the last one is carried
            // over. The site is a reference into it and is used only while it lives.
            AssessmentApp app;
            SiteAssessment& site = app.assessment(environment);
            site.mac.dataFileName = "sunnyside-beach-18W.csv";
            ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
            if (freshwater) {
                site.checklist = random.freshwater();
            } else {
                site.checklist = random.marine();
            }
            // Comes after both the samples and the checklist are in place, and before the file and
            // the summary are made from the site.
            site.calculateSfrg();
            const std::string name = freshwater ? "site.fws" : "site.all";
            ASSERT_TRUE(saveCombinedFile(site, name, messages));
            // Reads the saved file back from disk, so that what is compared is what a user would
            // have. The next record overwrites the same name.
            const std::string bytes = readFile(name);
            combined.add("random " + std::to_string(i), bytes);
            // Both fixtures use the same part names, so "random 7" is the same record in the
            // combined file and in the summaries.
            summaries.add("random " + std::to_string(i),
                          reportText(assessmentReport(site, context)));
        }
        combined.compareWith(freshwater ? "freshwater-combined.txt" : "marine-combined.txt");
        summaries.compareWith(freshwater ? "freshwater-summaries.txt" : "marine-summaries.txt");
    }
    // The collector is shared by both environments, so this covers all 50 imports and saves: none
    // of them may tell the user anything.
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace kelpwise
