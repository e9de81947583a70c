/*
 * Asks Qt's accessibility layer for the names of the controls in the dialogs and compares them
 * with captions, questions and column headings. The tests are driven by data rows that name a
 * dialog, which the gallery opens and the test then owns. Some walk through all views of a dialog
 * and count what they meet, so that an empty walk can't pass; others turn to one page and look up
 * controls by number.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "bench_test.h"
#include "dialog_gallery.h"

namespace kelpwise {

using namespace testing;

namespace {

// What a screen reader says a control is called.
QString spokenName(QWidget& control) {
    // A widget without an accessible interface gives an empty name, which the callers' checks then
    // report as a failure instead of crashing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString{};
}

// Keeps the widgets a user can act on or read values from, by base class: QAbstractButton covers
// push buttons, check boxes and radio buttons, and QAbstractSpinBox the date and time editors too.
// Labels and plain containers are left out.
QList<QWidget*> controlsOf(QWidget& view) {
    QList<QWidget*> controls;
    for (QWidget* widget : shown<QWidget>(view)) {
        if (qobject_cast<QAbstractButton*>(widget) != nullptr ||
            qobject_cast<QLineEdit*>(widget) != nullptr ||
            qobject_cast<QAbstractItemView*>(widget) != nullptr ||
            qobject_cast<QComboBox*>(widget) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(widget) != nullptr) {
            controls.push_back(widget);
        }
    }
    return controls;
}

}  // namespace

// A screen reader can tell what each control is for, so its user can fill in the checklist.
class AccessibilityTest : public BenchTest {
    Q_OBJECT

public:
    AccessibilityTest() : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"}}) {}

private:
    // `bench_` comes from the base class, which is constructed before this member, so it can be
    // used here.
    DialogGallery gallery_{bench_};

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Qt Test calls this after each data row. It stands in for the base's slot of the same name,
    // so that one has to be called by hand, and it goes first.
    void cleanup() {
        BenchTest::cleanup();
        gallery_.closeOpener();
    }

    // Qt Test pairs this with the test of the same name without `_data` and runs that once for
    // each row.
    void everyControlHasAName_data() { DialogGallery::addRows(); }

    void everyControlHasAName() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> shownDialog = gallery_.open(dialog);
        int checkedControls = 0;
        forEachView(*shownDialog, [&checkedControls](QWidget& view) {
            for (QWidget* control : controlsOf(view)) {
                ++checkedControls;
                // A name of spaces alone counts as none. On failure the macro returns from the
                // lambda only, so the rest of this view is skipped while the failure stays
                // recorded.
                QVERIFY2(!spokenName(*control).trimmed().isEmpty(),
                         qPrintable(QStringLiteral("control %1 on %2 has no name")
                                        .arg(nameOf(*control))
                                        .arg(view.objectName())));
            }
        });
        // Without this the test would pass if no controls were found at all.
        QVERIFY(checkedControls > 0);
    }

    // A field is called what its caption says, and the caption is linked to it.
    void fieldsAreCalledByTheirCaptions_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("freshwater") << QStringLiteral("sheet-freshwater");
        QTest::newRow("marine") << QStringLiteral("sheet-marine");
    }

    void fieldsAreCalledByTheirCaptions() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> sheet = gallery_.open(dialog);
        int fields = 0;
        forEachView(*sheet, [&fields](QWidget& view) {
            const QList<QLabel*> labels = shown<QLabel>(view);
            for (QWidget* control : controlsOf(view)) {
                if (qobject_cast<QAbstractButton*>(control) != nullptr) {
                    continue;  // named by their own texts
                }
                ++fields;
                // The link is the label's buddy, searched for among the shown labels only, so a
                // hidden caption doesn't count.
                const auto caption =
                    std::find_if(labels.begin(), labels.end(),
                                 [control](QLabel* l) { return l->buddy() == control; });
                QVERIFY2(caption != labels.end(),
                         qPrintable(QStringLiteral("field %1 on %2 has no caption linked to it")
                                        .arg(nameOf(*control))
                                        .arg(view.objectName())));
                // Reached only when a caption was found, so the iterator can be followed. The name
                // must equal the caption in full.
                QCOMPARE(spokenName(*control), (*caption)->text());
            }
        });
        // Exact totals, 18 for freshwater and 23 for marine, so a field that drops out of the walk
        // fails the test even if the others are well named.
        QCOMPARE(fields,
                 dialog.endsWith(QStringLiteral("freshwater")) ? 5 + 4 + 8 + 1 : 5 + 4 + 13 + 1);
    }

    // A Yes or No says which question it answers.
    void answersNameTheirQuestions_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("yes");
        QTest::addColumn<int>("no");
        QTest::addColumn<QString>("question");
        // Keeps the rows short and in the order of the columns above. The values must be streamed
        // in that order and with those types, as QFETCH looks them up by column name and type.
        const auto row = [](const char* name, const char* sheet, int page, int yes, int no,
                            const char* question) {
            QTest::newRow(name) << QString::fromLatin1(sheet) << page << yes << no
                                << QString::fromLatin1(question);
        };
        // The two numbers need not be neighbours or rise, as 1155 and 1063 show, so each row
        // spells out both. The question may be just the start of the full wording.
        row("freshwater loading", "sheet-freshwater", 2, 1155, 1063,
            "Is the beach subject to above average seasonal/holiday loading?");
        row("freshwater upstream", "sheet-freshwater", 4, 1235, 1236,
            "Is there a river or stream (including a piped stream or tributary)");
        row("freshwater rainfall", "sheet-freshwater", 5, 1238, 1239,
            "Does rainfall trigger contamination events?");
        row("freshwater risk", "sheet-freshwater", 5, 1242, 1243,
            "Is there additional information implying risk");
        row("marine beach", "sheet-marine", 2, 1064, 1070, "Is there a beach?");
        row("marine lagoons", "sheet-marine", 2, 1153, 1061, "Are there lagoons used for bathing?");
        row("marine sandbars", "sheet-marine", 2, 1154, 1067, "Sandbars present?");
        row("marine loading", "sheet-marine", 2, 1155, 1063,
            "Is the beach subject to above average seasonal/holiday loading?");
        row("marine river", "sheet-marine", 4, 1093, 1094,
            "Is there a river or stream (including a piped stream) discharging");
        row("marine guideline", "sheet-marine", 5, 1158, 1184,
            "Does microbiological water quality data exceed the national guidelines");
    }

    void answersNameTheirQuestions() {
        QFETCH(QString, dialog);
        QFETCH(int, page);
        QFETCH(int, yes);
        QFETCH(int, no);
        QFETCH(QString, question);
        const std::unique_ptr<QDialog> sheet = gallery_.open(dialog);
        // The page is turned before the buttons are looked up through `on(*sheet)`.
        goToPage(*sheet, page);
        // `std::pair` turns the literals into pointers here, so "Yes" and "No" give pairs of one
        // type despite their different lengths, as the list needs.
        for (const auto& [number, answer] : {std::pair{yes, "Yes"}, std::pair{no, "No"}}) {
            const QString name = spokenName(*control<QRadioButton>(on(*sheet), number));
            // Only both ends of the name are checked: the question must open it and the answer
            // close it, so two buttons of one question can't share a name.
            QVERIFY2(name.startsWith(question) && name.endsWith(QLatin1String(answer)),
                     qPrintable(QStringLiteral("%1 is called \"%2\"").arg(number).arg(name)));
        }
    }

    // Each hazard box: its question and its column's heading.
    void hazardBoxesNameTheirQuestionAndColumn_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("question");
        // Each row gives the box for presence first and the one for effect second. They are
        // usually numbered in that order, such as 1197 and 1198.
        QTest::newRow("freshwater 1") << QStringLiteral("sheet-freshwater") << 3 << 1197 << 1198
                                      << QStringLiteral(
                                             "1. Discharge of untreated human effluent onto or "
                                             "upstream to a recreational area");
        // Here the presence box has the higher number, 1210 against 1209. Code that took the lower
        // number for the first column would swap the two headings, and this row would show it.
        QTest::newRow("freshwater 7, numbered the other way")
            << QStringLiteral("sheet-freshwater") << 3 << 1210 << 1209
            << QStringLiteral("7. Intensive agricultural use in immediate catchment");
        QTest::newRow("freshwater 18") << QStringLiteral("sheet-freshwater") << 4 << 1191 << 1192
                                       << QStringLiteral(
                                              "18. Potential for run-off from feral "
                                              "animals (e.g., forest or bush)");
        QTest::newRow("marine 9") << QStringLiteral("sheet-marine") << 3 << 1095 << 1096
                                  << QStringLiteral("9. Water craft mooring or use");
        QTest::newRow("marine 11, numbered the other way")
            << QStringLiteral("sheet-marine") << 4 << 1084 << 1083
            << QStringLiteral("11. Stormwater outlets with potential sewage contamination");
        QTest::newRow("marine 17") << QStringLiteral("sheet-marine") << 4 << 1023 << 1024
                                   << QStringLiteral(
                                          "17. Tidal movements or onshore winds that "
                                          "are likely to carry water, polluted by "
                                          "tertiary treated wastewater");
    }

    void hazardBoxesNameTheirQuestionAndColumn() {
        QFETCH(QString, dialog);
        QFETCH(int, page);
        QFETCH(int, present);
        QFETCH(int, effect);
        QFETCH(QString, question);
        const std::unique_ptr<QDialog> sheet = gallery_.open(dialog);
        goToPage(*sheet, page);
        for (const auto& [number, column] :
             {std::pair{present, "Is it present?"}, std::pair{effect, "Causes an effect?"}}) {
            // `simplified` turns each run of white space, line breaks included, into one space, so
            // a question wrapped over several lines still matches the row's single line.
            const QString name = spokenName(*control<QCheckBox>(on(*sheet), number)).simplified();
            QVERIFY2(name.startsWith(question) && name.endsWith(QLatin1String(column)),
                     qPrintable(QStringLiteral("%1 is called \"%2\"").arg(number).arg(name)));
        }
    }

    // No hazard box is left out: each on both hazard pages names a numbered question and
    // one of the two columns.
    void everyHazardBoxNamesItsQuestion_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("freshwater") << QStringLiteral("sheet-freshwater");
        QTest::newRow("marine") << QStringLiteral("sheet-marine");
    }

    void everyHazardBoxNamesItsQuestion() {
        QFETCH(QString, dialog);
        const std::unique_ptr<QDialog> sheet = gallery_.open(dialog);
        int boxes = 0;
        for (int page : {3, 4}) {
            goToPage(*sheet, page);
            // Searches the whole tree below the page, not just its direct children, and does not
            // ask whether a box is shown.
            for (QCheckBox* box : on(*sheet).findChildren<QCheckBox*>()) {
                ++boxes;
                const QString name = spokenName(*box);
                // Needs one or more digits, a full stop and a space at the very start, as in "7.
                // Intensive". The colon before the heading is part of what is checked.
                QVERIFY2(name.contains(QRegularExpression(QStringLiteral("^\\d+\\. "))) &&
                             (name.endsWith(QStringLiteral(": Is it present?")) ||
                              name.endsWith(QStringLiteral(": Causes an effect?"))),
                         qPrintable(QStringLiteral("%1 is called \"%2\"").arg(nameOf(*box), name)));
            }
        }
        // Two boxes for each question: 36 for the 18 freshwater questions and 34 for the 17 marine
        // ones. A box missing from either page fails here, which the loop alone could not notice.
        QCOMPARE(boxes, 2 * (dialog.endsWith(QStringLiteral("freshwater")) ? 18 : 17));
    }
};

}  // namespace kelpwise

// The test needs real widgets, so this macro builds a QApplication and hands the class to Qt Test.
QTEST_MAIN(kelpwise::AccessibilityTest)
#include "accessibility_test.moc"
