#include "gui/mac_dialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "assessment/site_assessment.h"
#include "common/environment_table.h"
#include "gui/dialog_units.h"
#include "gui/grade_by_season_view.h"
#include "gui/qt_text.h"
#include "gui/sample_chart_view.h"
#include "gui/settings.h"
#include "gui/widgets.h"
#include "mac/mac_certainty.h"
#include "mac/mac_history.h"
#include "mac/mac_report.h"
#include "mac/site_report_name.h"
#include "mac/table_site_choice.h"
#include "report/sample_chart.h"

namespace kelpwise {

namespace {

// What the dialog shows differently for the two environments, besides the environment
// table's files and threshold headings.
struct MacDialogTexts {
    const char* caption;
    const char* unitHeading;
};

const MacDialogTexts& textsFor(Environment environment) {
    static const MacDialogTexts kFreshwater{
        .caption = "Freshwater MAC Assessment",
        .unitHeading = "( E. coli / 100 mL )",
    };
    static const MacDialogTexts kMarine{
        .caption = "Marine MAC Assessment",
        .unitHeading = "( Enterococci / 100 mL )",
    };
    return environment == Environment::Freshwater ? kFreshwater : kMarine;
}

constexpr qsizetype kSiteNameLimit = 1024;
constexpr int kFirstSeasonCell = 1115;
constexpr int kTotalLabel = 1120;
constexpr int kFirstSizeCell = 1121;
constexpr int kFirstBetweenCell = 1127;
constexpr int kFirstAboveCell = 1133;
constexpr int kFirstPercentCell = 1177;
constexpr int kTotalOffset = 5;  // 1126, 1132, 1138, 1182

// The site chooser of the import, which notes whether the table held several sites and which
// of them was picked: that site's report is then offered beside the table, never as it.
class NotingSiteChooser final : public TableSiteChooser {
public:
    explicit NotingSiteChooser(TableSiteChooser& chooser) : chooser_(chooser) {}
    std::optional<TableSiteChoice> choose(const TableReadResult& table, const std::string& fileName,
                                          const TableRereader& reread) override {
        // The sites the choice's index counts in: the table's, or those of the table read
        // again with the columns the officer chose last.
        std::vector<std::string> names = siteNames(table);
        const TableRereader noting = [&](const TableColumnChoice& columns) {
            TableReadResult again = reread(columns);
            names = siteNames(again);
            return again;
        };
        std::optional<TableSiteChoice> choice = chooser_.choose(table, fileName, noting);
        if (choice && names.size() > 1 && choice->site < names.size()) {
            pickedSite = names[choice->site];
        }
        return choice;
    }
    std::optional<std::string> pickedSite;  // a site of several

private:
    static std::vector<std::string> siteNames(const TableReadResult& table) {
        std::vector<std::string> names;
        for (const TableSite& site : table.sites) {
            names.push_back(site.name);
        }
        return names;
    }

    TableSiteChooser& chooser_;
};

// A group box holding an explanatory text and one button, side by side.
QGroupBox* commandGroup(const QString& title, const QString& text, QPushButton* button) {
    auto* group = new QGroupBox(title);
    auto* layout = new QHBoxLayout(group);
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    layout->addWidget(button);
    return group;
}

}  // namespace

MacDialog::MacDialog(SiteAssessment& site, UiPorts& ports, const std::string& siteNameText,
                     QWidget* parent)
    : QDialog(parent),
      site_(site),
      ports_(ports),
      siteNameText_(siteNameText),
      chart_(new SampleChartView(ports.fileDialogs, ports.messages)) {
    const MacDialogTexts& texts = textsFor(site.environment());
    setWindowTitle(QString::fromLatin1(texts.caption));
    setObjectName(site.environment() == Environment::Freshwater ? QStringLiteral("140")
                                                                : QStringLiteral("130"));
    auto* layout = new QVBoxLayout(this);

    // The commands and the site name stand side by side, so the chart under the table has
    // height to spare on a laptop's screen.
    auto* top = new QHBoxLayout;
    QPushButton* importButton = numberedButton(1108, QStringLiteral("Import data"));
    top->addWidget(
        commandGroup(QStringLiteral("Import MAC Data"),
                     QStringLiteral("Press \"Import data\" to retrieve a new MAC data set."),
                     importButton),
        1);

    auto* siteGroup = new QGroupBox(QStringLiteral("Site Name"));
    auto* siteLayout = new QHBoxLayout(siteGroup);
    siteLayout->addWidget(plainLabel(QStringLiteral("Name of site from the MAC file:")));
    QLabel* siteName = numberedLabel(1186, QStringLiteral("MAC Site Name"));
    siteName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    siteLayout->addWidget(siteName, 1);
    top->addWidget(siteGroup, 1);
    layout->addLayout(top);

    auto* summary = new QGroupBox(QStringLiteral("MAC Data Summary"));
    auto* grid = new QGridLayout(summary);
    // Numbers stand right-aligned under right-aligned headings, ones under ones, with room
    // between the columns; the columns keep their widths, and a wider dialog widens only the
    // empty last column, so no number drifts from its heading.
    grid->setHorizontalSpacing(3 * fontMetrics().averageCharWidth());
    const auto heading = [grid](const QString& text, int row, int column, int rows, int columns,
                                Qt::Alignment alignment) {
        grid->addWidget(plainLabel(text), row, column, rows, columns, alignment);
    };
    const EnvironmentTable& table = environmentTable(site.environment());
    const auto thresholdHeading = [&table](std::string_view pattern) {
        return QString::fromLatin1(withThresholds(pattern, table));
    };
    const Qt::Alignment bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
    const Qt::Alignment bottomRight = Qt::AlignRight | Qt::AlignBottom;
    heading(QStringLiteral("Sampling Season"), 0, 0, 3, 1, bottomLeft);
    heading(QStringLiteral("Sample size"), 0, 1, 3, 1, bottomRight);
    heading(QStringLiteral("Number of exceedances"), 0, 2, 1, 2, Qt::AlignHCenter);
    heading(QString::fromLatin1(texts.unitHeading), 1, 2, 1, 2, Qt::AlignHCenter);
    heading(thresholdHeading(table.betweenHeading), 2, 2, 1, 1, bottomRight);
    heading(thresholdHeading(table.aboveHeading), 2, 3, 1, 1, bottomRight);
    heading(QStringLiteral("Days in Compliance "), 0, 4, 1, 1, Qt::AlignRight);
    heading(thresholdHeading(table.complianceHeading), 1, 4, 2, 1, bottomRight);
    const auto numberCell = [grid](int number, int line, int column) {
        QLabel* cell = numberedLabel(number, QStringLiteral("data"));
        cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(cell, line, column, Qt::AlignRight);
        return cell;
    };
    for (int row = 0; row <= kTotalOffset; ++row) {
        const int line = row + 3;
        grid->addWidget(row == kTotalOffset ? numberedLabel(kTotalLabel, QStringLiteral("Total"))
                                            : numberedLabel(kFirstSeasonCell + row,
                                                            QStringLiteral("Year %1").arg(row + 1)),
                        line, 0, Qt::AlignLeft);
        numberCell(kFirstSizeCell + row, line, 1);
        numberCell(kFirstBetweenCell + row, line, 2);
        numberCell(kFirstAboveCell + row, line, 3);
        // The percentage with its sign, together at the column's right edge.
        auto* percent = new QHBoxLayout;
        percent->setSpacing(fontMetrics().averageCharWidth() / 2);
        QLabel* number = numberedLabel(kFirstPercentCell + row, QStringLiteral("data"));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        percent->addWidget(number);
        percent->addWidget(plainLabel(QStringLiteral("%")));
        grid->addLayout(percent, line, 4, Qt::AlignRight);
    }
    grid->setColumnStretch(5, 1);
    // The grade at every season's end beside the five seasons' table: the chart below keeps
    // its height.
    auto* middle = new QHBoxLayout;
    middle->addWidget(summary, 3);
    auto* bySeasonGroup = new QGroupBox(QStringLiteral("Grade by season"));
    auto* bySeasonLayout = new QVBoxLayout(bySeasonGroup);
    bySeason_ = new GradeBySeasonView;
    bySeasonLayout->addWidget(bySeason_);
    middle->addWidget(bySeasonGroup, 2);
    layout->addLayout(middle);

    // The data set under its table; the chart takes whatever height the dialog has to spare.
    chart_->setObjectName(QStringLiteral("sampleChart"));
    const std::string_view reportName = table.macReportFileName;
    chart_->setSaveName(std::string{reportName.substr(0, reportName.rfind('.'))});
    layout->addWidget(chart_, 1);

    // The commands beside the results keep their own height, at the top of the row.
    auto* bottom = new QHBoxLayout;
    QPushButton* calculateButton = numberedButton(1014, QStringLiteral("Calculate MAC"));
    bottom->addWidget(
        commandGroup(QStringLiteral("Calculate MAC "),
                     QStringLiteral("Press \"Calculate MAC\" to determine a MAC assessment "),
                     calculateButton),
        1, Qt::AlignTop);

    auto* results = new QGroupBox(QStringLiteral("MAC Results"));
    auto* resultGrid = new QGridLayout(results);
    resultGrid->addWidget(plainLabel(QStringLiteral("MAC category")), 0, 0);
    resultGrid->addWidget(numberedLabel(1175, QStringLiteral("data")), 0, 1);
    resultGrid->addWidget(plainLabel(QStringLiteral("95%ile (/100 mL)")), 1, 0);
    resultGrid->addWidget(numberedLabel(1174, QStringLiteral("data")), 1, 1);
    resultGrid->addWidget(plainLabel(QStringLiteral("Interim Result?")), 2, 0);
    resultGrid->addWidget(numberedLabel(1176, QStringLiteral("data")), 2, 1);
    // How sure the grade is: a label of its own beside the numbered ones.
    resultGrid->addWidget(plainLabel(QStringLiteral("How sure")), 3, 0);
    certainty_ = plainLabel(QString{});
    certainty_->setObjectName(QStringLiteral("macCertainty"));
    certainty_->setWordWrap(true);
    resultGrid->addWidget(certainty_, 3, 1);
    resultGrid->setColumnStretch(1, 1);
    bottom->addWidget(results, 2);

    QPushButton* saveButton = numberedButton(1109, QStringLiteral("Save MAC Report"));
    bottom->addWidget(
        commandGroup(QStringLiteral("Save MAC Assessment"),
                     QStringLiteral("Press \"Save MAC Report\" to save this MAC assessment."),
                     saveButton),
        1, Qt::AlignTop);
    layout->addLayout(bottom);

    status_ = statusLine(1301);
    addOkAndHiddenCancel(*this, *layout, status_);

    connect(importButton, &QPushButton::clicked, this, &MacDialog::importData);
    connect(calculateButton, &QPushButton::clicked, this, &MacDialog::calculateMac);
    connect(saveButton, &QPushButton::clicked, this, &MacDialog::saveReport);

    setAcceptDrops(true);  // a data file dropped on the dialog is imported
    resizeToDialogUnits(*this, 660, 330);
    showSiteName(siteNameText_);
    cell(kFirstSeasonCell)->setText(QStringLiteral("Year 1"));
    refreshTable();
    refreshResults();
}

QLabel* MacDialog::cell(int number) const {
    return findChild<QLabel*>(QString::number(number));
}

void MacDialog::showSiteName(const std::string& bytes) {
    shownSiteName_ = bytes;
    cell(1186)->setText(toQString(bytes));
}

void MacDialog::refreshTable() {
    const MacAssessment& mac = site_.mac;
    if (mac.dataLoaded) {
        const bool named = !mac.siteName.empty() && mac.siteName != kNoSiteLocation;
        showSiteName(named ? mac.siteName : std::string{});
    }
    for (int row = 0; row <= kTotalOffset; ++row) {
        const AnnualExceedanceRow& values = mac.annualRows[static_cast<std::size_t>(row)];
        const bool loaded = mac.dataLoaded;
        const auto show = [&](int first, int value) {
            cell(first + row)->setText(QString::number(loaded ? value : 0));
        };
        if (loaded && row < kTotalOffset) {
            cell(kFirstSeasonCell + row)->setText(QString::number(values.season));
        }
        show(kFirstSizeCell, values.sampleSize);
        show(kFirstBetweenCell, values.exceedBetween);
        show(kFirstAboveCell, values.exceedAbove);
        show(kFirstPercentCell, values.percentCompliant);
    }
}

void MacDialog::refreshResults() {
    const MacAssessment& mac = site_.mac;
    const bool shown = mac.resultsShown;
    cell(1174)->setText(shown ? QString::number(mac.hazenPercentile, 'f', 1) : QString{});
    cell(1175)->setText(shown ? toQString(gradeText(mac.grade)) : QString{});
    cell(1176)->setText(shown ? toQString(dataSetKindText(mac.dataSetKind)) : QString{});
    const bool sure = shown && mac.certainty.has_value();
    certainty_->setText(sure ? toQString(certaintySummary(mac.grade, *mac.certainty) +
                                         "; 90 % range " + certaintyRange(*mac.certainty))
                             : QString{});
    bySeason_->setHistory(shown ? macHistory(mac.samples, mac.environment())
                                : std::vector<SeasonGrade>{});

    chart_->setModel(buildSampleChart(mac));
}

void MacDialog::importData() {
    const FileType& dataFile = environmentTable(site_.environment()).macDataFile;
    const std::optional<std::string> name =
        ports_.fileDialogs.choose({FileDialogRequest::Kind::Open, fileFilter(dataFile),
                                   filePattern(dataFile), "", "Import MAC Data"});
    if (name) {
        importFile(*name);
    }
}

void MacDialog::importFile(const std::string& fileName) {
    site_.mac.dataFileName = fileName;
    site_.mac.reportFileName = fileName;
    NotingSiteChooser chooser(ports_.tableSiteChooser);
    site_.importMacData(MacSource::DataFile, ports_.messages, &chooser);
    if (chooser.pickedSite) {
        site_.mac.reportFileName = siteReportFileName(fileName, *chooser.pickedSite);
    }
    status_->setText(QString{});
    site_.mac.dataLoaded = true;
    site_.mac.resultsShown = false;
    refreshTable();
    refreshResults();
}

void MacDialog::calculateMac() {
    site_.mac.resultsShown = true;
    refreshResults();
    status_->setText(QString{});
}

void MacDialog::saveReport() {
    const FileType& reportFile = environmentTable(site_.environment()).macReportFile;
    const std::optional<std::string> name = ports_.fileDialogs.choose(
        {FileDialogRequest::Kind::Save, fileFilter(reportFile), site_.mac.reportFileName,
         std::string{reportFile.extension}, "Save MAC Report"});
    if (!name) {
        return;
    }
    site_.mac.reportFileName = *name;
    if (writeMacReport(site_.mac, ports_.messages)) {
        site_.markSaved(AssessmentPart::Mac);
        status_->setText(savedToText(*name));
    }
}

// Any drop of files or text is taken, so that one that cannot be imported is answered with a
// message rather than silently refused.
void MacDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) {
        event->acceptProposedAction();
    }
}

void MacDialog::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // After the drop has ended, so that the dragging program is not held while a message or
    // the site chooser waits for the user.
    QMetaObject::invokeMethod(
        this,
        [this, urls] {
            if (urls.size() != 1 || !urls.constFirst().isLocalFile()) {
                ports_.messages.show("Drop one data file to import it.", "Kelpwise");
                return;
            }
            importFile(toStdString(enterFolderOf(urls.constFirst().toLocalFile())));
        },
        Qt::QueuedConnection);
}

void MacDialog::accept() {
    // The name as shown, at most 1024 characters; a name within the limit keeps its bytes.
    QString shown = cell(1186)->text();
    if (shown.size() > kSiteNameLimit) {
        const bool splitsAPair = shown.at(kSiteNameLimit - 1).isHighSurrogate();
        shown.truncate(splitsAPair ? kSiteNameLimit - 1 : kSiteNameLimit);
    }
    siteNameText_ = shownSiteName_;
    storeText(shown, siteNameText_);
    QDialog::accept();
}

}  // namespace kelpwise
