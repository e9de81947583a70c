// Kelpwise: grades the microbiological water quality of a bathing site.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/recording_messages.h"
#include "common/text_encoding.h"
#include "gui/application_icon.h"
#include "gui/program_version.h"
#include "gui/qt_ports.h"
#include "gui/qt_text.h"
#include "gui/report_pdf.h"
#include "gui/settings.h"
#include "gui/welcome_dialog.h"
#include "report/assessment_report.h"

namespace {

// Qt stops the process with a terse fatal error when no display can be reached; say what is
// missing instead.
bool displayReachable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// Whether the arguments ask for something that opens no window (a report, the help, the
// version): the platform has to be chosen before the application is made, so this looks
// before the parser does.
bool needsNoDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option :
             {"--pdf", "--help", "-h", "-?", "--help-all", "--version", "-v"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

void printError(const std::string& text) {
    std::fputs(("kelpwise: " + kelpwise::withVisibleControls(kelpwise::textFromBytes(text)) + "\n")
                   .c_str(),
               stderr);
}

// Whether two names lead to one file (the same device and inode once links are followed).
// A name that cannot be looked at names no file yet: it replaces nothing.
bool sameFile(const std::string& one, const std::string& other) {
    struct stat first {};
    struct stat second {};
    return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Reads a saved combined assessment as a new run's import does, grades it and writes its
// report. Any message of the import means the file could not be read: then nothing is written.
int writeAssessmentPdf(const std::string& assessment, const std::string& out) {
    // The report would replace the assessment itself, whatever name or link leads to it.
    if (sameFile(out, assessment)) {
        printError(out + ": Error: The report " + out + " would replace the input file " +
                   assessment);
        return 1;
    }
    const std::optional<kelpwise::Environment> environment =
        kelpwise::combinedFileEnvironment(assessment);
    if (!environment) {
        printError(assessment +
                   ": not a saved combined assessment (.fws freshwater or .all marine)");
        return 1;
    }
    kelpwise::SiteAssessment site{*environment};
    kelpwise::RecordingMessages messages;
    kelpwise::importCombinedFile(site, assessment, messages);
    for (const kelpwise::RecordedMessage& message : messages.entries) {
        printError(assessment + ": " + message.caption + ": " + message.text);
    }
    if (!messages.entries.empty()) {
        return 1;
    }
    site.calculateSfrg();
    const kelpwise::AssessmentReport report =
        kelpwise::assessmentReport(site, kelpwise::reportContextToday(assessment));
    if (!kelpwise::writeReportPdf(report, out)) {
        printError(out + ": the PDF cannot be written");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (needsNoDisplay(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no display is needed, none is opened
    } else if (!displayReachable()) {
        std::fputs(
            "kelpwise: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not "
            "set).\nRun it on a desktop, or with QT_QPA_PLATFORM=offscreen to try it "
            "without one.\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // The settings' place: organisation and program.
    QApplication::setOrganizationName(QStringLiteral("Kelpwise"));
    QApplication::setApplicationName(QStringLiteral("Kelpwise"));
    QApplication::setApplicationVersion(kelpwise::programVersion());
    QApplication::setWindowIcon(kelpwise::applicationIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Grades the microbiological water quality of a bathing site."));
    parser.addHelpOption();
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Displays version information."));
    parser.addOption(versionOption);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A data file or sample table to import into the MAC dialog of the "
                       "environment you pick, or a saved assessment (.fws freshwater, .all "
                       "marine) to import into its environment."),
        QStringLiteral("[FILE]"));
    const QCommandLineOption pdfOption(
        QStringLiteral("pdf"),
        QStringLiteral("Writes the report of the saved assessment ASSESSMENT (.fws or .all) to "
                       "OUT.pdf, without a window."));
    parser.addOption(pdfOption);
    if (!parser.parse(QApplication::arguments())) {
        printError(kelpwise::toStdString(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        parser.process(application);  // prints the help asked for and exits
    }
    if (parser.isSet(versionOption)) {
        std::fputs(("kelpwise " + kelpwise::toStdString(kelpwise::programVersion()) + "\n").c_str(),
                   stdout);
        return 0;
    }
    if (parser.isSet(pdfOption)) {
        const QStringList files = parser.positionalArguments();
        if (files.size() != 2) {
            printError("--pdf takes two files: kelpwise --pdf ASSESSMENT OUT.pdf");
            return 2;
        }
        return writeAssessmentPdf(QFile::encodeName(files[0]).toStdString(),
                                  QFile::encodeName(files[1]).toStdString());
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        printError("one file at most: kelpwise [FILE]");
        return 2;
    }
    // A named file is taken as one chosen in a file dialog: its folder becomes the current
    // one. Without one, the run starts in the folder the last run chose.
    std::string startFile;
    if (files.isEmpty()) {
        kelpwise::returnToRememberedFolder();
    } else {
        startFile = kelpwise::toStdString(kelpwise::enterFolderOf(files.constFirst()));
    }

    kelpwise::QtMessages messages;
    kelpwise::QtFileDialogs fileDialogs;
    kelpwise::QtModalRunner modalRunner;
    kelpwise::QtTableSiteChooser tableSiteChooser{modalRunner};
    kelpwise::QtQuestions questions;
    kelpwise::UiPorts ports{messages, fileDialogs, modalRunner, tableSiteChooser, questions};
    kelpwise::AssessmentApp app;

    kelpwise::DialogGeometryKeeper geometryKeeper;
    application.installEventFilter(&geometryKeeper);

    kelpwise::WelcomeDialog welcome(app, ports);
    if (!startFile.empty()) {
        welcome.setStartFile(startFile);
    }
    welcome.exec();  // however it closes, the program ends; nothing is saved
    return 0;
}
