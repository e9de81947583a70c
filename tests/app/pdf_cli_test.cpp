#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../core/temp_folder.h"

namespace kelpwise {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class PdfCli : public testing::TempFolderTest {
protected:
    // Runs `program` with `arguments` (quoted where needed) in the test's folder, as on a
    // machine with no display at all, in the locale `locale`.
    static ProgramRun run(const std::string& program, const std::string& arguments,
                          const std::string& locale = "en_NZ.UTF-8") {
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=" + locale + " '" +
            program + "' " + arguments + " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        ProgramRun result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile("out.txt");
        result.err = readFile("err.txt");
        return result;
    }
    static ProgramRun kelpwise(const std::string& arguments,
                               const std::string& locale = "en_NZ.UTF-8") {
        return run(KELPWISE_PROGRAM, arguments, locale);
    }

    // What a poppler tool prints about `pdf` (pdftotext: its text; pdfinfo: its pages).
    static std::string poppler(const std::string& tool, const std::string& pdf) {
        const std::string command = tool + (tool == "pdfimages" ? " -list" : "") + " '" + pdf +
                                    "'" + (tool == "pdftotext" ? " -" : "") + " >poppler.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readFile("poppler.txt");
    }

    static std::string example(const std::string& name) {
        return std::string{KELPWISE_EXAMPLES} + "/" + name;
    }
};

// `text` without its spaces and line breaks: a line as long as a file's path is wrapped where
// the page ends, which depends on the folder the file is in.
std::string withoutWhitespace(std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

struct ExampleReport {
    const char* file;
    std::vector<const char*> texts;   // each a line of the report's text
    std::vector<const char*> grades;  // the lines of the block that opens the report
    int firstSeason;                  // the chart names every season from it to 2024
};

const std::vector<ExampleReport> kExamples{
    {"freshwater-sunnyside-assessment.fws",
     {"Site: Sunnyside Beach 18W", "Environment: Freshwater", "MAC grade: D",
      "Hazen 95th percentile: 1000",
      "Data set extent: Complete Data Set (5 years with at least 100 samples)", "SIC: Very Low",
      "Primary impact: 0: No significant source indicated.",
      "10: The incidence and density of birdlife - present, without significant impact",
      "SFRG grade: Followup", "Follow-up between: Fair and Poor", "Page 1 of ",
      // The chart's texts, as text: its axes and every line's label.
      "E. coli / 100 mL (log scale)", "Season (1 November to 31 October)",
      "Hazen 95th percentile 1000.0", "C/D limit 550", "A/B limit 130",
      // How sure the grade is, and the grade at every season's end.
      "How sure: MAC D (certain at 90 %); 90 % range 840 to 1000", "Grade by season",
      "C from 2015 to 2016, D since 2017."},
     {"SFRG: Followup, between Fair and Poor",
      "MAC: D (Hazen 95th percentile 1000; certain at 90 %)", "SIC: Very Low",
      "The MAC and the SIC disagree"},
     2007},
    {"marine-harbour-bay-assessment.all",
     {"Site: Harbour Bay (made-up example)", "Environment: Marine", "MAC grade: B",
      "Hazen 95th percentile: 113", "SIC: Low",
      "Primary impact: 14: River - focal points of drainage",
      "8: Birds - present, without significant impact", "SFRG grade: Good", "Page 1 of ",
      "Enterococci / 100 mL (log scale)", "Hazen 95th percentile 113.0", "C/D limit 500",
      "How sure: MAC B (certain at 90 %); 90 % range 96 to 149", "Grade by season", "B in 2024."},
     {"SFRG: Good", "MAC: B (Hazen 95th percentile 113; certain at 90 %)", "SIC: Low"},
     2020},
};

// One test per example, as each runs the program and reads its PDF back.
class PdfCliExample : public PdfCli, public ::testing::WithParamInterface<ExampleReport> {};

void PrintTo(const ExampleReport& example, std::ostream* out) {
    *out << example.file;
}

TEST_P(PdfCliExample, EachExampleBecomesAReportWithoutADisplay) {
    const ExampleReport& expected = GetParam();
    const ProgramRun result = kelpwise("--pdf '" + example(expected.file) + "' report.pdf");
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(std::filesystem::exists("report.pdf"));
    EXPECT_EQ(readFile("report.pdf").substr(0, 5), "%PDF-");
    if (!installed("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const std::string text = poppler("pdftotext", "report.pdf");
    for (const char* line : expected.texts) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
    }
    // The file is named as it was given, however long its path and wherever it wraps.
    const std::string source = "Source data file: " + example(expected.file);
    EXPECT_NE(withoutWhitespace(text).find(withoutWhitespace(source)), std::string::npos)
        << source << "\n---\n"
        << text;
    // A settled grade asks for nothing.
    EXPECT_EQ(text.find("Follow-up between") == std::string::npos,
              std::string{expected.file}.ends_with(".all"));
    // The answer first: the grades, in one block, before any of the detail.
    std::size_t at = 0;
    for (const char* line : expected.grades) {
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n---\n" << text;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_LT(at, text.find("Site: ")) << text;
    EXPECT_LT(text.find("SFRG: "), text.find("MAC: ")) << text;
    // Every season of the chart is named, the latest too.
    for (int season = expected.firstSeason; season <= 2024; ++season) {
        EXPECT_NE(text.find(std::to_string(season) + "\n"), std::string::npos) << season;
    }
    // The chart is drawn as lines and text: no picture at all (a header line and a rule).
    const std::string images = poppler("pdfimages", "report.pdf");
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    // Its fonts hold only the letters used, and a report of a few pages stays small.
    const std::string pdf = readFile("report.pdf");
    EXPECT_LT(pdf.size(), 150U * 1024U);
    std::size_t fonts = 0;
    for (std::size_t name = pdf.find("/FontName /"); name != std::string::npos;
         name = pdf.find("/FontName /", name + 1)) {
        const std::string tag = pdf.substr(name + 11, 7);  // a subset's "ABCDEF+"
        EXPECT_TRUE(tag[6] == '+' && std::all_of(tag.begin(), tag.begin() + 6,
                                                 [](char c) { return c >= 'A' && c <= 'Z'; }))
            << tag;
        ++fonts;
    }
    EXPECT_GE(fonts, 2U);  // regular and bold
}

INSTANTIATE_TEST_SUITE_P(PdfCli, PdfCliExample, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<ExampleReport>& example) {
                             std::string name = example.param.file;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return c == '-' || c == '.'; }, '_');
                             return name;
                         });

TEST_F(PdfCli, TheLocaleChoosesLetterOrA4) {
    if (!installed("pdfinfo")) {
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    }
    const std::string assessment = example("marine-harbour-bay-assessment.all");
    for (const auto& [locale, size] :
         {std::pair{"en_US.UTF-8", "(letter)"}, std::pair{"en_GB.UTF-8", "(A4)"},
          std::pair{"de_DE.UTF-8", "(A4)"}}) {
        ASSERT_EQ(kelpwise("--pdf '" + assessment + "' report.pdf", locale).status, 0) << locale;
        const std::string info = poppler("pdfinfo", "report.pdf");
        EXPECT_NE(info.find(size), std::string::npos) << locale << "\n" << info;
    }
}

TEST_F(PdfCli, AFileThatCannotBeReadIsAnErrorAndLeavesNoPdf) {
    std::filesystem::copy_file(dataFile("sunnyside-beach-18W.csv"), "samples-only.fws");
    std::filesystem::create_directory("folder.fws");
    struct Case {
        std::string arguments;
        std::string message;  // a line of standard error
    };
    const std::vector<Case> cases{
        {"--pdf missing.fws report.pdf",
         "kelpwise: missing.fws: Error: Error opening MAC data file missing.fws: No such file or "
         "directory\n"},
        {"--pdf folder.fws report.pdf",
         "kelpwise: folder.fws: Error: Error opening MAC data file folder.fws: Is a directory\n"},
        // Samples but no checklist: not a combined assessment, and said so once.
        {"--pdf samples-only.fws report.pdf",
         "kelpwise: samples-only.fws: Not a Saved Assessment: samples-only.fws holds MAC data, "
         "not a saved assessment: open it with Assess MAC \xE2\x86\x92 Import data\n"},
        {"--pdf samples.csv report.pdf",
         "kelpwise: samples.csv: not a saved combined assessment (.fws freshwater or .all "
         "marine)\n"},
        {"--pdf '" + example("marine-harbour-bay-assessment.all") + "' no-such-folder/report.pdf",
         "kelpwise: no-such-folder/report.pdf: the PDF cannot be written\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = kelpwise(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                 << result.err;
        // Said once: one line, whichever reader finds the fault.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists("report.pdf")) << c.arguments;
        EXPECT_FALSE(std::filesystem::exists("no-such-folder")) << c.arguments;
    }
}

struct stat statusOf(const std::string& name) {
    struct stat status {};
    EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
    return status;
}

// The names in the test's folder, sorted, but for the run's own output.
std::vector<std::string> folderNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::string name = entry.path().filename().string();
        if (name != "out.txt" && name != "err.txt") {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PdfCli, TheReportNeverReplacesItsInput) {
    struct Case {
        const char* name;
        std::function<void()> make;  // makes the names below beside a.fws
        std::string assessment;
        std::string out;
    };
    const std::vector<Case> cases{
        {"the same name", [] {}, "a.fws", "a.fws"},
        {"another path to it", [] {}, "a.fws", "./a.fws"},
        {"a symbolic link to it", [] { std::filesystem::create_symlink("a.fws", "link.pdf"); },
         "a.fws", "link.pdf"},
        {"a link to a link to it",
         [] {
             std::filesystem::create_symlink("a.fws", "link.pdf");
             std::filesystem::create_symlink("link.pdf", "link2.pdf");
         },
         "a.fws", "link2.pdf"},
        {"a hard link to it", [] { std::filesystem::create_hard_link("a.fws", "hard.pdf"); },
         "a.fws", "hard.pdf"},
        {"the input read through a link",
         [] { std::filesystem::create_symlink("a.fws", "in.fws"); }, "in.fws", "a.fws"},
    };
    const std::string original = readFile(example("freshwater-sunnyside-assessment.fws"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : folderNames()) {
            std::filesystem::remove(name);
        }
        writeFile("a.fws", original);
        c.make();
        const struct stat before = statusOf("a.fws");
        const std::vector<std::string> names = folderNames();
        const ProgramRun result = kelpwise("--pdf '" + c.assessment + "' '" + c.out + "'");
        EXPECT_EQ(result.status, 1);
        const std::string message = "kelpwise: " + c.out + ": Error: The report " + c.out +
                                    " would replace the input file " + c.assessment + "\n";
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_TRUE(readFile("a.fws") == original) << "the assessment was changed";
        const struct stat after = statusOf("a.fws");
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(folderNames(), names);  // nothing made beside it either
    }
}

TEST_F(PdfCli, APipeIsRefusedWithoutHanging) {
    ASSERT_EQ(::mkfifo("pipe.pdf", 0644), 0);
    // The pipe's other end is held open, so that a writer that opened it would not block in
    // open(); whatever it wrote would be here to read.
    const int reader = ::open("pipe.pdf", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ProgramRun result =
        kelpwise("--pdf '" + example("marine-harbour-bay-assessment.all") + "' pipe.pdf");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kelpwise: pipe.pdf: the PDF cannot be written\n"), std::string::npos)
        << result.err;
    EXPECT_TRUE(S_ISFIFO(statusOf("pipe.pdf").st_mode));
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0);  // no writer came, nothing was written
    ::close(reader);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"pipe.pdf"});
}

TEST_F(PdfCli, ADeviceIsRefusedAndStaysADevice) {
    // A node of the null device of our own, never a system one.
    if (::mknod("device.pdf", S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
    }
    const ProgramRun result =
        kelpwise("--pdf '" + example("marine-harbour-bay-assessment.all") + "' device.pdf");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kelpwise: device.pdf: the PDF cannot be written\n"),
              std::string::npos)
        << result.err;
    const struct stat after = statusOf("device.pdf");
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, makedev(1, 3));
}

TEST_F(PdfCli, AHardLinkedReportStaysOneFile) {
    writeFile("report.pdf", "old report\n");
    std::filesystem::create_hard_link("report.pdf", "other-name.pdf");
    const ino_t inode = statusOf("report.pdf").st_ino;
    const ProgramRun result =
        kelpwise("--pdf '" + example("marine-harbour-bay-assessment.all") + "' report.pdf");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(statusOf("report.pdf").st_ino, inode);
    EXPECT_EQ(statusOf("other-name.pdf").st_ino, inode);
    EXPECT_EQ(statusOf("report.pdf").st_nlink, 2U);
    const std::string pdf = readFile("report.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_TRUE(readFile("other-name.pdf") == pdf) << "the other name keeps the old file";
}

TEST_F(PdfCli, AReplacedReportKeepsItsModeAndOwner) {
    const std::string assessment = example("marine-harbour-bay-assessment.all");
    // Read-only: root may still write it, and then its mode stays; anyone else is refused.
    writeFile("read-only.pdf", "old report\n");
    ASSERT_EQ(::chmod("read-only.pdf", 0444), 0);
    const ProgramRun readOnly = kelpwise("--pdf '" + assessment + "' read-only.pdf");
    EXPECT_EQ(statusOf("read-only.pdf").st_mode & 07777, 0444U);
    if (::geteuid() == 0) {
        EXPECT_EQ(readOnly.status, 0) << readOnly.err;
        EXPECT_EQ(readFile("read-only.pdf").substr(0, 5), "%PDF-");
    } else {
        EXPECT_EQ(readOnly.status, 1);
        EXPECT_NE(readOnly.err.find("kelpwise: read-only.pdf: the PDF cannot be written\n"),
                  std::string::npos)
            << readOnly.err;
        EXPECT_EQ(readFile("read-only.pdf"), "old report\n");
    }

    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another owner";
    }
    writeFile("theirs.pdf", "old report\n");
    ASSERT_EQ(::chown("theirs.pdf", 4321, 4322), 0);
    ASSERT_EQ(::chmod("theirs.pdf", 0640), 0);
    const ProgramRun theirs = kelpwise("--pdf '" + assessment + "' theirs.pdf");
    EXPECT_EQ(theirs.status, 0) << theirs.err;
    const struct stat after = statusOf("theirs.pdf");
    EXPECT_EQ(after.st_uid, 4321U);
    EXPECT_EQ(after.st_gid, 4322U);
    EXPECT_EQ(after.st_mode & 07777, 0640U);
    EXPECT_EQ(readFile("theirs.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PdfCli, AWrongCommandLineSaysWhatIsWrong) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"--bogus", "kelpwise: Unknown option 'bogus'.\n"},
        {"--pdf only-one.fws",
         "kelpwise: --pdf takes the assessments and then the output: kelpwise --pdf ASSESSMENT "
         "OUT.pdf, or kelpwise --pdf FILE|FOLDER... OUT.pdf for a region\n"},
        {"one.csv two.csv", "kelpwise: one file at most: kelpwise [FILE]\n"},
    };
    for (const auto& [arguments, message] : cases) {
        // With a display (pretended) and without one, a wrong command line is said the same.
        for (const char* display : {"QT_QPA_PLATFORM=offscreen", "--"}) {
            SCOPED_TRACE(display);
            const ProgramRun result = run(
                "/usr/bin/env", std::string{display} + " '" + KELPWISE_PROGRAM + "' " + arguments);
            EXPECT_EQ(result.status, 2) << arguments;
            EXPECT_EQ(result.err, message) << arguments;
            EXPECT_EQ(result.out, "") << arguments;
        }
    }
}

TEST_F(PdfCli, AReportToStandardOutputIsWrittenThere) {
    const ProgramRun result =
        kelpwise("--pdf '" + example("marine-harbour-bay-assessment.all") + "' -");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, 5), "%PDF-");
    EXPECT_EQ(result.out.substr(result.out.find_last_not_of('\n') - 4, 5), "%%EOF");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{}));  // no file named "-"
    if (!installed("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    EXPECT_NE(poppler("pdftotext", "out.txt").find("Site: Harbour Bay (made-up example)"),
              std::string::npos);
}

TEST_F(PdfCli, AReportToStandardOutputNeverReplacesItsInput) {
    const std::string original = readFile(example("freshwater-sunnyside-assessment.fws"));
    writeFile("a.fws", original);
    const int raw =
        std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                     std::string{KELPWISE_PROGRAM} + "' --pdf a.fws - >>a.fws 2>err.txt")
                        .c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_EQ(readFile("err.txt"),
              "kelpwise: -: Error: The report standard output would replace the input file "
              "a.fws\n");
    EXPECT_TRUE(readFile("a.fws") == original) << "the assessment was changed";
}

TEST_F(PdfCli, AReportIsNotWrittenOntoATerminal) {
    if (!installed("script")) {
        GTEST_SKIP() << "script (util-linux) is not installed";
    }
    // script runs the program with a terminal as its standard output, and copies what that
    // terminal shows to out.txt.
    const std::string command = "'" + std::string{KELPWISE_PROGRAM} + "' --pdf '" +
                                example("marine-harbour-bay-assessment.all") + "' -";
    const ProgramRun result = run("script", "-qec \"" + command + "\" /dev/null");
    EXPECT_EQ(result.status, 2) << result.out;
    EXPECT_NE(result.out.find("kelpwise: --pdf will not write a PDF to a terminal"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("%PDF"), std::string::npos);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{}));
}

// Without a session's runtime folder, a run that opens no window says nothing it was not asked.
TEST_F(PdfCli, NoWindowNoNoticeWithoutARuntimeFolder) {
    const std::string assessment = "'" + example("marine-harbour-bay-assessment.all") + "'";
    for (const std::string& arguments : std::vector<std::string>{
             "--version", "--help", "--help-all", "--pdf " + assessment + " report.pdf",
             "--pdf " + assessment + " -"}) {
        const ProgramRun result =
            run("/usr/bin/env",
                "-u XDG_RUNTIME_DIR '" + std::string{KELPWISE_PROGRAM} + "' " + arguments);
        EXPECT_EQ(result.status, 0) << arguments;
        EXPECT_EQ(result.err, "") << arguments;
    }
    EXPECT_EQ(readFile("report.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PdfCli, HelpAndVersionNeedNoDisplay) {
    const std::string version = std::string{"kelpwise "} + KELPWISE_VERSION + "\n";
    for (const char* arguments : {"--version", "-v"}) {
        const ProgramRun result = kelpwise(arguments);
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.err;
        EXPECT_EQ(result.out, version) << arguments;
    }
    for (const char* arguments : {"--help", "-h", "--help-all"}) {
        const ProgramRun result = kelpwise(arguments);
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.err;
        for (const char* line : {"[options] [FILE]", "--pdf", "--version", "FILE ", ".fws"}) {
            EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
        }
    }
}

TEST_F(PdfCli, AWindowStillNeedsADisplay) {
    for (const char* arguments : {"", "data.csv"}) {
        const ProgramRun result = kelpwise(arguments);
        EXPECT_EQ(result.status, 1) << arguments;
        EXPECT_NE(result.err.find("kelpwise: no graphical display found"), std::string::npos)
            << arguments << "\n"
            << result.err;
    }
}

TEST_F(PdfCli, TheExamplesAreWhatTheProgramMakes) {
    std::filesystem::create_directory("made");
    const ProgramRun result =
        run(KELPWISE_MAKE_EXAMPLES, std::string{"'"} + KELPWISE_EXAMPLES + "' made");
    ASSERT_EQ(result.status, 0) << result.err;
    for (const ExampleReport& expected : kExamples) {
        EXPECT_EQ(readFile(std::string{"made/"} + expected.file), readFile(example(expected.file)))
            << expected.file << ": run kelpwise_make_examples examples examples";
    }
}

// A copy of the example `name` at `to` with its site renamed `site`.
void renamedExample(const std::string& name, const std::string& from, const std::string& site,
                    const std::filesystem::path& to) {
    std::string bytes = readWholeFile(std::string{KELPWISE_EXAMPLES} + "/" + name).value();
    for (std::size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + site.size())) {
        bytes.replace(at, from.size(), site);
    }
    if (to.has_parent_path()) {
        std::filesystem::create_directories(to.parent_path());
    }
    std::ofstream(to, std::ios::binary) << bytes;
}

// The lines of `text` that hold one of `names`, each as the name it holds, in order.
std::vector<std::string> namesInOrder(const std::string& text,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        for (const std::string& name : names) {
            if (line.find(name) != std::string::npos) {
                found.push_back(name);
                break;
            }
        }
        start = end + 1;
    }
    return found;
}

// A folder of saved assessments, searched with its subfolders, and one file beside it: one
// PDF, the region's table first and worst first, then every site's own report, the pages
// counted over the whole; the file that cannot be read is listed and said, and ends the run
// with 1.
TEST_F(PdfCli, ARegionBecomesOneReportWorstFirst) {
    const std::string freshwater = "freshwater-sunnyside-assessment.fws";
    const std::string marine = "marine-harbour-bay-assessment.all";
    const std::string sunnyside = "Sunnyside Beach 18W";
    const std::string harbour = "Harbour Bay (made-up example)";
    // Names short enough for one line of the table's column.
    renamedExample(freshwater, sunnyside, "Sunnyside", "region/west/sunnyside.fws");
    renamedExample(freshwater, sunnyside, "Aardvark", "region/west/deep/aardvark.fws");
    renamedExample(marine, harbour, "Harbour", "region/east/harbour.all");
    renamedExample(marine, harbour, "Zebra", "zebra.all");
    writeFile("region/east/broken.fws", "not an assessment\n");
    writeFile("region/notes.txt", "passed over\n");
    // A link back up would search the region for ever, or twice: it is not followed.
    std::filesystem::create_directory_symlink("..", "region/east/up");

    const ProgramRun result = kelpwise("--pdf region zebra.all region.pdf");
    EXPECT_EQ(result.status, 1) << result.err;
    // Each of the broken file's messages, as a single report says them; nothing else.
    EXPECT_EQ(result.err.find("kelpwise: region/east/broken.fws: "), 0U) << result.err;
    EXPECT_EQ(namesInOrder(result.err, {"kelpwise: region/east/broken.fws: "}).size(),
              static_cast<std::size_t>(std::count(result.err.begin(), result.err.end(), '\n')))
        << result.err;
    ASSERT_TRUE(std::filesystem::exists("region.pdf"));
    if (!installed("pdftotext") || !installed("pdfinfo")) {
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    }
    ASSERT_EQ(std::system("pdftotext -layout -f 1 -l 1 region.pdf first.txt"), 0);
    const std::string first = readFile("first.txt");
    const std::size_t countsAt = first.find("Sites per SFRG grade");
    ASSERT_NE(countsAt, std::string::npos) << first;
    const std::string table = first.substr(0, countsAt);
    const std::string counts = first.substr(countsAt);
    // Not read, then the follow-ups between Fair and Poor (MAC D), then Good (MAC B); by name
    // within each.
    const std::vector<std::string> worstFirst{"broken.fws", "Aardvark", "Sunnyside", "Harbour",
                                              "Zebra"};
    EXPECT_EQ(namesInOrder(table, worstFirst), worstFirst) << first;
    EXPECT_NE(table.find("Not read"), std::string::npos) << first;
    // The count per grade, one line each.
    for (const char* line :
         {"Not read", "Followup (Fair and Poor)", "Followup (Very Good and Good)"}) {
        EXPECT_NE(counts.find(line), std::string::npos) << line << "\n" << first;
    }
    const auto countOf = [&counts](const std::string& grade) {
        const std::size_t at = counts.find("\n" + grade + " ");
        return at == std::string::npos ? -1 : std::stoi(counts.substr(at + grade.size() + 2));
    };
    EXPECT_EQ(countOf("Not read"), 1) << counts;
    EXPECT_EQ(countOf("Followup (Fair and Poor)"), 2) << counts;
    EXPECT_EQ(countOf("Good"), 2) << counts;
    EXPECT_EQ(countOf("Very Good"), 0) << counts;

    // Every site's own report follows, in the table's order, each from a page of its own.
    const std::string text = poppler("pdftotext", "region.pdf");
    EXPECT_EQ(namesInOrder(text, {"assessment report: "}).size(), 4U) << text;
    std::size_t at = 0;
    for (const std::string title :
         {"Freshwater assessment report: Aardvark", "Freshwater assessment report: Sunnyside",
          "Marine assessment report: Harbour", "Marine assessment report: Zebra"}) {
        const std::size_t found = text.find(title, at);
        ASSERT_NE(found, std::string::npos) << title << "\n---\n" << text;
        EXPECT_EQ(text.substr(text.rfind('\f', found) + 1, title.size()), title);
        at = found;
    }
    // "Page N of M" over the whole document, once on every page.
    const std::string info = poppler("pdfinfo", "region.pdf");
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    const int pages = std::stoi(info.substr(pagesAt + 6));
    EXPECT_GT(pages, 5);
    for (int page = 1; page <= pages; ++page) {
        const std::string footer =
            "Page " + std::to_string(page) + " of " + std::to_string(pages) + "\n";
        EXPECT_NE(text.find(footer), std::string::npos) << footer;
    }
    EXPECT_EQ(namesInOrder(text, {"Page "}).size(), static_cast<std::size_t>(pages));
}

// Several files are one region even when each is a site; a single file stays one site's
// report; a folder with nothing to report writes nothing.
TEST_F(PdfCli, WhatMakesARegionReport) {
    const std::string assessment = example("marine-harbour-bay-assessment.all");
    ASSERT_EQ(kelpwise("--pdf '" + assessment + "' '" + assessment + "' two.pdf").status, 0);
    std::filesystem::create_directory("empty");
    writeFile("empty/notes.txt", "no assessment\n");
    const ProgramRun empty = kelpwise("--pdf empty empty.pdf");
    EXPECT_EQ(empty.status, 1);
    EXPECT_FALSE(std::filesystem::exists("empty.pdf"));
    EXPECT_NE(empty.err.find("kelpwise: empty: no saved assessment"), std::string::npos)
        << empty.err;
    // The report would replace one of the region's files: nothing is written.
    std::filesystem::copy_file(assessment, "empty/site.all");
    const ProgramRun replacing = kelpwise("--pdf empty empty/site.all");
    EXPECT_EQ(replacing.status, 1);
    EXPECT_NE(replacing.err.find("would replace the input file empty/site.all"), std::string::npos)
        << replacing.err;
    EXPECT_EQ(readFile("empty/site.all"), readFile(assessment));
    if (!installed("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const std::string two = poppler("pdftotext", "two.pdf");
    EXPECT_NE(two.find("Region report: 2 assessments"), std::string::npos) << two;
    ASSERT_EQ(kelpwise("--pdf '" + assessment + "' one.pdf").status, 0);
    EXPECT_EQ(poppler("pdftotext", "one.pdf").find("Region report"), std::string::npos);
}

// The PDF is named last: a saved assessment named last is never taken for it, so naming two
// assessments and no PDF replaces neither.
TEST_F(PdfCli, ASavedAssessmentNamedLastIsNotReplacedByThePdf) {
    const std::string fresh = example("freshwater-sunnyside-assessment.fws");
    const std::string marine = example("marine-harbour-bay-assessment.all");
    std::filesystem::copy_file(fresh, "a.fws");
    std::filesystem::copy_file(marine, "b.all");
    struct Case {
        std::string arguments;
        std::string last;
    };
    for (const Case& c : std::vector<Case>{{"--pdf a.fws b.all", "b.all"},
                                           {"--pdf b.all a.fws", "a.fws"},
                                           {"--pdf a.fws b.all new.fws", "new.fws"}}) {
        const ProgramRun run = kelpwise(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.last + ": a saved assessment"), std::string::npos) << run.err;
        EXPECT_EQ(readFile("a.fws"), readFile(fresh)) << c.arguments;
        EXPECT_EQ(readFile("b.all"), readFile(marine)) << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists("new.fws"));
}

}  // namespace
}  // namespace kelpwise
