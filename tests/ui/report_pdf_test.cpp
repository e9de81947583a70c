/*
 * Follows the grade report from the print button to the finished PDF: the page size for a locale,
 * the print dialog, the text and layout of the file, and what happens when it cannot be written.
 * Tests of the dialog queue scripts in bench_.runner, which act on the print dialog once button
 * 1300 of an SfrgDialog opens it; tests of the layout call writeReportPdf directly. The PDF is
 * read back with pdftotext, and where that is not installed the checks that need it are skipped.
 * Relative file names land in the current folder, which is the test's own.
 */
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_test.h"
#include "gui/report_pdf.h"
#include "gui/sfrg_dialog.h"

namespace kelpwise {

using namespace testing;

class ReportPdfTest : public BenchTest {
    Q_OBJECT

public:
    // Pairs a sample data file with the short name it has in the test's folder, under which
    // gradeSunnyside imports it.
    ReportPdfTest() : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"}}) {}

private:
    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    // The text of a PDF as a reader would select it, or of its page `page` alone; empty when
    // it has none.
    static QString pdfText(const QString& fileName, int page = 0) {
        // Pages count from 1, and 0 stands for the whole file, for which -f and -l are left out.
        // Page 3 becomes -f 3 -l 3, its first and last page alike.
        QStringList arguments;
        if (page > 0) {
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                      << QString::number(page);
        }
        // The closing dash sends the text to standard output and not to a file beside the PDF.
        arguments << fileName << QStringLiteral("-");
        QProcess process;
        process.start(QStringLiteral("pdftotext"), arguments);
        // A program that does not start, a run longer than the default 30 seconds and a non-zero
        // exit code all give empty text. The page loop in headingsStayWithWhatFollowsThem takes
        // empty text as the end of the report.
        if (!process.waitForFinished() || process.exitCode() != 0) {
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Looks at the first five bytes alone, which is enough to tell a PDF from an empty file. A
    // file that cannot be opened gives false.
    static bool isPdf(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    }

    // A graded freshwater site with a follow-up: Very Low with D.
    void gradeSunnyside() {
        SiteAssessment& fresh = site(Environment::Freshwater);
        fresh.mac.dataFileName = "sunnyside.csv";
        // A failed check in this helper returns from the helper only: the calling test is marked
        // as failed but goes on with an ungraded site.
        QCOMPARE(fresh.importMacData(MacSource::DataFile, bench_.messages), 1);
        // The choices have to be rebuilt before one can be picked. No effect is marked, so entry 0
        // gives the Very Low, and calculateSfrg comes last because it grades from this and the MAC
        // data.
        fresh.freshwaterChecklist().impacts.refreshSicResults();
        QVERIFY(fresh.freshwaterChecklist().impacts.selectPrimaryImpact(0));
        QVERIFY(fresh.calculateSfrg());
    }

    // A print dialog script: the user keeps "Print to File (PDF)" and names the file `name`
    // (in the test's folder) in the dialog's own field, then presses Print.
    static ScriptedModalRunner::Script printToFile(const QString& name) {
        // The name is captured by value, because the script runs later, when the caller's
        // temporary string is gone.
        return [name](QDialog& dialog) {
            // The cast gives null for any other kind of dialog, so a wrong one fails here and is
            // not used as a print dialog below.
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            QVERIFY(print != nullptr);
            QCOMPARE(print->printer()->outputFormat(), QPrinter::PdfFormat);
            // QPrintDialog offers no public access to its file field, so it is found by the object
            // name that Qt gives it inside the dialog.
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(QDir::current().absoluteFilePath(name));
            print->accept();
        };
    }
    // The same, past the dialog's own look at the file: it would ask before replacing one.
    static ScriptedModalRunner::Script printerChose(const QString& name) {
        return [name](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            QVERIFY(print != nullptr);
            // The name is set as given, without making it absolute, so error messages quote it
            // just as the tests spell it.
            print->printer()->setOutputFileName(name);
            // Calling done closes the dialog as accepted without passing through accept, where the
            // question about replacing a file would come up.
            print->done(QDialog::Accepted);
        };
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Rows for the test of the same name, which Qt Test runs once for each of them. English
    // appears with both page sizes, so the language alone cannot decide: en_US gives Letter, en_GB
    // and en_NZ give A4.
    void thePageIsLetterOnlyWhereTheLocaleMeasuresInUsUnits_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("page");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << static_cast<int>(QPageSize::Letter);
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                               << static_cast<int>(QPageSize::A4);
        QTest::newRow("en_NZ") << QLocale(QLocale::English, QLocale::NewZealand)
                               << static_cast<int>(QPageSize::A4);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                               << static_cast<int>(QPageSize::A4);
    }

    void thePageIsLetterOnlyWhereTheLocaleMeasuresInUsUnits() {
        QFETCH(QLocale, locale);
        QFETCH(int, page);
        QCOMPARE(static_cast<int>(reportPageSize(locale).id()), page);
    }

    // The script notes what the dialog offers, then prints under another name, so the suggestion
    // and the file written are checked apart.
    void theButtonOpensThePrintDialogWithPdfChosenAndWritesTheReport() {
        gradeSunnyside();
        QString offered;
        QStringList printers;
        // Capturing by reference works because the click below runs the script before this
        // function returns.
        bench_.runner.scripts = {[&offered, &printers](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            QVERIFY(print != nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Print / Save as PDF"));
            offered = print->printer()->outputFileName();
            // Should the dialog have no such list, printers stays empty and the check for exactly
            // one PDF entry fails below.
            if (auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"))) {
                for (int i = 0; i < list->count(); ++i) {
                    printers << list->itemText(i);
                }
            }
            // Comes after the offered name has been noted, since this puts another name in the
            // dialog and closes it.
            printToFile(QStringLiteral("sunnyside-report.pdf"))(dialog);
        }};
        SfrgDialog dialog(site(Environment::Freshwater), bench_.ports);
        QCOMPARE(control<QPushButton>(dialog, 1300)->text(),
                 QStringLiteral("Print / Save as PDF\u2026"));
        click(dialog, 1300);
        // A single name in the list also shows that no second dialog followed the print dialog.
        QCOMPARE(bench_.runner.opened, std::vector<QString>{QString::fromLatin1(kPrintDialogName)});
        // Beside the files the program saves, not wherever the dialog would put a bare name.
        QCOMPARE(offered, QDir::current().absoluteFilePath(QStringLiteral("FreshWaterSFRG.pdf")));
        QVERIFY2(printers.filter(QStringLiteral("PDF")).size() == 1,
                 qPrintable(printers.join(u',')));
        QVERIFY(bench_.files.requests.empty());
        QVERIFY(bench_.messages.entries.empty());
        QVERIFY(isPdf(QStringLiteral("sunnyside-report.pdf")));
        // The checks above need no outside program, so they have already counted where the rest is
        // skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        const QString pdf = pdfText(QStringLiteral("sunnyside-report.pdf"));
        QVERIFY2(pdf.contains(QStringLiteral("Site: Sunnyside Beach 18W")), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("MAC grade: D")));
        QVERIFY(pdf.contains(QStringLiteral("SFRG grade: Followup")));
        QVERIFY(pdf.contains(QStringLiteral("Follow-up between: Fair and Poor")));
        QVERIFY2(pdf.contains(QStringLiteral("Source data file: sunnyside.csv")), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("Program: Kelpwise " KELPWISE_VERSION)));
        // The total is left out, as it changes with the layout.
        QVERIFY(pdf.contains(QStringLiteral("Page 1 of ")));
        // The grades open it, and its chart draws the percentile though Calculate MAC was
        // never pressed in this run, and names every season.
        QVERIFY2(pdf.indexOf(QStringLiteral("SFRG: Followup, between Fair and Poor")) <
                     pdf.indexOf(QStringLiteral("Site: ")),
                 qPrintable(pdf));
        QVERIFY(!site(Environment::Freshwater).mac.resultsShown);
        QVERIFY2(pdf.contains(QStringLiteral("Hazen 95th percentile 1000.0")), qPrintable(pdf));
        // The newline ties the year to the end of a line, as a label of the chart has it, so a
        // year in the middle of a sentence or date does not pass for one. The range covers 18
        // seasons.
        for (int season = 2007; season <= 2024; ++season) {
            QVERIFY2(pdf.contains(QString::number(season) + u'\n'), qPrintable(pdf));
        }
    }

    void controlPAsksTooAndCancelWritesNothing() {
        bench_.runner.scripts = {[](QDialog& dialog) { dialog.reject(); }};
        SfrgDialog dialog(site(Environment::Marine), bench_.ports);
        dialog.show();
        dialog.activateWindow();
        // The focus widget and the active window are settled only once these events have been
        // handled. Without that the key press below could have no widget to go to.
        QApplication::processEvents();
        QVERIFY(dialog.isActiveWindow());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(bench_.runner.opened, std::vector<QString>{QString::fromLatin1(kPrintDialogName)});
        // A default QDir is the current folder, so a PDF under any name there would be noticed,
        // not just one under the suggested name.
        QVERIFY(QDir().entryList({QStringLiteral("*.pdf")}).isEmpty());
        QVERIFY(bench_.messages.entries.empty());
    }

    void aReportThatCannotBeWrittenSaysSoAndLeavesNoFile() {
        // The missing folder makes the write fail. The name bypasses the dialog's own checks, so
        // the message tested below is the program's and not the dialog's.
        bench_.runner.scripts = {printerChose(QStringLiteral("no-such-folder/report.pdf"))};
        SfrgDialog dialog(site(Environment::Freshwater), bench_.ports);
        click(dialog, 1300);
        QCOMPARE(bench_.messages.entries,
                 (std::vector<RecordedMessage>{
                     {"Error writing report file no-such-folder/report.pdf", "Error"}}));
        QVERIFY(!QFile::exists(QStringLiteral("no-such-folder/report.pdf")));
    }

    // A heading never stands alone at a page's foot, a one-entry list never leaves its
    // heading, and a short entry is never cut by a page's end: wherever the page ends fall.
    void headingsStayWithWhatFollowsThem() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        // Its opening and closing words are looked up separately below; the same page for both
        // means that no page's end fell inside the entry. Each phrase has to stay on one line of
        // the page to be found.
        const std::string longEntry =
            "Long entry begins here and runs on and on, a sentence of a checklist answer long "
            "enough to take three lines of the page, so that the end of a page could cut it "
            "in two unless it moves whole to the next page, where it ends right here.";
        // Two more filler lines on each pass push the blocks under test down the page, so that its
        // end falls at different places among them. From 30 to 70 that makes 21 layouts.
        for (int filler = 30; filler <= 70; filler += 2) {
            AssessmentReport report{"Pages", {ReportHeading{1, "First part"}}};
            for (int i = 0; i < filler; ++i) {
                report.blocks.emplace_back(ReportParagraph{"Filler line " + std::to_string(i)});
            }
            // Two headings in a row are the harder case: keeping each with just the next block is
            // not enough unless the first also follows the second to its item.
            report.blocks.emplace_back(ReportHeading{1, "Lonely section"});
            report.blocks.emplace_back(ReportHeading{2, "Lonely heading"});
            report.blocks.emplace_back(ReportParagraph{"The one item"});
            report.blocks.emplace_back(ReportParagraph{longEntry});
            report.blocks.emplace_back(ReportHeading{2, "Last heading"});
            report.blocks.emplace_back(ReportField{"Last", "field"});
            QVERIFY(writeReportPdf(report, "pages.pdf"));
            std::map<QString, int> pageOf;
            for (int page = 1;; ++page) {
                const QString text = pdfText(QStringLiteral("pages.pdf"), page);
                if (text.isEmpty()) {
                    break;
                }
                for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
                    // The first page wins for a line that recurs, as try_emplace leaves an
                    // existing entry alone.
                    pageOf.try_emplace(line.trimmed(), page);
                }
            }
            // Finds the words anywhere in a line, not only at its start, because the end of the
            // long entry shares its line with other words.
            const auto page = [&pageOf, filler](const QString& start) {
                for (const auto& [line, number] : pageOf) {
                    if (line.contains(start)) {
                        return number;
                    }
                }
                qWarning() << "no line" << start << "with" << filler;
                return -1;
            };
            const QString context = QStringLiteral("after %1 filler lines").arg(filler);
            QVERIFY2(page(QStringLiteral("Lonely section")) == page(QStringLiteral("The one item")),
                     qPrintable(context));
            QVERIFY2(page(QStringLiteral("Lonely heading")) == page(QStringLiteral("The one item")),
                     qPrintable(context));
            QVERIFY2(page(QStringLiteral("Long entry begins")) ==
                         page(QStringLiteral("ends right here.")),
                     qPrintable(context));
            // A field is printed as its name and value joined by a colon, so the block Last and
            // field reads as one line.
            QVERIFY2(page(QStringLiteral("Last heading")) == page(QStringLiteral("Last: field")),
                     qPrintable(context));
            QVERIFY2(page(QStringLiteral("First part")) == 1, qPrintable(context));
        }
    }

    // The exceedance table's numbers stand flush right in their columns, under their heading.
    void numbersAreAlignedOnTheRight() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        gradeSunnyside();
        const AssessmentReport report =
            assessmentReport(site(Environment::Freshwater), reportContextToday("sunnyside.csv"));
        QVERIFY(writeReportPdf(report, "aligned.pdf"));
        QProcess process;
        // With -bbox the output is markup that gives each word the coordinates of its box, which
        // plain text output would lose.
        process.start(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("aligned.pdf"), QStringLiteral("-")});
        QVERIFY(process.waitForFinished());
        const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
        // The sample sizes of the five seasons and the total: 110, 105, 105, 105, 77, 502.
        std::vector<std::pair<double, double>> cells;  // each word's left and right
        // The captures are the left edge, the right edge and the word. Only letters, digits and
        // underscores match as a word, so a number with a decimal point such as 1000.0 is passed
        // over.
        const QRegularExpression word(QString::fromLatin1(
            "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">"
            "(\\w+)</word>"));
        // The exceedance table's, the first of each: the grade by season follows it.
        bool seen77 = false;
        bool seen502 = false;
        for (const QRegularExpressionMatch& match : word.globalMatch(boxes)) {
            // Words other than 77 are bound to seen502 here, but the condition below lets only 77
            // and 502 set a flag. Once a flag is set, later copies of that number are ignored.
            bool& seen = match.captured(3) == QStringLiteral("77") ? seen77 : seen502;
            if ((match.captured(3) == QStringLiteral("77") ||
                 match.captured(3) == QStringLiteral("502")) &&
                !seen) {
                seen = true;
                cells.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
            }
        }
        QCOMPARE(cells.size(), std::size_t{2});
        // The seasons come before the total, so cells[0] is 77 and cells[1] is 502. Right edges
        // less than half a unit apart count as flush, which leaves room for rounding.
        QVERIFY(std::abs(cells[0].second - cells[1].second) < 0.5);
        QVERIFY(cells[1].first < cells[0].first - 2);  // "502" is wider, so it starts further left
    }

    // The report is saved as every file is: a hard-linked file is written in place, and a
    // pipe is refused before it is opened.
    void theReportKeepsAHardLinkAndRefusesAPipe() {
        gradeSunnyside();
        // Makes an empty file to link to; the temporary QFile closes it at the end of the
        // statement. Being empty, it cannot pass isPdf until the report has been written.
        QVERIFY(QFile(QStringLiteral("linked.pdf")).open(QIODevice::WriteOnly));
        QCOMPARE(::link("linked.pdf", "other-name.pdf"), 0);
        struct stat before {};
        QCOMPARE(::stat("linked.pdf", &before), 0);
        QCOMPARE(::mkfifo("pipe.pdf", 0644), 0);
        // The open read end is there to catch a mistake: if the program did open the pipe for
        // writing, it would not hang for want of a reader, and its bytes would turn up in the read
        // at the end.
        const int reader = ::open("pipe.pdf", O_RDONLY | O_NONBLOCK);  // no writer blocks
        QVERIFY(reader >= 0);
        // One script for each of the two clicks, in order: first the linked file, then the pipe.
        bench_.runner.scripts = {printerChose(QStringLiteral("linked.pdf")),
                                 printerChose(QStringLiteral("pipe.pdf"))};
        SfrgDialog dialog(site(Environment::Freshwater), bench_.ports);
        click(dialog, 1300);
        QVERIFY(bench_.messages.entries.empty());
        struct stat after {};
        for (const char* name : {"linked.pdf", "other-name.pdf"}) {
            QCOMPARE(::stat(name, &after), 0);
            // Writing a new file and renaming it over linked.pdf would give that name another
            // inode, drop the link count to 1 and leave other-name.pdf empty. The same inode, a
            // count of 2 and a PDF under both names rule that out.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_nlink, nlink_t{2});
            QVERIFY(isPdf(QString::fromLatin1(name)));
        }

        click(dialog, 1300);
        QCOMPARE(bench_.messages.entries,
                 (std::vector<RecordedMessage>{{"Error writing report file pipe.pdf", "Error"}}));
        // The refusal must also leave the name alone: it still has to be a pipe, not a regular
        // file put in its place.
        QCOMPARE(::lstat("pipe.pdf", &after), 0);
        QVERIFY(S_ISFIFO(after.st_mode));
        char byte = 0;
        // A pipe that is empty and has no writer reads as end of file, which is 0. A byte of the
        // report would give 1, and a writer still holding the pipe open would give -1.
        QCOMPARE(::read(reader, &byte, 1), ssize_t{0});
        ::close(reader);
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::ReportPdfTest)
#include "report_pdf_test.moc"
