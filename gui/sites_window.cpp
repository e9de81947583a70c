/*
 * Runs the window that reads many site files, lists their grades, and exports or reports them.
 * Choosing files or a folder leads to read, which drops any earlier reading, clears the model and
 * starts a new SiteReading; its signals then bring rows into the model and finally the closing
 * status. The table and the counts look at the model through the filter, so row numbers from the
 * view must be mapped back before the model is asked. Export takes every row of the model, while
 * the report takes the graded rows the filter lets through.
 */
#include "gui/sites_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <sstream>

#include "assessment/site_assessment.h"
#include "common/environment_table.h"
#include "common/file_save.h"
#include "common/recording_messages.h"
#include "grade/grade_output.h"
#include "gui/chosen_table_site.h"
#include "gui/qt_text.h"
#include "gui/region_pdf.h"
#include "gui/report_pdf.h"
#include "gui/site_reading.h"
#include "gui/site_rows_model.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// The window's texts and control numbers.
struct SitesTexts {
    // A string, unlike the control numbers below, because it becomes the window's object name
    // directly.
    const char* windowNumber = "150";
    const char* freshwaterCaption = "Freshwater Sites";
    const char* marineCaption = "Marine Sites";
    int openFiles = 1501;
    // The ellipsis lies outside ASCII and textOf decodes UTF-8, so these literals must be compiled
    // as UTF-8.
    const char* openFilesText = "Open Files\u2026";
    int openFolder = 1502;
    const char* openFolderText = "Open Folder\u2026";
    int textFilter = 1503;
    const char* textFilterHint = "Filter by any text shown";
    int gradeFilter = 1504;
    const char* gradeFilterName = "MAC grade shown";
    const char* allGrades = "Every MAC grade";
    // The filter compares this with the text in the model's MAC column, so it must equal the
    // model's own "not graded" exactly; otherwise choosing it would show no rows.
    const char* notGraded = "not graded";
    int counts = 1505;
    int table = 1506;
    const char* tableName = "Sites";
    int progress = 1507;
    int cancel = 1508;
    const char* cancelText = "Cancel";
    int exportCsv = 1509;
    const char* exportText = "Export\u2026";
    int report = 1510;
    const char* reportText = "Report\u2026";
    int status = 1511;
    const char* openFilesTitle = "Assess Many Sites: Open Files";
    const char* openFolderTitle = "Assess Many Sites: Open Folder";
    const char* exportTitle = "Export Sites";
    const char* reportTitle = "Region Report";
    const char* csvDescription = "Comma-separated values";
    const char* pdfDescription = "PDF document";
    const char* exportCaption = "Export Sites";
    const char* reportCaption = "Region Report";
    const char* listCaption = "Assess Many Sites";
    const char* noSitesText = "There is no graded site in the list to report.";
    const char* notDrawnText = "The region report cannot be drawn";
    const char* notListedText = "Cannot list";
    const char* notReportedText = "Not in the report:";
    // readingFinished fills the place markers in number order: files, then sites. In the text
    // below they are files done, files in all, then sites.
    const char* readText = "Read %1 files: %2 sites";
    const char* cancelledText = "Cancelled after %1 of %2 files: %3 sites";
};

const SitesTexts kTexts;

QString textOf(const char* text) {
    return QString::fromUtf8(text);
}

// The files the open dialog offers: the environment's data files and tables, and its saved
// assessments.
std::string openFilter(Environment environment) {
    const EnvironmentTable& table = environmentTable(environment);
    std::string data = fileFilter(table.macDataFile);  // "...|...||"
    // The doubled bar ends a whole filter list. Dropping one bar lets the second list follow:
    // "A|*.a||" and "B|*.b||" become "A|*.a|B|*.b||".
    data.pop_back();
    std::string saved = fileFilter(table.sfrgFile);
    return data + saved;
}

// The region report's inputs: the graded rows shown, a saved assessment read whole, a data file
// or a table's site as its MAC dialog imports it.
std::vector<RegionInput> regionInputsOf(const SiteRowsModel& model, const SiteRowsFilter& shown,
                                        Environment environment) {
    std::vector<RegionInput> inputs;
    for (int row = 0; row < shown.rowCount(); ++row) {
        // Sorting and filtering give the shown rows other numbers than the model's, so each one is
        // mapped back. The inputs therefore follow the order on screen.
        const SiteRow& site = model.row(shown.mapToSource(shown.index(row, 0)).row());
        if (!site.result.graded) {
            continue;
        }
        if (site.savedAssessment) {
            inputs.push_back(savedRegionInput(site.result.file));
            continue;
        }
        // The captures are copies, so the reader holds no reference to the model's row.
        const auto readSite = [file = site.result.file, table = site.result.tableSite,
                               index = site.siteIndex, name = site.result.site](
                                  SiteAssessment& assessment, Messages& messages) {
            // Index and name together tell the import which of the table's sites is wanted. The
            // chooser is handed over only for a table; a plain data file is imported without one.
            ChosenTableSite chooser{index, name, nullptr};
            assessment.mac.dataFileName = file;
            // The import's messages are held back first, because the check below needs to know
            // whether it said anything at all.
            RecordingMessages said;
            const int read =
                assessment.importMacData(MacSource::DataFile, said, table ? &chooser : nullptr);
            // entries and kinds run in parallel: the kind at i belongs to the message at i.
            for (std::size_t i = 0; i < said.entries.size(); ++i) {
                messages.show(said.entries[i].text, said.entries[i].caption, said.kinds[i]);
            }
            // A table changed since it was read may hold another site alone, or not this one
            // (the import then ends without a word): said, so that the report leaves the row
            // out rather than report another site, or an empty one, in its place.
            if (table && (read == 1 ? assessment.mac.siteName != name : said.entries.empty())) {
                std::string text = file;
                text += " no longer holds the site ";
                text += name;
                text += ": the table changed since it was read";
                messages.show(text, "Site Not Found");
            }
        };
        inputs.push_back(readRegionInput(site.result.file, environment, readSite));
    }
    return inputs;
}

// A message's text: its opening and one problem a line.
std::string linesOf(const char* opening, const std::vector<std::string>& problems) {
    std::string text = opening;
    for (const std::string& problem : problems) {
        text += "\n" + problem;
    }
    return text;
}

// For "PDF document" and "pdf" this gives "PDF document (*.pdf)|*.pdf||".
std::string saveFilter(const char* description, const char* extension) {
    return std::string{description} + " (*." + extension + ")|*." + extension + "||";
}

}  // namespace

SitesWindow::SitesWindow(Environment environment, UiPorts& ports, QWidget* parent)
    : QWidget(parent, Qt::Window),
      environment_(environment),
      ports_(ports),
      model_(new SiteRowsModel(this)),
      filter_(new SiteRowsFilter(this)) {
    // Closing the window deletes it, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(textOf(kTexts.windowNumber));
    setWindowTitle(textOf(environment == Environment::Freshwater ? kTexts.freshwaterCaption
                                                                 : kTexts.marineCaption));
    filter_->setSourceModel(model_);
    // Without this role the proxy would hold on to display values for its sorting, while lessThan
    // orders by the sort keys.
    filter_->setSortRole(kSortRole);

    QPushButton* openFiles = numberedButton(kTexts.openFiles, textOf(kTexts.openFilesText));
    QPushButton* openFolder = numberedButton(kTexts.openFolder, textOf(kTexts.openFolderText));
    export_ = numberedButton(kTexts.exportCsv, textOf(kTexts.exportText));
    report_ = numberedButton(kTexts.report, textOf(kTexts.reportText));
    cancel_ = numberedButton(kTexts.cancel, textOf(kTexts.cancelText));
    textFilter_ = new QLineEdit;
    textFilter_->setObjectName(QString::number(kTexts.textFilter));
    textFilter_->setPlaceholderText(textOf(kTexts.textFilterHint));
    textFilter_->setClearButtonEnabled(true);
    textFilter_->setAccessibleName(textOf(kTexts.textFilterHint));
    gradeFilter_ = new QComboBox;
    gradeFilter_->setObjectName(QString::number(kTexts.gradeFilter));
    gradeFilter_->setAccessibleName(textOf(kTexts.gradeFilterName));
    // Each entry carries the text to filter by as its data. This one carries an empty text, which
    // setGrade takes as no restriction.
    gradeFilter_->addItem(textOf(kTexts.allGrades), QString{});
    for (const MacGrade grade : {MacGrade::A, MacGrade::B, MacGrade::C, MacGrade::D}) {
        gradeFilter_->addItem(toQString(gradeText(grade)), toQString(gradeText(grade)));
    }
    gradeFilter_->addItem(textOf(kTexts.notGraded), textOf(kTexts.notGraded));
    counts_ = numberedLabel(kTexts.counts, QString{});
    status_ = statusLine(kTexts.status);
    progress_ = new QProgressBar;
    progress_->setObjectName(QString::number(kTexts.progress));
    table_ = new QTableView;
    table_->setObjectName(QString::number(kTexts.table));
    table_->setAccessibleName(textOf(kTexts.tableName));
    table_->setModel(filter_);
    table_->setSortingEnabled(true);
    // Must follow setSortingEnabled, which sorts at once by the header's current column.
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the order read until a heading is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* layout = new QVBoxLayout(this);
    auto* commands = new QHBoxLayout;
    commands->addWidget(openFiles);
    commands->addWidget(openFolder);
    commands->addStretch();
    commands->addWidget(export_);
    commands->addWidget(report_);
    layout->addLayout(commands);
    auto* filters = new QHBoxLayout;
    filters->addWidget(textFilter_, 1);
    filters->addWidget(gradeFilter_);
    layout->addLayout(filters);
    layout->addWidget(counts_);
    layout->addWidget(table_, 1);
    auto* progress = new QHBoxLayout;
    progress->addWidget(status_, 1);
    progress->addWidget(progress_);
    progress->addWidget(cancel_);
    layout->addLayout(progress);
    // Uses the cancel, export and report buttons and the progress bar, so it can run only once
    // they all exist.
    setReadingShown(false);
    // No signal has come from the filter yet, so the label is filled with its zero counts here.
    showCounts();

    connect(openFiles, &QPushButton::clicked, this, &SitesWindow::openFiles);
    connect(openFolder, &QPushButton::clicked, this, &SitesWindow::openFolder);
    connect(cancel_, &QPushButton::clicked, this, &SitesWindow::cancel);
    connect(export_, &QPushButton::clicked, this, &SitesWindow::exportCsv);
    connect(report_, &QPushButton::clicked, this, &SitesWindow::writeReport);
    connect(table_, &QTableView::activated, this, &SitesWindow::siteActivated);
    connect(textFilter_, &QLineEdit::textChanged, filter_, &SiteRowsFilter::setText);
    connect(gradeFilter_, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setGrade(gradeFilter_->currentData().toString()); });
    // The proxy reports rows that enter or leave the filter with these signals too, so the counts
    // follow a changed filter as well as newly read rows.
    for (const auto signal :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(filter_, signal, this, &SitesWindow::showCounts);
    }
    connect(filter_, &QAbstractItemModel::modelReset, this, &SitesWindow::showCounts);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &SitesWindow::showCounts);
    resize(1100, 600);
}

SitesWindow::~SitesWindow() {
    // The child widgets still exist at this point, since QWidget's destructor deletes them later;
    // stopReading still needs them to set their state.
    stopReading();
}

void SitesWindow::closeEvent(QCloseEvent* event) {
    // The reading ends before the close goes on. The destructor calls stopReading again, which
    // then finds no reading left to stop.
    stopReading();
    QWidget::closeEvent(event);
}

void SitesWindow::openFiles() {
    const std::vector<std::string> names = ports_.fileDialogs.chooseSeveral(
        {FileDialogRequest::Kind::Open, openFilter(environment_),
         filePattern(environmentTable(environment_).macDataFile), "", kTexts.openFilesTitle});
    // An empty choice leaves the present list and any reading under way as they are.
    if (!names.empty()) {
        read(names);
    }
}

void SitesWindow::openFolder() {
    const std::optional<std::string> name = ports_.fileDialogs.choose(
        {FileDialogRequest::Kind::Folder, "", "", "", kTexts.openFolderTitle});
    if (name) {
        read({*name});
    }
}

// Replaces the list with the sites of the inputs. The old reading has to go before the model is
// cleared, or its remaining rows could arrive among the new ones.
void SitesWindow::read(const std::vector<std::string>& inputs) {
    stopReading();
    model_->clear();
    status_->setText(QString{});
    const SiteFiles listed = listSiteFiles(inputs, environment_);
    // Inputs that could not be listed are reported, but the files that were listed are still read.
    if (!listed.problems.empty()) {
        ports_.messages.show(linesOf(kTexts.notListedText, listed.problems), kTexts.listCaption);
    }
    reading_ = new SiteReading(listed.files, environment_, this);
    // Connected before start, so that neither the first rows nor the end can be missed.
    connect(reading_, &SiteReading::rowsRead, this, &SitesWindow::rowsRead);
    connect(reading_, &SiteReading::finished, this, &SitesWindow::readingFinished);
    progress_->setRange(0, static_cast<int>(listed.files.size()));
    progress_->setValue(0);
    setReadingShown(true);
    reading_->start();
}

// Discards a reading, whereas cancel lets it finish its handover. It can be called when nothing is
// being read, and also frees a reading that has already ended, since readingFinished leaves the
// object in place.
void SitesWindow::stopReading() {
    if (reading_ != nullptr) {
        reading_->cancel();  // joins its thread
        delete reading_;     // and drops what it had not handed over yet
        reading_ = nullptr;
    }
    setReadingShown(false);
}

void SitesWindow::cancel() {
    if (reading_ != nullptr) {
        reading_->cancel();  // the rows read so far still arrive, then its end
    }
}

void SitesWindow::rowsRead(const std::vector<SiteRow>& rows, std::size_t filesRead) {
    model_->append(rows);
    // Progress counts files, not rows: one table can bring several sites.
    progress_->setValue(static_cast<int>(filesRead));
}

void SitesWindow::readingFinished(bool cancelled) {
    // The reading object is still there after its end and knows how many files it was given.
    const std::size_t files = reading_ != nullptr ? reading_->fileCount() : 0;
    const QString sites = QString::number(model_->rowCount());
    // Cancelled at 5 of 12 files with 30 rows, this gives "Cancelled after 5 of 12 files: 30
    // sites". The bar's value serves as the number of files done, so it must not be reset before
    // this.
    status_->setText(
        cancelled ? textOf(kTexts.cancelledText).arg(progress_->value()).arg(files).arg(sites)
                  : textOf(kTexts.readText).arg(files).arg(sites));
    // Comes before the signal, so that whoever handles readingEnded finds export and report
    // enabled again.
    setReadingShown(false);
    emit readingEnded();
}

// Export and report stay disabled during a reading, so that neither works from a list that is
// still growing.
void SitesWindow::setReadingShown(bool reading) {
    cancel_->setEnabled(reading);
    progress_->setVisible(reading);
    export_->setEnabled(!reading);
    report_->setEnabled(!reading);
}

void SitesWindow::showCounts() {
    counts_->setText(gradeCounts(*filter_));
}

void SitesWindow::siteActivated(const QModelIndex& index) {
    // openSite is a callable set from outside; while it is empty, activating a row does nothing.
    if (!index.isValid() || !openSite) {
        return;
    }
    // A copy: rows still being read may move the model's while the MAC dialog is open.
    const SiteRow row = model_->row(filter_->mapToSource(index).row());
    openSite(row);
}

void SitesWindow::exportCsv() {
    const std::optional<std::string> name = ports_.fileDialogs.choose(
        {FileDialogRequest::Kind::Save, saveFilter(kTexts.csvDescription, "csv"), "sites.csv",
         "csv", kTexts.exportTitle});
    if (!name) {
        return;
    }
    std::ostringstream out;
    // Takes the model's rows in the order read, whatever the filter and the sorting show. The text
    // is built in memory first, so out must live until the save is done: view does not copy it.
    writeGradeRows(out, OutputFormat::Csv, model_->results());
    if (saveFileOrSay(*name, out.view(), ports_.messages, kTexts.exportCaption)) {
        status_->setText(savedToText(*name));
    }
}

void SitesWindow::writeReport() {
    // The inputs are gathered before a name is asked for, so a list without graded rows ends in a
    // message and no save dialog.
    const std::vector<RegionInput> inputs = regionInputsOf(*model_, *filter_, environment_);
    if (inputs.empty()) {
        ports_.messages.show(kTexts.noSitesText, kTexts.reportCaption);
        return;
    }
    const std::optional<std::string> name = ports_.fileDialogs.choose(
        {FileDialogRequest::Kind::Save, saveFilter(kTexts.pdfDescription, "pdf"), "region.pdf",
         "pdf", kTexts.reportTitle});
    if (!name) {
        return;
    }
    const RegionDocument document = regionDocument(inputs);
    const std::optional<QByteArray> pdf =
        reportsPdf(document.reports, reportPageLayout(QLocale::system()));
    // Returning here keeps the chosen file untouched when no document could be drawn.
    if (!pdf) {
        ports_.messages.show(kTexts.notDrawnText, kTexts.reportCaption);
        return;
    }
    if (saveFileOrSay(*name,
                      std::string_view{pdf->constData(), static_cast<std::size_t>(pdf->size())},
                      ports_.messages, kTexts.reportCaption)) {
        status_->setText(savedToText(*name));
    }
    // Sites left out are named whether or not the save succeeded, and after the status has been
    // set.
    if (!document.problems.empty()) {
        ports_.messages.show(linesOf(kTexts.notReportedText, document.problems),
                             kTexts.reportCaption);
    }
}

}  // namespace kelpwise
