/*
 * Checks how text kept as raw bytes travels through the program: shown as Unicode, then stored
 * again. The small tests call toQString and storeText directly, and the larger ones take the same
 * bytes through the MAC and SFRG dialogs, their files, and the two checklist sheets. The rule they
 * share is that text left as it was shown keeps its original bytes, while changed text is stored
 * as UTF-8. UiTestBench supplies the application, its ports and the scripted file answers, and is
 * set up afresh around each test.
 */
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "gui/checklist/freshwater_checklist_sheet.h"
#include "gui/checklist/marine_checklist_sheet.h"
#include "gui/mac_dialog.h"
#include "gui/qt_text.h"
#include "mac/mac_report.h"
#include "ui_test_bench.h"

namespace kelpwise {

using namespace testing;

namespace {

// "Plage d'Été" as a Windows program saves it (Windows-1252) and as UTF-8.
const std::string kPlage1252 = "Plage d'\xC9t\xE9";
const std::string kPlageUtf8 = "Plage d'\xC3\x89t\xC3\xA9";
const QString kPlage = QStringLiteral("Plage d'\u00C9t\u00E9");
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD, what a lossy conversion leaves

// Passes the size explicitly, so the copy does not depend on a terminating zero.
QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A text field of a checklist page: the page, the control, the record's field.
template <typename Checklist>
struct PageText {
    int page;
    int control;
    // A function is used because some of the fields lie inside the nested site record, which a
    // plain pointer to member cannot reach. Lambdas without captures convert to this pointer type.
    std::string& (*field)(Checklist&);
};

// Entries of one page must stay together: checkTextFields treats a change of page as the start of
// a new one. Control numbers are unique only within a page; 1055 appears on pages 0 and 2 with
// different fields.
const std::vector<PageText<FreshwaterChecklist>>& freshwaterFields() {
    using C = FreshwaterChecklist;
    static const std::vector<PageText<C>> fields{
        {0, 1143, [](C& c) -> std::string& { return c.site.localAuthority; }},
        {0, 1055, [](C& c) -> std::string& { return c.site.personName; }},
        {0, 1140, [](C& c) -> std::string& { return c.site.siteLocation; }},
        {1, 1151, [](C& c) -> std::string& { return c.animalWasteDisposal; }},
        {1, 1056, [](C& c) -> std::string& { return c.wasteDisposal; }},
        {1, 1152, [](C& c) -> std::string& { return c.industry; }},
        {1, 1150, [](C& c) -> std::string& { return c.otherPollutingActivities; }},
        {2, 1065, [](C& c) -> std::string& { return c.shorelineConfiguration; }},
        {2, 1055, [](C& c) -> std::string& { return c.rainfallStationLocation; }},
        {2, 1072, [](C& c) -> std::string& { return c.seasonalRainfallPattern; }}};
    return fields;
}

// The order within a page decides which field is edited, since the first one listed is changed.
// The first on page 0 is the person's name here and the local authority in the freshwater table.
const std::vector<PageText<MarineChecklist>>& marineFields() {
    using C = MarineChecklist;
    static const std::vector<PageText<C>> fields{
        {0, 1055, [](C& c) -> std::string& { return c.site.personName; }},
        {0, 1140, [](C& c) -> std::string& { return c.site.siteLocation; }},
        {0, 1143, [](C& c) -> std::string& { return c.site.localAuthority; }},
        {1, 1151, [](C& c) -> std::string& { return c.animalWasteDisposal; }},
        {1, 1056, [](C& c) -> std::string& { return c.humanWasteDisposal; }},
        {1, 1150, [](C& c) -> std::string& { return c.otherPollutingActivities; }},
        {1, 1152, [](C& c) -> std::string& { return c.industry; }},
        {2, 1072, [](C& c) -> std::string& { return c.seasonalRainfallPattern; }},
        {2, 1065, [](C& c) -> std::string& { return c.shorelineConfiguration; }}};
    return fields;
}

}  // namespace

// Record text is bytes: shown by the one rule of the whole program, and written back byte
// for byte when the user left it as it was.
class TextBytesTest : public QObject {
    Q_OBJECT

private:
    UiTestBench bench_;

    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    // Every text field shows its Windows-1252 bytes as text; the first field of each page is
    // changed, and OK stores it as UTF-8 while every other keeps its bytes.
    template <typename Checklist, typename Sheet>
    void checkTextFields(Checklist& record, const std::vector<PageText<Checklist>>& fields) {
        record.site.northing = 6000000;
        record.site.easting = 2500000;
        for (const PageText<Checklist>& f : fields) {
            // The control number makes each text different, so two fields swapped between record
            // and page would be noticed.
            f.field(record) = "\xC9t\xE9 " + std::to_string(f.control);  // "Été 1143"
        }
        std::vector<bool> changed;
        Sheet sheet(record, bench_.ports, false);
        sheet.show();
        int lastPage = -1;
        for (const PageText<Checklist>& f : fields) {
            goToPage(sheet, f.page);
            auto* edit = control<QLineEdit>(on(sheet), f.control);
            QVERIFY2(edit != nullptr, qPrintable(QString::number(f.control)));
            QCOMPARE(edit->text(), QStringLiteral("\u00C9t\u00E9 %1").arg(f.control));
            // True for the first field of each page. The freshwater pages run 0,0,0,1,1,1,1,2,2,2,
            // so entries 0, 3 and 7 are changed; starting lastPage at -1 makes entry 0 count.
            changed.push_back(f.page != lastPage);
            if (changed.back()) {
                edit->setText(QStringLiteral("\u00DCber %1").arg(f.control));  // "Über 1143"
            }
            lastPage = f.page;
        }
        click(sheet, 1);
        QVERIFY(!sheet.isVisible());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string number = std::to_string(fields[i].control);
            // The expected text is either the UTF-8 form, where C3 9C is Ü, or the untouched
            // Windows-1252 bytes. The first literal is split because b and e are hex digits and
            // would be drawn into the escape.
            QCOMPARE(fields[i].field(record), changed[i] ? "\xC3\x9C"
                                                           "ber " +
                                                               number
                                                         : "\xC9t\xE9 " + number);
        }
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { bench_.setUp(); }
    void cleanup() { bench_.tearDown(); }

    void bytesAreShownByTheOneRule_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Windows-1252") << bytes(kPlage1252) << kPlage;
        QTest::newRow("UTF-8") << bytes(kPlageUtf8) << kPlage;
        // The rule works sequence by sequence, not on the whole text: C3 A9 is valid UTF-8 for é,
        // and the lone E9 after it is é in Windows-1252.
        QTest::newRow("both in one")
            << QByteArray("\xC3\xA9\xE9") << QStringLiteral("\u00E9\u00E9");
        QTest::newRow("euro sign") << QByteArray("\x80") << QStringLiteral("\u20AC");
        QTest::newRow("byte 81, undefined in 1252")
            << QByteArray("\x81") << QStringLiteral("\u0081");
        // C3 opens a two-byte UTF-8 sequence, but nothing follows it, so the byte is shown as the
        // Windows-1252 character Ã.
        QTest::newRow("a cut UTF-8 sequence") << QByteArray("\xC3") << QStringLiteral("\u00C3");
        QTest::newRow("empty") << QByteArray() << QString{};
    }
    void bytesAreShownByTheOneRule() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(toQString(bytes.toStdString()), shown);
    }

    void aTextLeftAsShownKeepsItsBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("Windows-1252, unchanged")
            << bytes(kPlage1252) << kPlage << bytes(kPlage1252);
        QTest::newRow("UTF-8, unchanged") << bytes(kPlageUtf8) << kPlage << bytes(kPlageUtf8);
        // One edit converts the whole text: the accented letters that were single bytes are stored
        // as UTF-8 too, so the two encodings are not mixed.
        QTest::newRow("Windows-1252, changed")
            << bytes(kPlage1252) << kPlage + QStringLiteral(" Nord") << bytes(kPlageUtf8 + " Nord");
        QTest::newRow("emptied") << bytes(kPlage1252) << QString{} << QByteArray();
        QTest::newRow("typed into an empty field")
            << QByteArray() << QStringLiteral("\u00C9t\u00E9") << QByteArray("\xC3\x89t\xC3\xA9");
    }
    void aTextLeftAsShownKeepsItsBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        // The string is both input and output: storeText needs the old bytes to tell whether the
        // text still reads as it was shown.
        std::string record = bytes.toStdString();
        storeText(shown, record);
        QCOMPARE(QByteArray::fromStdString(record), stored);
    }

    void aWindowsSiteNameKeepsItsBytesThroughTheMacDialog_data() {
        // The environment travels as an int, which Qt Test can hold in a column without a metatype
        // declaration, and is cast back in the test.
        QTest::addColumn<int>("environment");
        QTest::addColumn<QString>("combinedFile");
        QTest::newRow("freshwater")
            << static_cast<int>(Environment::Freshwater) << QStringLiteral("plage.fws");
        QTest::newRow("marine") << static_cast<int>(Environment::Marine)
                                << QStringLiteral("plage.all");
    }
    void aWindowsSiteNameKeepsItsBytesThroughTheMacDialog() {
        QFETCH(int, environment);
        QFETCH(QString, combinedFile);
        const auto env = static_cast<Environment>(environment);
        SiteAssessment& assessment = site(env);
        {
            // The inner block closes the file when it ends, so its content is written out before
            // the dialog reads it.
            QFile data(QStringLiteral("plage.csv"));
            QVERIFY(data.open(QIODevice::WriteOnly));
            // The name stands in the first line as Windows-1252, followed by 20 sample rows for
            // days 1 to 20 of one month.
            QByteArray content = bytes(kPlage1252) + ",,\r\n";
            for (int day = 1; day <= 20; ++day) {
                content += "2003,1," + QByteArray::number(day) + ",10,A,S\r\n";
            }
            data.write(content);
        }
        // The answers stand in the order in which the steps below need them: the data file to open
        // (1108), the report to save (1109) and the combined file (1011).
        bench_.files.answers = {std::string{"plage.csv"}, std::string{"report.csv"},
                                combinedFile.toStdString()};
        bench_.throughMenu(
            env, 1077,
            [](QDialog& dialog) {
                click(dialog, 1108);
                QCOMPARE(text(dialog, 1186), kPlage);
            },
            UiTestBench::pressOk);
        // The dialog showed Unicode text, yet OK leaves the bytes of the file in the record
        // because the name was not edited.
        QCOMPARE(assessment.mac.siteName, kPlage1252);

        // Opened again: shown the same, saved as read.
        bench_.throughMenu(
            env, 1077,
            [](QDialog& dialog) {
                QCOMPARE(text(dialog, 1186), kPlage);
                click(dialog, 1109);
            },
            UiTestBench::pressOk);
        QCOMPARE(assessment.mac.siteName, kPlage1252);
        // A file that was not written gives an empty string, so the checks below fail instead of
        // reading an empty optional.
        const std::string report = readWholeFile("report.csv").value_or("");
        // rfind with position 0 can match only at the start, so this asks whether the report
        // begins with the unconverted name and a line end.
        QVERIFY(report.rfind(kPlage1252 + "\r\n", 0) == 0);
        QCOMPARE(report, macReportText(assessment.mac));

        // The SFRG dialog shows it, and its combined file carries the bytes read.
        bench_.throughMenu(
            env, 1018,
            [](QDialog& dialog) {
                QCOMPARE(text(dialog, 1169), kPlage);
                click(dialog, 1011);
            },
            UiTestBench::pressOk);
        const std::string combined = readWholeFile(combinedFile.toStdString()).value_or("");
        QVERIFY(combined.find(kPlage1252) != std::string::npos);
        QVERIFY(combined.find(kReplacement) == std::string::npos);
        QVERIFY(bench_.messages.entries.empty());
    }

    // The opener's copy of the name, not read from a file in this opening.
    void theOpenersSiteNameKeepsItsBytes() {
        MacDialog dialog(site(Environment::Marine), bench_.ports, kPlage1252);
        dialog.show();
        QCOMPARE(text(dialog, 1186), kPlage);
        click(dialog, 1);
        // result() returns an int, and QCOMPARE wants both sides of the same type, hence the
        // conversion of the enum value.
        QCOMPARE(dialog.result(), int{QDialog::Accepted});
        QCOMPARE(dialog.siteNameText(), kPlage1252);
    }

    // A name longer than 1024 characters is cut to 1024 characters, never inside one.
    void aLongSiteNameIsCutToItsLimit_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("stored");
        // The 1030 bytes show as 1030 characters and are cut to 1024. The text then differs from
        // what was given, so it is stored as UTF-8, two bytes for each é, 2048 in all.
        QTest::newRow("Windows-1252, cut and so stored as UTF-8")
            << QByteArray(1030, '\xE9') << QString(1024, QChar(0xE9)).toUtf8();
        // The four bytes form one character that takes two UTF-16 units, the 1024th and 1025th.
        // The limit would split the pair, so the character goes as a whole, with the b after it,
        // and 1023 letters remain.
        QTest::newRow("a character beyond the 16-bit range at the limit")
            << QByteArray(1023, 'a') + "\xF0\x9F\x8C\x8A" + "b" << QByteArray(1023, 'a');
        // Exactly 1024 characters need no cut, so the text is unchanged and keeps its single
        // bytes.
        QTest::newRow("at the limit") << QByteArray(1024, '\xE9') << QByteArray(1024, '\xE9');
    }
    void aLongSiteNameIsCutToItsLimit() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, stored);
        MacDialog dialog(site(Environment::Freshwater), bench_.ports, name.toStdString());
        dialog.show();
        click(dialog, 1);
        QCOMPARE(QByteArray::fromStdString(dialog.siteNameText()), stored);
    }

    void everyChecklistTextKeepsItsBytesUnlessChanged() {
        // The sheet type appears in no parameter of checkTextFields, so it cannot be deduced and
        // is named here.
        checkTextFields<FreshwaterChecklist, FreshwaterChecklistSheet>(
            site(Environment::Freshwater).freshwaterChecklist(), freshwaterFields());
        checkTextFields<MarineChecklist, MarineChecklistSheet>(
            site(Environment::Marine).marineChecklist(), marineFields());
    }
};

}  // namespace kelpwise

// Supplies main() with a QApplication; the .moc include below it holds the meta-object code for
// the test class defined here.
QTEST_MAIN(kelpwise::TextBytesTest)
#include "text_bytes_test.moc"
