/*
 * Builds the dialog for the last step as a column of framed groups over one assessment record, and
 * connects its buttons to the methods below. The record does the grading: a button's method asks
 * it to calculate or settle a grade, then copies the resulting text into the result fields. The
 * two follow-up controls start disabled and open when the grade calls for a follow-up. Saving and
 * reporting go through the ports, which supply the file dialogs, messages and modal runner. Both
 * the record and the ports are held by reference, so they must outlive the dialog.
 */
#include "gui/sfrg_dialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "assessment/combined_file.h"
#include "assessment/site_assessment.h"
#include "common/environment_table.h"
#include "gui/dialog_units.h"
#include "gui/qt_text.h"
#include "gui/report_pdf.h"
#include "gui/widgets.h"
#include "report/assessment_report.h"

namespace kelpwise {

namespace {

// The texts that differ between the two environments; the groups and control numbers are the same
// for both.
struct SfrgDialogTexts {
    const char* dialogNumber;
    const char* caption;
    const char* calculateTitle;
};

// Gives a reference, so both sets are static and outlive the call. Any environment other than
// Freshwater gets the marine set.
const SfrgDialogTexts& textsFor(Environment environment) {
    static const SfrgDialogTexts kFreshwater{
        .dialogNumber = "141",
        .caption = "Freshwater Suitability for Recreational Grade",
        .calculateTitle = "Calculate SFRG",
    };
    static const SfrgDialogTexts kMarine{
        .dialogNumber = "136",
        .caption = "Marine Suitability for Recreational Grade",
        .calculateTitle = "Calculate Marine SFRG",
    };
    return environment == Environment::Freshwater ? kFreshwater : kMarine;
}

// A framed group of labelled, read-only result fields.
QGroupBox* resultGroup(const QString& title,
                       std::initializer_list<std::pair<QString, QLabel*>> rows) {
    // Created without a parent: the group becomes the dialog's when the caller adds it to the
    // dialog's layout, and addRow likewise puts the caption and field under the group.
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    for (const auto& [caption, field] : rows) {
        field->setWordWrap(true);
        form->addRow(plainLabel(caption), field);
    }
    return group;
}

}  // namespace

SfrgDialog::SfrgDialog(SiteAssessment& site, UiPorts& ports, QWidget* parent)
    : QDialog(parent), site_(site), ports_(ports) {
    const SfrgDialogTexts& texts = textsFor(site.environment());
    // The object name is part of the key DialogGeometryKeeper stores a dialog's place under, so
    // the freshwater dialog (ending in -141) and the marine one (ending in -136) are remembered
    // separately. Changing a number loses the place saved under it.
    setObjectName(QString::fromLatin1(texts.dialogNumber));
    setWindowTitle(QString::fromLatin1(texts.caption));
    const ImpactEntry& primary = site.primaryImpactRow();

    // The MAC, SIC and site name fields are filled once, here, and no member points to them. A
    // change to those results while the dialog is open would not show in it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        resultGroup(QStringLiteral("MAC Assessment Results"),
                    {{QStringLiteral("MAC Assessment"),
                      numberedLabel(1166, toQString(gradeText(site.mac.grade)))},
                     {QStringLiteral("Interim Assessment?"),
                      numberedLabel(1172, toQString(dataSetKindText(site.mac.dataSetKind)))}}));
    layout->addWidget(resultGroup(
        QStringLiteral("SIC Assessment Results"),
        {{QStringLiteral("SIC Assessment"), numberedLabel(1167, toQString(primary.categoryText))},
         {QStringLiteral("Primary SIC Impact"), numberedLabel(1171, toQString(primary.label))}}));

    auto* calculateGroup = new QGroupBox(QString::fromLatin1(texts.calculateTitle));
    auto* calculateGrid = new QGridLayout(calculateGroup);
    calculateGrid->addWidget(
        wrappedLabel(QStringLiteral("Press \"Calculate SFRG\" to determine a SFRG assessment.")), 0,
        0);
    QPushButton* calculate = numberedButton(1013, QStringLiteral("Calculate SFRG"));
    calculateGrid->addWidget(calculate, 0, 1);
    followupText_ = numberedLabel(
        1168, QStringLiteral("Reassessment of the MAC and / or SIC is required, or press "
                             "\"Irreconcilable Followup\" to assign a conservative grade."));
    followupText_->setWordWrap(true);
    // Text and button are enabled and disabled together, so the instruction never reads as active
    // while its button is not.
    followupText_->setEnabled(false);
    calculateGrid->addWidget(followupText_, 1, 0);
    followup_ = numberedButton(1173, QStringLiteral("Irreconcilable Followup"));
    followup_->setEnabled(false);
    calculateGrid->addWidget(followup_, 1, 1);
    // Column 0 holds the wrapped texts and takes the spare width; the buttons in column 1 do not
    // stretch with the dialog.
    calculateGrid->setColumnStretch(0, 1);
    layout->addWidget(calculateGroup);

    // Empty, whatever grade the record holds, but for the grade an import brought.
    grade_ = numberedLabel(1170, QString{});
    between_ = numberedLabel(1305, QString{});
    layout->addWidget(resultGroup(
        QStringLiteral("SFRG Assessment Results"),
        {{QStringLiteral("Site name"), numberedLabel(1169, toQString(site.resolvedSiteName()))},
         {QStringLiteral("SFRG Assessment"), grade_},
         {QStringLiteral("Follow-up between"), between_}}));

    auto* saveGroup = new QGroupBox(QStringLiteral("Save SFRG Assessment"));
    auto* saveRow = new QHBoxLayout(saveGroup);
    saveRow->addWidget(
        wrappedLabel(QStringLiteral("Press \"Save SFRG Assessment\" to save the MAC, SIC, and SFRG "
                                    "assessments and the SIC and MAC data all in one file.")),
        1);
    QPushButton* save = numberedButton(1011, QStringLiteral("Save SFRG Assessment"));
    saveRow->addWidget(save);
    layout->addWidget(saveGroup);

    // The report of the whole assessment, for reading and sharing; Ctrl+P as in any program
    // that prints.
    auto* reportGroup = new QGroupBox(QStringLiteral("Report"));
    auto* reportRow = new QHBoxLayout(reportGroup);
    reportRow->addWidget(wrappedLabel(QStringLiteral(
                             "Press \"Print / Save as PDF\" (Ctrl+P) to make a report of the "
                             "whole assessment as a PDF.")),
                         1);
    QPushButton* print = numberedButton(1300, QStringLiteral("Print / Save as PDF\u2026"));
    reportRow->addWidget(print);
    layout->addWidget(reportGroup);
    layout->addStretch();  // height beyond the groups' goes above OK, not into a group
    status_ = statusLine(1303);
    addOkAndHiddenCancel(*this, *layout, status_);

    connect(calculate, &QPushButton::clicked, this, &SfrgDialog::calculateSfrg);
    connect(followup_, &QPushButton::clicked, this, &SfrgDialog::irreconcilableFollowup);
    connect(save, &QPushButton::clicked, this, &SfrgDialog::saveAssessment);
    connect(print, &QPushButton::clicked, this, &SfrgDialog::printReport);
    // A shortcut of its own: the button's would press it only after its animation.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this, this, &SfrgDialog::printReport);
    resizeToDialogUnits(*this, 342, 269);
    // Has to follow the creation of the result fields and follow-up controls, since showGrade
    // writes to them all.
    if (site_.takeImportedSfrgGrade()) {
        showGrade();
    } else {
        between_->setText(QString{});
    }
}

// Shows the grade already in the record without calculating it again. The follow-up controls are
// set both ways from the grade itself, whereas calculateSfrg goes by the flag the calculation
// returns.
void SfrgDialog::showGrade() {
    grade_->setText(toQString(site_.sfrgGradeText));
    const bool open = isFollowup(site_.sfrgGrade);
    between_->setText(toQString(followupBetweenText(site_.sfrgGrade)));
    followupText_->setEnabled(open);
    followup_->setEnabled(open);
}

void SfrgDialog::showStatus(const QString& text) {
    status_->setText(text);
}

// The record must calculate first: the grade text and the pair of follow-up grades are read back
// from it afterwards.
void SfrgDialog::calculateSfrg() {
    const bool followupOpen = site_.calculateSfrg();
    grade_->setText(toQString(site_.sfrgGradeText));
    between_->setText(toQString(followupBetweenText(site_.sfrgGrade)));
    if (followupOpen) {
        followupText_->setEnabled(true);
        followup_->setEnabled(true);
    }
    // The status line tells of the last save, which came before this calculation, so its text is
    // cleared.
    showStatus(QString{});
}

// Settles an open follow-up. The record replaces its grade first, then the new text is shown, the
// pair of grades is blanked and both controls are disabled, as nothing is left to settle.
void SfrgDialog::irreconcilableFollowup() {
    site_.applyIrreconcilableFollowup();
    grade_->setText(toQString(site_.sfrgGradeText));
    between_->setText(QString{});
    followupText_->setEnabled(false);
    followup_->setEnabled(false);
    showStatus(QString{});
}

// Static, with the record and ports passed in, so it can save without an SfrgDialog existing. The
// environment picks the file type, and the record's saveFileName is passed along in the request.
std::optional<std::string> SfrgDialog::saveAs(SiteAssessment& site, UiPorts& ports) {
    const FileType& sfrg = environmentTable(site.environment()).sfrgFile;
    std::optional<std::string> name = ports.fileDialogs.choose(
        {FileDialogRequest::Kind::Save, fileFilter(sfrg), site.saveFileName,
         std::string{sfrg.extension}, "Save SFRG Assessment"});
    // Without a chosen name nothing is written. A dialog that gave no name and a save that failed
    // both end in nullopt, so the caller cannot tell them apart; saveCombinedFile is handed the
    // messages port.
    if (name && saveCombinedFile(site, *name, ports.messages)) {
        return name;
    }
    return std::nullopt;
}

void SfrgDialog::saveAssessment() {
    // Without a saved name the status line keeps its earlier text.
    if (const std::optional<std::string> saved = saveAs(site_, ports_)) {
        showStatus(savedToText(*saved));
    }
}

void SfrgDialog::printReport() {
    // The report is put together before the PDF step begins, so it describes the record as it
    // stood when printing was asked for.
    const AssessmentReport report =
        assessmentReport(site_, reportContextToday(reportSourceFileName(site_)));
    // The qualification is needed: inside this class a plain printReport would find the member
    // function, not the free function that does the work.
    kelpwise::printReport(report, reportFileName(site_), ports_.modalRunner, ports_.messages, this);
}

}  // namespace kelpwise
