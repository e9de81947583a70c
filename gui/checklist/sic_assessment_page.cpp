/*
 * Builds the last page of a checklist sheet and runs its cycle of choosing an impact, calculating
 * and saving. The constructor lays out the controls, binds them to the record and then connects
 * the clicks. Answers go straight into the record, while the impact state does the grading and
 * hands back a SicRefresh, which show() writes into the list and the result labels. Saving puts
 * the chosen file name into the record before the derived page writes its report from there.
 */
#include "gui/checklist/sic_assessment_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/checklist/checklist_layouts.h"
#include "gui/checklist/field_page.h"
#include "gui/qt_text.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// The same in both checklists.
constexpr int kListControl = 1073;
constexpr int kCalculateControl = 1159;
constexpr std::array<int, 3> kResultControls{1160, 1161, 1162};  // SIC, primary, other
constexpr int kSaveControl = 1111;
// The most characters of each result text that show() passes to its label.
constexpr int kResultLimit = 512;

}  // namespace

// The page keeps references to questions and to the record's parts, and its click handlers use
// them long after construction, so both must outlive the page.
SicAssessmentPage::SicAssessmentPage(Record record, const ConsiderationFields& questions,
                                     FileType sicFile, UiPorts& ports)
    : ChecklistPage(QStringLiteral("SIC Assessment")),
      record_(record),
      questions_(questions),
      sicFile_(sicFile),
      ports_(ports) {
    // Widgets are created without a parent here; Qt gives them one when their layout is installed
    // on a parented widget, and that parent then deletes them.
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 3 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    auto* further = new QGroupBox(QStringLiteral("Further Considerations"));
    auto* grid = new QGridLayout(further);
    // Indexed like questions, with Yes at place 0 and No at place 1; the click connections below
    // rely on that order. There must be exactly three questions, since the bindings use indexes 0
    // to 2.
    std::array<std::vector<QRadioButton*>, 3> buttons;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const AnswerField<FurtherConsiderations>& q = questions[i];
        QLabel* label = plainLabel(labelText(q.label));
        label->setWordWrap(true);
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0);
        auto* yes = new QRadioButton(QStringLiteral("Yes"));
        yes->setObjectName(QString::number(q.yesControl));
        auto* no = new QRadioButton(QStringLiteral("No"));
        no->setObjectName(QString::number(q.noControl));
        grid->addWidget(yes, row, 1);
        grid->addWidget(no, row, 2);
        nameAnswers(label->text(), {yes, no});
        buttons[i] = {yes, no};
    }
    // The question texts take the spare width, so the Yes and No columns stay narrow and lined up.
    grid->setColumnStretch(0, 1);
    partLayout->addWidget(further);
    layout->addWidget(part);

    auto* assessment = new QGroupBox(QStringLiteral("SIC Assessment"));
    auto* assessmentLayout = new QVBoxLayout(assessment);
    auto* calculateGroup = new QGroupBox(QStringLiteral("Calculate SIC"));
    auto* calculateLayout = new QVBoxLayout(calculateGroup);
    // The height limit set below follows the font: with a line height of 15 pixels and a frame of
    // 1, it is 6 * 15 + 2 * 1 = 92 pixels.
    list_ = new QListWidget;
    list_->setObjectName(QString::number(kListControl));
    // A few entries high, so that the page fits a laptop's screen; more entries scroll.
    list_->setMaximumHeight(6 * list_->fontMetrics().height() + 2 * list_->frameWidth());
    calculateLayout->addWidget(
        captionFor(QStringLiteral("Please select the primary impact from the following list "
                                  "of impacts."),
                   list_));
    calculateLayout->addWidget(list_);
    auto* calculateRow = new QHBoxLayout;
    calculateRow->addWidget(
        plainLabel(QStringLiteral("Press \"Calculate SIC\" to determine a SIC assessment.")), 1);
    QPushButton* calculate = numberedButton(kCalculateControl, QStringLiteral("Calculate SIC"));
    calculateRow->addWidget(calculate);
    calculateLayout->addLayout(calculateRow);
    assessmentLayout->addWidget(calculateGroup);

    auto* resultsGroup = new QGroupBox(QStringLiteral("SIC Results"));
    auto* results = new QGridLayout(resultsGroup);
    const std::array<QString, 3> captions{QStringLiteral("SIC Assessment"),
                                          QStringLiteral("Primary impact"),
                                          QStringLiteral("Other impacts")};
    // The captions, kResultControls, resultLabels_ and the texts in show() share one order: SIC,
    // primary impact, other impacts. Changing one means changing all four.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        results->addWidget(plainLabel(captions[i]), static_cast<int>(i), 0);
        QLabel* value = numberedLabel(kResultControls[i], QStringLiteral("data"));
        value->setWordWrap(true);
        results->addWidget(value, static_cast<int>(i), 1);
        resultLabels_[i] = value;
    }
    results->setColumnStretch(1, 1);
    assessmentLayout->addWidget(resultsGroup);

    auto* saveGroup = new QGroupBox(QStringLiteral("Save SIC Assessment"));
    auto* saveColumn = new QVBoxLayout(saveGroup);
    auto* saveRow = new QHBoxLayout;
    saveColumn->addLayout(saveRow);
    saveRow->addWidget(
        plainLabel(QStringLiteral("Press \"Save SIC Assessment\" to save this SIC assessment.")),
        1);
    QPushButton* save = numberedButton(kSaveControl, QStringLiteral("Save SIC Assessment"));
    saveRow->addWidget(save);
    status_ = statusLine(1302);
    saveColumn->addWidget(status_);
    assessmentLayout->addWidget(saveGroup);
    layout->addWidget(assessment);
    layout->addStretch();  // the list's caption stays with it when the sheet is taller

    // Exchange order: the list, the answers (risk, guideline, rainfall), the results.
    auto list = std::make_unique<ListBinding>(list_, listRow_);
    // The plain pointer is taken before the move. It stays valid because bindings_ owns the object
    // on the heap, even when the vector grows.
    listBinding_ = list.get();
    bindings_.push_back(std::move(list));
    // Only the order of the bindings is reversed. answers_ is still filled by question index, so
    // answers_[i] belongs to questions_[i] in the click handlers.
    for (const std::size_t i : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
        auto answer = std::make_unique<RadioBinding<YesNoAnswer>>(
            buttons[i], record_.further.*questions[i].member, this);
        answers_[i] = answer.get();
        bindings_.push_back(std::move(answer));
    }
    // The controls are filled from their bound values before any click is connected.
    for (const std::unique_ptr<Binding>& binding : bindings_) {
        binding->put();
    }
    // Each answer goes into the record the moment it is given.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Qt emits clicked when the user operates a button, not when code calls setChecked, so
        // filling in the buttons never counts as an answer.
        for (const auto& [button, given] : {std::pair{buttons[i][0], YesNoAnswer::Yes},
                                            std::pair{buttons[i][1], YesNoAnswer::No}}) {
            // The init-capture copies the answer into the handler, which runs long after the
            // loop's pair is gone.
            connect(button, &QRadioButton::clicked, this, [this, i, given = given] {
                // The binding and the record are set together so that they agree when storeOnOk()
                // later stores the same binding.
                answers_[i]->value() = given;
                record_.further.*questions_[i].member = given;
            });
        }
    }
    connect(calculate, &QPushButton::clicked, this, &SicAssessmentPage::calculateSic);
    connect(save, &QPushButton::clicked, this, &SicAssessmentPage::saveSic);
}

// Does nothing if the officer never opened this page. The call is made for its effect on the
// impact state; the list and labels are not redrawn here.
void SicAssessmentPage::afterSheetStored() {
    if (shownOnce()) {
        record_.impacts.impactsChangedSinceSnapshot();
    }
}

// Goes through answers_ rather than bindings_ to leave out the list binding, whose row has no
// field in the record.
void SicAssessmentPage::storeOnOk() {
    for (RadioBinding<YesNoAnswer>* answer : answers_) {
        answer->store();
    }
}

void SicAssessmentPage::calculateSic() {
    // Only the entry the officer selected grades; nothing selected, nothing happens.
    if (record_.impacts.selectPrimaryImpact(selectedRow(*list_))) {
        // Passes false where refresh() passes true. The status line is cleared afterwards because
        // the results shown may no longer be those last saved.
        show(record_.impacts.refreshSicResults(false));
        clearStatus();
    }
}

// A cancelled dialog changes neither the record nor the status line. The name is set before
// writeReport() because the report is saved under the record's name, and the next dialog request
// starts from it.
void SicAssessmentPage::saveSic() {
    const std::optional<std::string> name = ports_.fileDialogs.choose(
        {FileDialogRequest::Kind::Save, fileFilter(sicFile_), record_.sicOutputFileName,
         std::string{sicFile_.extension}, "Save SIC Assessment"});
    if (name) {
        record_.sicOutputFileName = *name;
        if (writeReport(ports_.messages)) {
            status_->setText(savedToText(*name));
            onSaved();
        }
    }
}

void SicAssessmentPage::clearStatus() {
    status_->setText(QString{});
}

// The answers may have changed on other pages while this one was hidden, so the results are
// fetched again on each return.
void SicAssessmentPage::laterShow() {
    ChecklistPage::laterShow();
    refresh();
}

void SicAssessmentPage::refresh() {
    show(record_.impacts.refreshSicResults(true));
}

// Rebuilds the list from nothing, so the selection must come from the view: listSelection is a row
// in listLabels, negative for none.
void SicAssessmentPage::show(const SicRefresh& view) {
    list_->clear();
    for (const std::string& label : view.listLabels) {
        list_->addItem(toQString(label));
    }
    list_->setCurrentRow(view.listSelection);
    // Qt keeps the current row and the selection apart, so with no row to select the highlight is
    // removed explicitly.
    if (view.listSelection < 0) {
        list_->clearSelection();
    }
    // Keeps the binding in step with the row just set in the widget.
    listBinding_->value() = view.listSelection;
    const std::array<const std::string*, 3> texts{&view.texts.sic, &view.texts.primaryImpact,
                                                  &view.texts.otherImpacts};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // substr clamps its count, so a text of 600 characters is cut to 512, while a shorter or
        // empty one passes whole.
        resultLabels_[i]->setText(toQString(texts[i]->substr(0, kResultLimit)));
    }
}

}  // namespace kelpwise
