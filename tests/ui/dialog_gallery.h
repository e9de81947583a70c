#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "gui/about_dialog.h"
#include "gui/checklist/freshwater_checklist_sheet.h"
#include "gui/checklist/marine_checklist_sheet.h"
#include "gui/mac_dialog.h"
#include "gui/sfrg_dialog.h"
#include "gui/table_site_dialog.h"
#include "gui/welcome_dialog.h"
#include "hand_table.h"
#include "ui_test_bench.h"

namespace kelpwise::testing {

// Every dialog of the program by name, opened from a window on a chosen screen as the menu
// opens its dialogs. The MAC dialogs show an imported data set (every cell a number), so
// their folder needs "sunnyside.csv"; the site picker shows three sites whose dates read
// either way.
class DialogGallery {
public:
    explicit DialogGallery(UiTestBench& bench) : bench_(bench) {}

    static const std::vector<const char*>& names() {
        static const std::vector<const char*> all{
            "welcome",          "about",        "menu-freshwater", "menu-marine",
            "mac-freshwater",   "mac-marine",   "sfrg-freshwater", "sfrg-marine",
            "sheet-freshwater", "sheet-marine", "table-site"};
        return all;
    }

    // Rows of a data-driven test, one per dialog, `left out` excepted.
    static void addRows(std::initializer_list<const char*> leftOut = {}) {
        QTest::addColumn<QString>("dialog");
        for (const char* name : names()) {
            if (std::none_of(leftOut.begin(), leftOut.end(),
                             [name](const char* out) { return qstrcmp(out, name) == 0; })) {
                QTest::newRow(name) << QString::fromLatin1(name);
            }
        }
    }

    // The dialog, shown; the window it opens from stands on screen `screenIndex`.
    std::unique_ptr<QDialog> open(const QString& name, int screenIndex = 0) {
        QWidget* parent = openerOn(screenIndex);
        const Environment env =
            name.endsWith(QStringLiteral("marine")) ? Environment::Marine : Environment::Freshwater;
        SiteAssessment& site = bench_.app->assessment(env);
        std::unique_ptr<QDialog> dialog;
        if (name == QStringLiteral("welcome")) {
            dialog = std::make_unique<WelcomeDialog>(*bench_.app, bench_.ports, parent);
        } else if (name == QStringLiteral("about")) {
            dialog = std::make_unique<AboutDialog>(parent);
        } else if (name.startsWith(QStringLiteral("menu"))) {
            dialog = std::make_unique<EnvironmentMenuDialog>(site, bench_.ports, parent);
        } else if (name.startsWith(QStringLiteral("mac"))) {
            site.mac.dataFileName = "sunnyside.csv";
            site.importMacData(MacSource::DataFile, bench_.messages);
            site.mac.dataLoaded = true;
            site.mac.resultsShown = true;
            dialog = std::make_unique<MacDialog>(site, bench_.ports, site.mac.siteName, parent);
        } else if (name.startsWith(QStringLiteral("sfrg"))) {
            dialog = std::make_unique<SfrgDialog>(site, bench_.ports, parent);
        } else if (name == QStringLiteral("sheet-freshwater")) {
            dialog = std::make_unique<FreshwaterChecklistSheet>(site.freshwaterChecklist(),
                                                                bench_.ports, false, parent);
        } else if (name == QStringLiteral("sheet-marine")) {
            dialog = std::make_unique<MarineChecklistSheet>(site.marineChecklist(), bench_.ports,
                                                            false, parent);
        } else if (name == QStringLiteral("table-site")) {
            const HandTable sites(HandTable::threeSites(), true);
            dialog = std::make_unique<TableSiteDialog>(sites.table, "lab-export.csv", parent);
        } else {
            qFatal("no dialog %s", qPrintable(name));
        }
        dialog->show();
        return dialog;
    }

    // After the test's dialogs are gone.
    void closeOpener() { opener_.reset(); }

private:
    QWidget* openerOn(int screenIndex) {
        QScreen* screen = QGuiApplication::screens().at(screenIndex);
        opener_ = std::make_unique<QWidget>();
        opener_->setScreen(screen);
        opener_->setGeometry(
            QRect(screen->availableGeometry().center() - QPoint(100, 100), QSize(200, 200)));
        opener_->show();
        return opener_.get();
    }

    UiTestBench& bench_;
    std::unique_ptr<QWidget> opener_;
};

// Visible widgets of type T inside `root` (the hidden Cancel left out).
template <typename T>
QList<T*> shown(QWidget& root) {
    QList<T*> found;
    for (T* widget : root.findChildren<T*>()) {
        if (widget->isVisibleTo(&root)) {
            found.push_back(widget);
        }
    }
    return found;
}

// How a failure names a widget: a label by its text, a control by its number.
inline QString nameOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return QStringLiteral("\"%1\"").arg(label->text().left(60));
    }
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// Shows each page of a checklist sheet in turn (or a plain dialog once) and runs `check` on
// what shows: the page, or the dialog.
inline void forEachView(QDialog& dialog, const std::function<void(QWidget&)>& check) {
    auto* tabs = dialog.findChild<QTabWidget*>();
    if (tabs == nullptr) {
        check(dialog);
        return;
    }
    for (int i = 0; i < tabs->count() && !QTest::currentTestFailed(); ++i) {
        tabs->setCurrentIndex(i);
        QCOMPARE(tabs->currentIndex(), i);
        QCoreApplication::processEvents();  // the layout requests of the page now shown
        check(*tabs->currentWidget());
    }
}

}  // namespace kelpwise::testing
