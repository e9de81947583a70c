#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"
#include "ui_test_bench.h"

// What the checklist sheets put into their records, kept as the bytes of the SIC reports they
// make: every control given a value and OK pressed, and, for each number field, that field
// spoilt while the others are given values, so that the order in which a page takes its
// values shows in what the record keeps. KELPWISE_RECORD_FIXTURES=1 writes the fixture anew.

namespace kelpwise {

using namespace testing;

namespace {

int numberOf(const QWidget* widget) {
    return widget->objectName().toInt();
}

// The page's numbered controls of one kind, by their numbers, so that the order in which the
// page builds them does not matter.
template <typename T>
std::vector<T*> numbered(QWidget& page) {
    std::vector<T*> found;
    for (T* widget : page.findChildren<T*>()) {
        if (numberOf(widget) > 0) {
            found.push_back(widget);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const T* a, const T* b) { return numberOf(a) < numberOf(b); });
    return found;
}

bool isNumberField(const QLineEdit* edit) {
    bool isNumber = false;
    static_cast<void>(edit->text().toDouble(&isNumber));
    return isNumber;
}

// Every box ticked that can be (a tick may make another available), every answer but "No"
// given, every field a value it takes; `spoilt` names a number field that gets text instead.
void fill(QWidget& page, int spoilt) {
    for (QRadioButton* radio : numbered<QRadioButton>(page)) {
        if (radio->isEnabled() && radio->text() != QStringLiteral("No")) {
            radio->click();
        }
    }
    for (bool ticked = true; ticked;) {
        ticked = false;
        for (QCheckBox* box : numbered<QCheckBox>(page)) {
            if (box->isEnabled() && !box->isChecked()) {
                box->click();
                ticked = true;
            }
        }
    }
    for (QLineEdit* edit : numbered<QLineEdit>(page)) {
        if (!edit->isEnabled()) {
            continue;
        }
        if (numberOf(edit) == spoilt) {
            edit->setText(QStringLiteral("x"));
        } else if (isNumberField(edit)) {
            edit->setText(QString::number(edit->text().toLongLong() + 1));
        } else {
            edit->setText(QStringLiteral("t%1").arg(numberOf(edit)));
        }
    }
    for (QListWidget* list : numbered<QListWidget>(page)) {
        if (list->count() > 2) {
            list->setCurrentRow(2);
        } else if (list->count() > 0) {
            list->setCurrentRow(0);
        }
    }
}

}  // namespace

class SheetBytesTest : public QObject {
    Q_OBJECT

private:
    UiTestBench bench_;
    std::string all_;

    std::string reportOf(Environment environment) {
        SiteAssessment& site = bench_.app->assessment(environment);
        return environment == Environment::Freshwater ? sicReportText(site.freshwaterChecklist())
                                                      : sicReportText(site.marineChecklist());
    }

    void add(const std::string& name, const std::string& bytes) {
        all_ += "#### " + name + " (" + std::to_string(bytes.size()) + " bytes)\n" + bytes;
    }

    void sheets(Environment environment, const std::string& name) {
        bench_.setUp();
        bench_.throughMenu(
            environment, 1017,
            [](QDialog& sheet) {
                for (int page = 0; page < 6; ++page) {
                    goToPage(sheet, page);
                    fill(on(sheet), 0);
                    if (page == 5) {
                        click(on(sheet), 1159);  // Calculate SIC on the selected entry
                    }
                }
            },
            UiTestBench::pressOk);
        add(name + " filled", reportOf(environment));
        bench_.tearDown();

        for (int page = 0; page < 5; ++page) {
            std::vector<int> numberFields;
            bench_.setUp();
            bench_.throughMenu(
                environment, 1017,
                [&](QDialog& sheet) {
                    goToPage(sheet, page);
                    for (QLineEdit* edit : numbered<QLineEdit>(on(sheet))) {
                        if (isNumberField(edit)) {
                            numberFields.push_back(numberOf(edit));
                        }
                    }
                },
                [this](QDialog& sheet) { bench_.escapeDiscarding(sheet); });
            bench_.tearDown();
            for (const int spoilt : numberFields) {
                bench_.setUp();
                bench_.throughMenu(
                    environment, 1017,
                    [&](QDialog& sheet) {
                        for (int before = 0; before <= page; ++before) {
                            goToPage(sheet, before);
                            fill(on(sheet), before == page ? spoilt : 0);
                        }
                        goToPage(sheet, page + 1);  // the spoilt field keeps the user there
                        QCOMPARE(currentPage(sheet), page);
                    },
                    [this](QDialog& sheet) { bench_.escapeDiscarding(sheet); });
                add(name + " page " + std::to_string(page) + " spoilt " + std::to_string(spoilt),
                    reportOf(environment));
                bench_.tearDown();
            }
        }
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void whatTheSheetsPutIntoTheirRecordsIsWhatItHasAlwaysBeen() {
        all_.clear();
        sheets(Environment::Freshwater, "freshwater");
        sheets(Environment::Marine, "marine");
        const QString fixture =
            QStringLiteral(KELPWISE_TEST_DATA "/checklist-bytes/sheets-filled.txt");
        if (qgetenv("KELPWISE_RECORD_FIXTURES") == "1") {
            QFile out(fixture);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(all_.data(), static_cast<qint64>(all_.size()));
            return;
        }
        const std::optional<std::string> kept = readWholeFile(fixture.toStdString());
        QVERIFY(kept.has_value());
        if (*kept != all_) {
            // Name the first part that moved.
            std::size_t at = 0;
            while (at < kept->size() && at < all_.size() && (*kept)[at] == all_[at]) {
                ++at;
            }
            const std::size_t head = all_.rfind("#### ", at);
            QFAIL(qPrintable(QString::fromStdString(
                "differs in " + all_.substr(head, all_.find('\n', head) - head))));
        }
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::SheetBytesTest)
#include "sheet_bytes_test.moc"
