#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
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

    void compareWith(const std::string& fileName) const {
        std::string all;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            all += "#### " + names_[i] + " (" + std::to_string(contents_[i].size()) + " bytes)\n";
            all += contents_[i];
        }
        if (recording()) {
            std::ofstream(fixture(fileName), std::ios::binary) << all;
            return;
        }
        const std::optional<std::string> kept = readWholeFile(fixture(fileName).string());
        ASSERT_TRUE(kept.has_value()) << fileName;
        if (*kept == all) {
            return;
        }
        // Name the first part that moved.
        std::size_t at = 0;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const std::string head =
                "#### " + names_[i] + " (" + std::to_string(contents_[i].size()) + " bytes)\n";
            if (kept->compare(at, head.size() + contents_[i].size(), head + contents_[i]) != 0) {
                FAIL() << fileName << ": part " << names_[i] << " differs:\n" << contents_[i];
            }
            at += head.size() + contents_[i].size();
        }
        FAIL() << fileName << " holds more than is made now";
    }

private:
    std::vector<std::string> names_;
    std::vector<std::string> contents_;
};

std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 15U];
        value >>= 4U;
    }
    return text;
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
            text += "chart\n";
        }
    }
    return text;
}

class ChecklistBytes : public testing::TempFolderTest {
protected:
    RecordingMessages messages;

    template <typename Checklist>
    Checklist readReport(const std::string& bytes, SicSource source = SicSource::ReportFile) {
        writeFile("in.txt", bytes);
        Checklist read;
        static_cast<void>(readSicReport(read, "in.txt", source, messages));
        return read;
    }

    // Every way of spoiling one field of one line a little: each shorter prefix of the field,
    // and each of its first 60 characters changed. The records read from the spoilt reports,
    // written again, are summed up by a hash per line of the report.
    template <typename Checklist>
    std::string spoiltReadings(const std::string& report) {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < report.size();) {
            const std::size_t end = report.find("\r\n", at);
            lines.push_back(report.substr(at, end - at));
            at = end == std::string::npos ? report.size() : end + 2;
        }
        std::string summary;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            std::uint64_t hash = 14695981039346656037ULL;
            const auto readWith = [&](const std::string& line) {
                std::string spoilt;
                for (std::size_t k = 0; k < lines.size(); ++k) {
                    spoilt += (k == l ? line : lines[k]) + "\r\n";
                }
                hash = fnv1a(hash, sicReportText(readReport<Checklist>(spoilt)));
            };
            const std::string& line = lines[l];
            std::size_t fieldStart = 0;
            while (fieldStart <= line.size()) {
                std::size_t fieldEnd = line.find(',', fieldStart);
                if (fieldEnd == std::string::npos) {
                    fieldEnd = line.size();
                }
                for (std::size_t cut = fieldStart; cut < fieldEnd; ++cut) {
                    readWith(line.substr(0, cut) + line.substr(fieldEnd));
                }
                for (std::size_t c = fieldStart; c < fieldEnd && c < fieldStart + 60; ++c) {
                    std::string changed = line;
                    changed[c] = changed[c] == '#' ? '%' : '#';
                    readWith(changed);
                }
                fieldStart = fieldEnd + 1;
            }
            summary += "line " + std::to_string(l + 1) + " " + hex(hash) + "\n";
        }
        return summary;
    }
};

TEST_F(ChecklistBytes, WrittenReportsAreTheBytesTheyHaveAlwaysBeen) {
    for (const bool freshwater : {true, false}) {
        Parts parts;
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
        parts.compareWith(freshwater ? "freshwater-written.txt" : "marine-written.txt");
    }
}

TEST_F(ChecklistBytes, ReadReportsWriteBackAsTheyHaveAlwaysDone) {
    for (const std::string name : {"freshwater-full-yes.fsf", "freshwater-full-no.fsf",
                                   "marine-full-yes.sic", "marine-full-no.sic"}) {
        const std::string report = readFile(fixture(name).string());
        const bool freshwater = name.starts_with("freshwater");
        Parts parts;
        parts.add("read whole", freshwater ? sicReportText(readReport<FreshwaterChecklist>(report))
                                           : sicReportText(readReport<MarineChecklist>(report)));
        parts.add("spoilt", freshwater ? spoiltReadings<FreshwaterChecklist>(report)
                                       : spoiltReadings<MarineChecklist>(report));
        parts.compareWith(name + ".read.txt");
    }
}

TEST_F(ChecklistBytes, CombinedFilesAndReportSummariesAreTheBytesTheyHaveAlwaysBeen) {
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
            end = data.find('\n', end) + 1;
        }
        writeFile("sunnyside-beach-18W.csv", data.substr(0, end));
        for (int i = 0; i < 25; ++i) {
            AssessmentApp app;
            SiteAssessment& site = app.assessment(environment);
            site.mac.dataFileName = "sunnyside-beach-18W.csv";
            ASSERT_EQ(site.importMacData(MacSource::DataFile, messages), 1);
            if (freshwater) {
                site.checklist = random.freshwater();
            } else {
                site.checklist = random.marine();
            }
            site.calculateSfrg();
            const std::string name = freshwater ? "site.fws" : "site.all";
            ASSERT_TRUE(saveCombinedFile(site, name, messages));
            const std::string bytes = readFile(name);
            combined.add("random " + std::to_string(i), bytes);
            summaries.add("random " + std::to_string(i),
                          reportText(assessmentReport(site, context)));
        }
        combined.compareWith(freshwater ? "freshwater-combined.txt" : "marine-combined.txt");
        summaries.compareWith(freshwater ? "freshwater-summaries.txt" : "marine-summaries.txt");
    }
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace kelpwise
