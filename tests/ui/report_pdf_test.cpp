#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/report_pdf.h"
#include "gui/sfrg_dialog.h"
#include "ui_test_bench.h"

namespace kelpwise {

using namespace testing;

class ReportPdfTest : public QObject {
    Q_OBJECT

private:
    UiTestBench bench_;

    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    // The text of a PDF as a reader would select it; empty when it has none.
    static QString pdfText(const QString& fileName) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
        if (!process.waitForFinished() || process.exitCode() != 0) {
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static bool isPdf(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    }

    // A graded freshwater site with a follow-up: Very Low with D.
    void gradeSunnyside() {
        SiteAssessment& fresh = site(Environment::Freshwater);
        fresh.mac.dataFileName = "sunnyside.csv";
        QCOMPARE(fresh.importMacData(MacSource::DataFile, bench_.messages), 1);
        fresh.freshwaterChecklist().impacts.refreshSicResults();
        QVERIFY(fresh.freshwaterChecklist().impacts.selectPrimaryImpact(0));
        QVERIFY(fresh.calculateSfrg());
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() {
        bench_.setUp();
        QVERIFY(QFile::copy(QStringLiteral(KELPWISE_TEST_DATA "/sunnyside-beach-18W.csv"),
                            QStringLiteral("sunnyside.csv")));
    }
    void cleanup() { bench_.tearDown(); }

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

    void theButtonAsksForAPdfNameAndWritesTheReport() {
        gradeSunnyside();
        bench_.files.answers = {std::string{"sunnyside-report.pdf"}};
        SfrgDialog dialog(site(Environment::Freshwater), bench_.ports);
        QCOMPARE(control<QPushButton>(dialog, 1300)->text(),
                 QStringLiteral("Print / Save as PDF\u2026"));
        click(dialog, 1300);
        QCOMPARE(bench_.files.requests.size(), std::size_t{1});
        QCOMPARE(bench_.files.requests.back(),
                 (FileDialogRequest{FileDialogRequest::Kind::Save, "PDF (*.pdf)|*.pdf||",
                                    "FreshWaterSFRG.pdf", "pdf", "Print / Save as PDF"}));
        QVERIFY(bench_.messages.entries.empty());
        QVERIFY(isPdf(QStringLiteral("sunnyside-report.pdf")));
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
        QVERIFY(pdf.contains(QStringLiteral("Page 1 of ")));
    }

    void controlPAsksTooAndCancelWritesNothing() {
        bench_.files.answers = {std::nullopt};
        SfrgDialog dialog(site(Environment::Marine), bench_.ports);
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
        QVERIFY(dialog.isActiveWindow());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(bench_.files.requests.size(), std::size_t{1});
        QCOMPARE(bench_.files.requests.back().initialName, std::string{"MarineSFRG.pdf"});
        QVERIFY(QDir().entryList({QStringLiteral("*.pdf")}).isEmpty());
        QVERIFY(bench_.messages.entries.empty());
    }

    void aReportThatCannotBeWrittenSaysSoAndLeavesNoFile() {
        bench_.files.answers = {std::string{"no-such-folder/report.pdf"}};
        SfrgDialog dialog(site(Environment::Freshwater), bench_.ports);
        click(dialog, 1300);
        QCOMPARE(bench_.messages.entries,
                 (std::vector<RecordedMessage>{
                     {"Error", "Error writing report file no-such-folder/report.pdf"}}));
        QVERIFY(!QFile::exists(QStringLiteral("no-such-folder/report.pdf")));
    }

    // The report is saved as every file is: a hard-linked file is written in place, and a
    // pipe is refused before it is opened.
    void theReportKeepsAHardLinkAndRefusesAPipe() {
        gradeSunnyside();
        QVERIFY(QFile(QStringLiteral("linked.pdf")).open(QIODevice::WriteOnly));
        QCOMPARE(::link("linked.pdf", "other-name.pdf"), 0);
        struct stat before {};
        QCOMPARE(::stat("linked.pdf", &before), 0);
        QCOMPARE(::mkfifo("pipe.pdf", 0644), 0);
        const int reader = ::open("pipe.pdf", O_RDONLY | O_NONBLOCK);  // no writer blocks
        QVERIFY(reader >= 0);
        bench_.files.answers = {std::string{"linked.pdf"}, std::string{"pipe.pdf"}};
        SfrgDialog dialog(site(Environment::Freshwater), bench_.ports);
        click(dialog, 1300);
        QVERIFY(bench_.messages.entries.empty());
        struct stat after {};
        for (const char* name : {"linked.pdf", "other-name.pdf"}) {
            QCOMPARE(::stat(name, &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_nlink, nlink_t{2});
            QVERIFY(isPdf(QString::fromLatin1(name)));
        }

        click(dialog, 1300);
        QCOMPARE(bench_.messages.entries,
                 (std::vector<RecordedMessage>{{"Error", "Error writing report file pipe.pdf"}}));
        QCOMPARE(::lstat("pipe.pdf", &after), 0);
        QVERIFY(S_ISFIFO(after.st_mode));
        char byte = 0;
        QCOMPARE(::read(reader, &byte, 1), ssize_t{0});
        ::close(reader);
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::ReportPdfTest)
#include "report_pdf_test.moc"
