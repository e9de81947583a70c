#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "../core/wider_checklist.h"
#include "common/recording_messages.h"
#include "gui/checklist/land_use_page.h"
#include "sic/freshwater/freshwater_fields.h"
#include "sic/marine/marine_fields.h"

// The Land Use page made from a section: a box added to a group's rows is on the page, bound
// to its member, and has a place of its own in its frame.

namespace kelpwise {

namespace {

// Whether any two of the frame's boxes and captioned fields cover one another.
bool anyOverlap(const QGroupBox& frame) {
    std::vector<QWidget*> parts;
    for (QWidget* child : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QCheckBox*>(child) || qobject_cast<QLabel*>(child) ||
            qobject_cast<QLineEdit*>(child)) {
            parts.push_back(child);
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (parts[i]->geometry().intersects(parts[j]->geometry())) {
                return true;
            }
        }
    }
    return false;
}

QGroupBox* frameTitled(QWidget& page, const QString& title) {
    for (QGroupBox* frame : page.findChildren<QGroupBox*>()) {
        if (frame->title() == title) {
            return frame;
        }
    }
    return nullptr;
}

}  // namespace

class LandUsePageTest : public QObject {
    Q_OBJECT

private slots:
    void aBoxAddedToAGroupIsOnThePageAndReachesTheRecord() {
        testing::Goat record;
        LandUsePage page("142", record, testing::kSections[0]);
        page.resize(800, 600);
        page.show();
        auto* goats = page.findChild<QCheckBox*>(QStringLiteral("1999"));
        QVERIFY(goats != nullptr);
        QCOMPARE(goats->text(), QStringLiteral("Goats"));
        QGroupBox* rural = frameTitled(page, QStringLiteral("Part B: Rural Land Use"));
        QVERIFY(rural != nullptr);
        QVERIFY(rural->isAncestorOf(goats));

        goats->click();
        RecordingMessages messages;
        QVERIFY(page.takeValues(messages));
        QVERIFY(record.goats);
        QVERIFY(!record.sheep);
    }

    // The texts of a frame go below its boxes, however many the group has.
    void everyFrameKeepsItsBoxesAndTextsApart() {
        testing::Goat goat;
        FreshwaterChecklist fresh;
        MarineChecklist sea;
        std::vector<std::unique_ptr<LandUsePage>> pages;
        pages.push_back(std::make_unique<LandUsePage>("142", goat, testing::kSections[0]));
        pages.push_back(std::make_unique<LandUsePage>("142", fresh, freshwater::kSections[0]));
        pages.push_back(std::make_unique<LandUsePage>("131", sea, marine::kSections[0]));
        for (const std::unique_ptr<LandUsePage>& page : pages) {
            page->resize(800, 600);
            page->show();
            QCoreApplication::processEvents();  // the layouts
            const QList<QGroupBox*> frames = page->findChildren<QGroupBox*>();
            QCOMPARE(frames.size(), 4);  // the land use, its two groups, the rural uses
            for (const QGroupBox* frame : frames) {
                QVERIFY2(!anyOverlap(*frame), qPrintable(frame->title()));
            }
        }
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::LandUsePageTest)
#include "land_use_page_test.moc"
