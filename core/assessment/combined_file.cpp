#include "assessment/combined_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>

#include "common/environment_table.h"
#include "common/file_save.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "common/recording_messages.h"
#include "common/silent_messages.h"
#include "common/text_file.h"
#include "mac/mac_report.h"
#include "mac/table_import.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

namespace {

// Why `fileName` cannot be opened to be read; nothing when it can, or when it is neither a
// regular file nor a folder (a pipe is opened by its reader alone, so that nothing written to it
// is lost).
std::optional<std::string> openFailure(const std::string& fileName) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0) {
        return systemErrorText(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return systemErrorText(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return systemErrorText(errno);
    }
    ::close(descriptor);
    return std::nullopt;
}

std::string_view gradeLinePrefix(Environment environment) {
    return environment == Environment::Freshwater ? "SFRC Assessment Grade  -  ,"
                                                  : "SFRG Assessment Grade  -  ,";
}

}  // namespace

std::string sfrgSectionText(const SiteAssessment& site) {
    const bool freshwater = site.environment() == Environment::Freshwater;
    LineWriter out;
    out.value(site.resolvedSiteName()).endLine();
    out.text(freshwater ? "******** Suitability for Recreation Class ********\n"
                        : "******** Suitability for Recreation Grade ********\n");
    out.text("Suitability Assessment Results\n");
    out.text(gradeLinePrefix(site.environment()));
    out.value(site.sfrgGradeText).endLine();
    out.text("Primary Impact  -  ,").value(site.primaryImpactRow().label).endLine();
    out.text("Interim Assessment?  -  ,").text(dataSetKindText(site.mac.dataSetKind)).endLine();
    out.endLine();
    return out.content();
}

bool saveCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages) {
    site.saveFileName = fileName;
    std::visit([&fileName](auto& record) { record.sicOutputFileName = fileName; }, site.checklist);
    site.mac.reportFileName = fileName;
    // One save for the three sections, so a failure leaves the old file whole.
    const std::string sicSection =
        std::visit([](const auto& record) { return sicReportText(record); }, site.checklist);
    if (!saveFileOrSay(fileName, sfrgSectionText(site) + sicSection + macReportText(site.mac),
                       messages, "Error opening SFRG data export file " + fileName)) {
        return false;
    }
    site.markAllSaved();
    return true;
}

bool importCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages) {
    site.importFileName = fileName;
    // A file that cannot be opened is said once, not once by each reader.
    if (const std::optional<std::string> failure = openFailure(fileName)) {
        messages.show("Error opening MAC data file " + fileName + ": " + *failure, "Error");
        return false;
    }
    // The readers' messages wait until both have run, so that a file of MAC data gets one
    // message that says what it is in place of two that say what it is not.
    RecordingMessages said;
    const bool sicRead = site.readSicReport(SicSource::CombinedFile, said);
    // Runs whatever the SIC reader found.
    const bool macRead = site.importMacData(MacSource::CombinedFile, said) != 0;
    if (!sicRead && !macRead && holdsMacData(fileName, site.environment())) {
        messages.show(fileName +
                          " holds MAC data, not a saved assessment: open it with Assess MAC "
                          "\xE2\x86\x92 Import data",
                      "Not a Saved Assessment", MessageKind::Warning);
        return false;
    }
    for (std::size_t i = 0; i < said.entries.size(); ++i) {
        messages.show(said.entries[i].text, said.entries[i].caption, said.kinds[i]);
    }
    if (!sicRead && !macRead) {
        return false;
    }
    if (const std::optional<std::string> grade = savedSfrgGradeText(fileName, site.environment())) {
        site.noteImportedSfrgGrade(*grade);
    }
    site.markAllSaved();  // what was read is what the file holds
    return true;
}

bool holdsMacData(const std::string& fileName, Environment environment) {
    if (!LineReader::open(fileName)) {
        return false;
    }
    MacAssessment scratch(environment);
    SilentMessages silent;
    if (!importMacDataLines(scratch, fileName, silent).noDataLine) {
        return true;
    }
    const TableReadResult table = readSampleTableFile(fileName, tableSiteNameFor(fileName), {});
    return table.isTable && !table.sites.empty();
}

std::optional<std::string> savedSfrgGradeText(const std::string& fileName,
                                              Environment environment) {
    std::optional<LineReader> opened = LineReader::open(fileName);
    if (!opened) {
        return std::nullopt;
    }
    // The section's few lines come first; the grade's is the fourth.
    constexpr int kSectionLines = 8;
    const std::string_view prefix = gradeLinePrefix(environment);
    std::string_view line;
    for (int read = 0; read < kSectionLines && opened->readLine(line); ++read) {
        if (line.starts_with(prefix)) {
            return std::string{line.substr(prefix.size())};
        }
    }
    return std::nullopt;
}

std::optional<Environment> combinedFileEnvironment(std::string_view fileName) {
    const auto endsWith = [fileName](std::string_view extension) {
        const std::size_t length = extension.size() + 1;
        if (fileName.size() <= length || fileName[fileName.size() - length] != '.') {
            return false;
        }
        return std::equal(extension.begin(), extension.end(), fileName.end() - extension.size(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        if (endsWith(environmentTable(environment).sfrgFile.extension)) {
            return environment;
        }
    }
    return std::nullopt;
}

}  // namespace kelpwise
