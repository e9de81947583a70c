// Kelpwise: grades the microbiological water quality of a bathing site.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/file_save.h"
#include "common/folder_files.h"
#include "common/recording_messages.h"
#include "common/text_encoding.h"
#include "gui/application_icon.h"
#include "gui/program_version.h"
#include "gui/qt_dialog_ports.h"
#include "gui/qt_text.h"
#include "gui/region_pdf.h"
#include "gui/report_pdf.h"
#include "gui/settings.h"
#include "gui/welcome_dialog.h"
#include "report/assessment_report.h"
#include "report/region_report.h"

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

void printError(const std::string& text) {
    std::fputs(("kelpwise: " + kelpwise::withVisibleControls(kelpwise::textFromBytes(text)) + "\n")
                   .c_str(),
               stderr);
}

// The name of standard output where a file name is asked for, as tools take it.
constexpr const char* kStandardOutput = "-";

// The status of `name`, or of standard output for "-", once links are followed.
bool statusOf(const std::string& name, struct stat& status) {
    return name == kStandardOutput ? ::fstat(STDOUT_FILENO, &status) == 0
                                   : ::stat(name.c_str(), &status) == 0;
}

// Whether two names lead to one file (the same device and inode once links are followed).
// A name that cannot be looked at names no file yet: it replaces nothing.
bool sameFile(const std::string& one, const std::string& other) {
    struct stat first {};
    struct stat second {};
    return statusOf(one, first) && statusOf(other, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Writes `bytes` to standard output whole; false when any of it could not be written.
bool writeStandardOutput(const QByteArray& bytes) {
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

// Says that the report `out` would replace the input file `input`.
void sayWouldReplace(const std::string& out, const std::string& input) {
    const std::string said = out == kStandardOutput ? "standard output" : out;
    printError(out + ": Error: The report " + said + " would replace the input file " + input);
}

// Whether `out`, named where the PDF goes, is a saved assessment (.fws, .all), and says so:
// one named too many or the PDF forgotten, and writing the PDF over it would lose it.
bool namesAnAssessment(const std::string& out) {
    if (!kelpwise::combinedFileEnvironment(out)) {
        return false;
    }
    printError(out +
               ": a saved assessment (.fws, .all) is no PDF to write: name the PDF last, "
               "kelpwise --pdf FILE|FOLDER... OUT.pdf");
    return true;
}

// Writes a finished PDF to `out`, standard output for "-"; says so when it cannot.
bool writePdf(const std::optional<QByteArray>& pdf, const std::string& out) {
    if (out == kStandardOutput) {
        if (!pdf || !writeStandardOutput(*pdf)) {
            printError("standard output: the PDF cannot be written");
            return false;
        }
        return true;
    }
    if (!pdf || !kelpwise::saveFile(out, std::string_view{pdf->constData(),
                                                          static_cast<std::size_t>(pdf->size())})) {
        printError(out + ": the PDF cannot be written");
        return false;
    }
    return true;
}

// Reads a saved combined assessment as a new run's import does, grades it and writes its
// report, to standard output for "-". Any message of the import means the file could not be
// read: then nothing is written.
int writeAssessmentPdf(const std::string& assessment, const std::string& out) {
    // The report would replace the assessment itself, whatever name or link leads to it.
    if (sameFile(out, assessment)) {
        sayWouldReplace(out, assessment);
        return 1;
    }
    if (namesAnAssessment(out)) {
        return 2;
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
    return writePdf(kelpwise::reportPdf(report, kelpwise::reportPageLayout(QLocale::system())), out)
               ? 0
               : 1;
}

// Whether `name` is a folder to search for saved assessments. One named as a saved assessment
// (.fws, .all) is taken as the file it claims to be, and refused as one.
bool isSearchedFolder(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           !kelpwise::combinedFileEnvironment(name);
}

// The saved assessments (.fws, .all) in `folder` and every folder under it, as the grader
// finds its files (folder_files.h). A folder that cannot be listed is an input of its own,
// not read.
std::vector<kelpwise::RegionInput> assessmentsIn(const std::string& folder) {
    const kelpwise::FolderFiles found = kelpwise::filesUnder(folder, [](const std::string& name) {
        return kelpwise::combinedFileEnvironment(name).has_value();
    });
    std::vector<kelpwise::RegionInput> inputs;
    for (const std::string& file : found.files) {
        inputs.push_back(kelpwise::savedRegionInput(file));
    }
    if (!found.error.empty()) {
        inputs.push_back(
            kelpwise::unreadRegionInput(folder, "the folder cannot be read whole: " + found.error));
    }
    return inputs;
}

// Reads the saved assessments of `arguments` (files, and folders searched for them) as
// writeAssessmentPdf() reads one, and writes one PDF to `out`: the region's table worst
// first, then each site's own report in that order. A file that cannot be read is said on
// standard error, listed in the table as not read, and the others are still reported; the
// run then ends with 1.
int writeRegionPdf(const std::vector<std::string>& arguments, const std::string& out) {
    std::vector<kelpwise::RegionInput> inputs;
    for (const std::string& argument : arguments) {
        if (isSearchedFolder(argument)) {
            std::vector<kelpwise::RegionInput> found = assessmentsIn(argument);
            if (found.empty()) {
                printError(argument +
                           ": no saved assessment (.fws freshwater or .all marine) "
                           "in this folder");
            }
            std::move(found.begin(), found.end(), std::back_inserter(inputs));
        } else {
            inputs.push_back(kelpwise::savedRegionInput(argument));
        }
    }
    for (const kelpwise::RegionInput& input : inputs) {
        if (sameFile(out, input.file)) {
            sayWouldReplace(out, input.file);
            return 1;
        }
    }
    if (namesAnAssessment(out)) {
        return 2;
    }
    if (inputs.empty()) {
        printError("no saved assessment to report; nothing written");
        return 1;
    }
    const kelpwise::RegionDocument document = kelpwise::regionDocument(inputs);
    for (const std::string& problem : document.problems) {
        printError(problem);
    }
    const bool written = writePdf(
        kelpwise::reportsPdf(document.reports, kelpwise::reportPageLayout(QLocale::system())), out);
    return written && document.allRead ? 0 : 1;
}

// The command line as the program reads it: the arguments as the application would see them.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// The options the application reads for itself (the platform, the style, the layout
// direction): accepted and left to it, hidden from the help.
void acceptApplicationOptions(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style",
                             "stylesheet", "display", "qmljsdebugger"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "testability"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The message handler that was in place before withoutRuntimeFolderNotice().
QtMessageHandler& outerMessageHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Drops Qt's notice that XDG_RUNTIME_DIR is unset: a run that opens no window uses no runtime
// folder, and its standard error is for the report's own messages.
void withoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    outerMessageHandler()(type, context, message);
}

void nameTheApplication() {
    // The settings' place: organisation and program.
    QApplication::setOrganizationName(QStringLiteral("Kelpwise"));
    QApplication::setApplicationName(QStringLiteral("Kelpwise"));
    QApplication::setApplicationVersion(kelpwise::programVersion());
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before anything else, so that a wrong one is said the same way
    // with or without a display; in the locale's encoding, as the application would read it.
    std::setlocale(LC_ALL, "");
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
                       "OUT.pdf, or to standard output for -, without a window. With several "
                       "files or a folder (searched with its subfolders for .fws and .all "
                       "files), writes one region report: the sites' table worst first, then "
                       "each site's report."));
    parser.addOption(pdfOption);
    acceptApplicationOptions(parser);
    if (!parser.parse(argumentsOf(argc, argv))) {
        printError(kelpwise::toStdString(parser.errorText()));
        return 2;
    }
    const bool help =
        parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
    if (!help && parser.isSet(versionOption)) {
        std::fputs(("kelpwise " + kelpwise::toStdString(kelpwise::programVersion()) + "\n").c_str(),
                   stdout);
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    const bool pdf = !help && parser.isSet(pdfOption);
    if (pdf && files.size() < 2) {
        printError(
            "--pdf takes the assessments and then the output: kelpwise --pdf ASSESSMENT "
            "OUT.pdf, or kelpwise --pdf FILE|FOLDER... OUT.pdf for a region");
        return 2;
    }
    if (pdf && files.constLast() == QLatin1String(kStandardOutput) &&
        ::isatty(STDOUT_FILENO) != 0) {
        printError(
            "--pdf will not write a PDF to a terminal: name a file, or redirect standard "
            "output: kelpwise --pdf ASSESSMENT - > OUT.pdf");
        return 2;
    }
    if (!help && !pdf && files.size() > 1) {
        printError("one file at most: kelpwise [FILE]");
        return 2;
    }

    if (help || pdf) {
        // No window is opened, so no display is needed, and the application is given none of
        // the options it would read for a window.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::string helpArgument =
            parser.isSet(QStringLiteral("help-all")) ? "--help-all" : "--help";
        std::array<char*, 3> shown{argv[0], helpArgument.data(), nullptr};
        int shownCount = help ? 2 : 1;
        outerMessageHandler() = qInstallMessageHandler(withoutRuntimeFolderNotice);
        QApplication application(shownCount, shown.data());
        qInstallMessageHandler(outerMessageHandler());
        nameTheApplication();
        if (help) {
            parser.process(application);  // prints the help asked for and exits
        }
        std::vector<std::string> names;
        for (const QString& file : files) {
            names.push_back(QFile::encodeName(file).toStdString());
        }
        const std::string out = names.back();
        names.pop_back();
        // One file is one site's report, as it always was; a folder or several files are a
        // region's.
        if (names.size() == 1 && !isSearchedFolder(names.front())) {
            return writeAssessmentPdf(names.front(), out);
        }
        return writeRegionPdf(names, out);
    }

    if (!displayReachable()) {
        std::fputs(
            "kelpwise: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not "
            "set).\nRun it on a desktop, or with QT_QPA_PLATFORM=offscreen to try it "
            "without one.\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    nameTheApplication();
    QApplication::setWindowIcon(kelpwise::applicationIcon());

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
