/*
 * Builds the menu of one water environment and runs each assessment step as a dialog over it. The
 * steps hand nothing to each other directly: the dialogs and imports read and write the one
 * SiteAssessment, so what one step leaves there is what the next one opens with. The ways into the
 * MAC dialog, by button, at first show or from the Sites window, meet in runMacDialog and differ
 * in the file and the ports they pass. An import fills the SiteAssessment before the dialog that
 * shows it is made.
 */
#include "gui/environment_menu_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "assessment/combined_file.h"
#include "assessment/site_assessment.h"
#include "common/environment_table.h"
#include "gui/checklist/freshwater_checklist_sheet.h"
#include "gui/checklist/marine_checklist_sheet.h"
#include "gui/chosen_table_site.h"
#include "gui/dialog_units.h"
#include "gui/mac_dialog.h"
#include "gui/sfrg_dialog.h"
#include "gui/site_rows_model.h"
#include "gui/sites_window.h"
#include "gui/widgets.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

namespace {

struct MenuTexts {
    const char* dialogNumber;
    const char* caption;
};

// The texts are function statics, so the reference returned stays valid for the whole run. An
// environment other than Freshwater gets the marine texts.
const MenuTexts& textsFor(Environment environment) {
    static const MenuTexts kFreshwater{
        .dialogNumber = "139",
        .caption = "Freshwater Quality Assessment",
    };
    static const MenuTexts kMarine{
        .dialogNumber = "137",
        .caption = "Marine Water Quality Assessment",
    };
    return environment == Environment::Freshwater ? kFreshwater : kMarine;
}

// A framed group: explanatory texts on the left, each with its button on the right.
QGroupBox* menuGroup(const QString& title,
                     std::initializer_list<std::pair<QString, QPushButton*>> rows) {
    // Made without a parent: the layout the caller adds the group to takes ownership, as the grid
    // does here for the labels and buttons.
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    int line = 0;
    for (const auto& [text, button] : rows) {
        QLabel* label = plainLabel(text);
        label->setWordWrap(true);
        grid->addWidget(label, line, 0);
        grid->addWidget(button, line, 1);
        ++line;
    }
    // The text column takes all the spare width, so the buttons keep theirs and the wrapped texts
    // get longer lines.
    grid->setColumnStretch(0, 1);
    return group;
}

}  // namespace

// The site and the ports are kept as references, so both must outlive the menu.
EnvironmentMenuDialog::EnvironmentMenuDialog(SiteAssessment& site, UiPorts& ports, QWidget* parent)
    : QDialog(parent), site_(site), ports_(ports) {
    const MenuTexts& texts = textsFor(site.environment());
    setObjectName(QString::fromLatin1(texts.dialogNumber));
    setWindowTitle(QString::fromLatin1(texts.caption));

    QPushButton* assessMacButton = numberedButton(1077, QStringLiteral("Assess MAC"));
    QPushButton* manySites = numberedButton(1500, QStringLiteral("Assess Many Sites\u2026"));
    QPushButton* importSic = numberedButton(1078, QStringLiteral("Import Previous SIC Assessment"));
    QPushButton* assessSic = numberedButton(1017, QStringLiteral("Assess SIC"));
    QPushButton* importSfrg =
        numberedButton(1110, QStringLiteral("Import Previous SFRG Assessment"));
    QPushButton* assessSfrg = numberedButton(1018, QStringLiteral("Assess SFRG"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(menuGroup(
        QStringLiteral("Assess MAC (Microbiological Assessment Category)"),
        {{QStringLiteral("Import a MAC dataset (or use the MAC dataset in a previous SFRG "
                         "assessment) and calculate a MAC grade."),
          assessMacButton},
         {QStringLiteral("Grade every site of a sample table, several data files or a folder "
                         "at once, and open any of them here."),
          manySites}}));
    layout->addWidget(menuGroup(
        QStringLiteral("Assess SIC (Sanitary Inspection Category)"),
        {{QStringLiteral("Import the results from a previous SIC assessment (optional)."),
          importSic},
         {QStringLiteral("Determine the SIC using the CAC (Catchment Assessment Checklist)."),
          assessSic}}));
    layout->addWidget(menuGroup(
        QStringLiteral("Assess SFRG (Suitability for Recreation Beach Grade)"),
        {{QStringLiteral("Import the results from a previous assessment, which includes the "
                         "MAC, SIC, and SFRG components (optional)."),
          importSfrg},
         {QStringLiteral("Determine the SFRG based on the MAC and SIC assessments."),
          assessSfrg}}));

    layout->addStretch();  // height beyond the groups' goes above OK, not into a group
    status_ = statusLine(1304);
    addOkAndHiddenCancel(*this, *layout, status_);

    connect(assessMacButton, &QPushButton::clicked, this, &EnvironmentMenuDialog::assessMac);
    connect(manySites, &QPushButton::clicked, this, &EnvironmentMenuDialog::assessManySites);
    connect(assessSic, &QPushButton::clicked, this, &EnvironmentMenuDialog::assessSic);
    connect(importSic, &QPushButton::clicked, this,
            &EnvironmentMenuDialog::importPreviousSicAssessment);
    connect(assessSfrg, &QPushButton::clicked, this, &EnvironmentMenuDialog::assessSfrg);
    connect(importSfrg, &QPushButton::clicked, this,
            &EnvironmentMenuDialog::importPreviousSfrgAssessment);
    // Comes after the groups and the status line are in the layout, since the size grows to what
    // the layout needs. 375 by 239 units are about 94 average characters across and 30 font
    // heights down.
    resizeToDialogUnits(*this, 375, 239);
}

void EnvironmentMenuDialog::assessMac() {
    runMacDialog(std::nullopt);
}

void EnvironmentMenuDialog::assessMacOnShow(const std::string& fileName) {
    // Only notes the name; showEvent does the import. A second call before the menu shows replaces
    // the first.
    macFileOnShow_ = fileName;
}

void EnvironmentMenuDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The exchange empties the field as the call is queued, so a later show event, after the menu
    // was hidden for instance, does not import the file again.
    if (macFileOnShow_) {
        // Once the menu's own run has begun, so that the MAC dialog stands over it.
        QMetaObject::invokeMethod(
            this,
            [this, name = *std::exchange(macFileOnShow_, std::nullopt)] { runMacDialog(name); },
            Qt::QueuedConnection);
    }
}

SitesWindow* EnvironmentMenuDialog::assessManySites() {
    // The menu is the window's parent, so the window goes with it and openSite never calls a menu
    // that is gone. The caller gets the pointer without owning it.
    auto* window = new SitesWindow(site_.environment(), ports_, this);
    window->openSite = [this](const SiteRow& row) { assessListedSite(row); };
    window->show();
    return window;
}

void EnvironmentMenuDialog::assessListedSite(const SiteRow& row) {
    const std::string& file = row.result.file;
    if (row.savedAssessment) {
        // As Import Previous SFRG Assessment: the MAC dialog then shows what it holds.
        if (importCombinedFile(site_, file, ports_.messages)) {
            status_->setText(importedFromText(file));
        }
        runMacDialog(std::nullopt);
        return;
    }
    // Without a table site the file holds the one site itself, so it is imported by name with the
    // menu's own ports.
    if (!row.result.tableSite) {
        runMacDialog(file);
        return;
    }
    // The table's site the row names, as the grader read the table.
    ChosenTableSite chosen{row.siteIndex, row.result.site, &ports_.tableSiteChooser};
    // The menu's ports with only the chooser replaced: MacDialog::importFile asks the chooser
    // which site to take, and here the row has already answered. Both locals must live until the
    // dialog closes, which they do because the run is modal.
    UiPorts ports{ports_.messages, ports_.fileDialogs, ports_.modalRunner, chosen,
                  ports_.questions};
    runMacDialog(file, ports);
}

void EnvironmentMenuDialog::runMacDialog(const std::optional<std::string>& fileName) {
    runMacDialog(fileName, ports_);
}

void EnvironmentMenuDialog::runMacDialog(const std::optional<std::string>& fileName,
                                         UiPorts& ports) {
    MacDialog dialog(site_, ports, site_.mac.siteName, this);
    // Imported before the run, so the dialog opens with the data already in its table.
    if (fileName) {
        dialog.importFile(*fileName);
    }
    // Only the site name waits for OK. The dialog writes imported data and the results' state
    // straight into the site, so those stay after Cancel too.
    if (ports.modalRunner.run(dialog) == QDialog::Accepted) {
        site_.mac.siteName = dialog.siteNameText();
    }
}

void EnvironmentMenuDialog::assessSic() {
    // Read and cleared before the sheet runs, so the request counts for one opening only and the
    // next plain Assess SIC starts as usual.
    const bool atSicPage = openAtSicPage;
    openAtSicPage = false;
    // OK stores the pages; nothing else does at the end. A checklist whose report reads
    // differently afterwards holds work not saved, unless it reads as the sheet last saved it.
    const auto reportNow = [this] {
        return std::visit([](const auto& record) { return sicReportText(record); },
                          site_.checklist);
    };
    // Taken after importPreviousSicAssessment has read its file, so what the import brought in
    // does not count as a change made in the sheet.
    const std::string before = reportNow();
    std::optional<std::string> saved;
    const auto run = [&](ChecklistSheet& sheet) {
        // Each save overwrites the text noted before, so the last one counts. The callback refers
        // to locals of this function, so the sheet must not outlive the call.
        sheet.reportSaved = [&] { saved = reportNow(); };
        ports_.modalRunner.run(sheet);
    };
    if (site_.environment() == Environment::Freshwater) {
        FreshwaterChecklistSheet sheet(site_.freshwaterChecklist(), ports_, atSicPage, this);
        run(sheet);
    } else {
        MarineChecklistSheet sheet(site_.marineChecklist(), ports_, atSicPage, this);
        run(sheet);
    }
    const std::string after = reportNow();
    // Say the report read A at the start. Saved as B and still B at the end, the part is marked
    // saved; saved as B and then edited to C, it is marked changed. Saved as B but back at A, or
    // never saved and still A, the mark stays as it was.
    if (saved && *saved == after) {
        site_.markSaved(AssessmentPart::Sic);
    } else if (after != before) {
        site_.markChanged(AssessmentPart::Sic);
    }
}

void EnvironmentMenuDialog::importPreviousSicAssessment() {
    const FileType& sic = environmentTable(site_.environment()).sicFile;
    const std::optional<std::string> name =
        ports_.fileDialogs.choose({FileDialogRequest::Kind::Open, fileFilter(sic), filePattern(sic),
                                   "", "Import Previous SIC Assessment"});
    if (name) {
        // The name goes into the checklist record first, because readSicReport is told only that
        // the source is a report file, not which one.
        std::visit([&name](auto& record) { record.sicInputFileName = *name; }, site_.checklist);
        site_.readSicReport(SicSource::ReportFile, ports_.messages);
    }
    // Also after Cancel: the checklist opens at its SIC Assessment page.
    openAtSicPage = true;
    assessSic();
}

void EnvironmentMenuDialog::assessSfrg() {
    SfrgDialog dialog(site_, ports_, this);
    ports_.modalRunner.run(dialog);  // closing stores nothing: the dialog stored as it went
}

void EnvironmentMenuDialog::importPreviousSfrgAssessment() {
    const FileType& sfrg = environmentTable(site_.environment()).sfrgFile;
    const std::optional<std::string> name =
        ports_.fileDialogs.choose({FileDialogRequest::Kind::Open, fileFilter(sfrg),
                                   filePattern(sfrg), "", "Import Previous SFRG Assessment"});
    // After Cancel or a failed import the status line keeps its earlier text. Unlike the SIC
    // import, this one opens no dialog afterwards.
    if (name && importCombinedFile(site_, *name, ports_.messages)) {
        status_->setText(importedFromText(*name));
    }
}

}  // namespace kelpwise
