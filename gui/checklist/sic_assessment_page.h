#pragma once

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "common/environment_table.h"
#include "gui/checklist/bound_controls.h"
#include "gui/checklist/checklist_layouts.h"
#include "gui/checklist/checklist_page.h"
#include "gui/qt_text.h"
#include "gui/ui_ports.h"
#include "gui/widgets.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

// What the SIC Assessment pages of the two environments name differently.
struct SicPageTexts {
    struct Question {
        const char* text;
        int yes;
        int no;
    };
    std::array<Question, 3> questions;  // rainfall, guideline, additional risk
    int list;
    int calculate;
    int sicText;
    int primaryText;
    int otherText;
    int save;
    FileType sicFile;  // the environment table's
};

// The last page of a checklist sheet: the further considerations, the primary impact, the
// SIC, and the SIC report. The grading itself is the record's.
template <typename Checklist>
class SicAssessmentPage : public ChecklistPage {
public:
    SicAssessmentPage(Checklist& checklist, UiPorts& ports, const SicPageTexts& texts)
        : ChecklistPage(QStringLiteral("SIC Assessment")),
          checklist_(checklist),
          ports_(ports),
          texts_(texts),
          answers_{checklist.rainfallTriggers, checklist.guidelineExceeded,
                   checklist.additionalRisk} {
        auto* layout = new QVBoxLayout(this);
        auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 3 of 3)"));
        auto* partLayout = new QVBoxLayout(part);
        auto* further = new QGroupBox(QStringLiteral("Further Considerations"));
        auto* grid = new QGridLayout(further);
        for (std::size_t i = 0; i < texts.questions.size(); ++i) {
            const SicPageTexts::Question& q = texts.questions[i];
            QLabel* label = plainLabel(QString::fromLatin1(q.text));
            label->setWordWrap(true);
            const int row = static_cast<int>(i);
            grid->addWidget(label, row, 0);
            auto* yes = new QRadioButton(QStringLiteral("Yes"));
            yes->setObjectName(QString::number(q.yes));
            auto* no = new QRadioButton(QStringLiteral("No"));
            no->setObjectName(QString::number(q.no));
            grid->addWidget(yes, row, 1);
            grid->addWidget(no, row, 2);
            nameAnswers(label->text(), {yes, no});
            buttons_[i] = {yes, no};
            // Each answer goes into the record the moment it is given.
            YesNoAnswer* field = answerField(i);
            connect(yes, &QRadioButton::clicked, this, [this, i, field] {
                answers_[i] = YesNoAnswer::Yes;
                *field = YesNoAnswer::Yes;
            });
            connect(no, &QRadioButton::clicked, this, [this, i, field] {
                answers_[i] = YesNoAnswer::No;
                *field = YesNoAnswer::No;
            });
        }
        grid->setColumnStretch(0, 1);
        partLayout->addWidget(further);
        layout->addWidget(part);

        auto* assessment = new QGroupBox(QStringLiteral("SIC Assessment"));
        auto* assessmentLayout = new QVBoxLayout(assessment);
        auto* calculateGroup = new QGroupBox(QStringLiteral("Calculate SIC"));
        auto* calculateLayout = new QVBoxLayout(calculateGroup);
        list_ = new QListWidget;
        list_->setObjectName(QString::number(texts.list));
        // A few entries high, so that the page fits a laptop's screen; more entries scroll.
        list_->setMaximumHeight(6 * list_->fontMetrics().height() + 2 * list_->frameWidth());
        calculateLayout->addWidget(
            captionFor(QStringLiteral("Please select the primary impact from the following list "
                                      "of impacts."),
                       list_));
        calculateLayout->addWidget(list_);
        auto* calculateRow = new QHBoxLayout;
        calculateRow->addWidget(
            plainLabel(QStringLiteral("Press \"Calculate  SIC \"  to determine a SIC assessment.")),
            1);
        QPushButton* calculate = numberedButton(texts.calculate, QStringLiteral("Calculate SIC"));
        calculateRow->addWidget(calculate);
        calculateLayout->addLayout(calculateRow);
        assessmentLayout->addWidget(calculateGroup);

        auto* resultsGroup = new QGroupBox(QStringLiteral("SIC Results"));
        auto* results = new QGridLayout(resultsGroup);
        const std::array<std::pair<const char*, int>, 3> captions{
            {{"SIC Assessment", texts.sicText},
             {"Primary impact", texts.primaryText},
             {"Other impacts", texts.otherText}}};
        for (std::size_t i = 0; i < captions.size(); ++i) {
            results->addWidget(plainLabel(QString::fromLatin1(captions[i].first)),
                               static_cast<int>(i), 0);
            QLabel* value = numberedLabel(captions[i].second, QStringLiteral("data"));
            value->setWordWrap(true);
            results->addWidget(value, static_cast<int>(i), 1);
            resultLabels_[i] = value;
        }
        results->setColumnStretch(1, 1);
        assessmentLayout->addWidget(resultsGroup);

        auto* saveGroup = new QGroupBox(QStringLiteral("Save SIC  Assessment"));
        auto* saveRow = new QHBoxLayout(saveGroup);
        saveRow->addWidget(
            plainLabel(QStringLiteral("Press \"Save SIC Report\" to save this SIC assessment.")),
            1);
        QPushButton* save = numberedButton(texts.save, QStringLiteral("Save SIC Assessment"));
        saveRow->addWidget(save);
        assessmentLayout->addWidget(saveGroup);
        layout->addWidget(assessment);
        layout->addStretch();  // the list's caption stays with it when the sheet is taller

        // Exchange order: the list, the answers (risk, guideline, rainfall), the results.
        bindings_.push_back(std::make_unique<ListBinding>(list_, listPosition_));
        for (const std::size_t i : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
            bindings_.push_back(std::make_unique<RadioBinding<YesNoAnswer>>(
                std::vector<QRadioButton*>{buttons_[i].first, buttons_[i].second}, answers_[i],
                this));
        }
        for (const std::unique_ptr<Binding>& binding : bindings_) {
            binding->put();
        }
        connect(calculate, &QPushButton::clicked, this, &SicAssessmentPage::calculateSic);
        connect(save, &QPushButton::clicked, this, &SicAssessmentPage::saveSic);
    }

    void storeOnOk() override {
        for (std::size_t i = 0; i < answers_.size(); ++i) {
            *answerField(i) = answers_[i];
        }
    }

    void calculateSic() {
        // Only the entry the officer selected grades; nothing selected, nothing happens.
        if (checklist_.selectPrimaryImpact(selectedRow(*list_))) {
            show(checklist_.refreshSicResults(false));
        }
    }

    void saveSic() {
        const std::optional<std::string> name = ports_.fileDialogs.choose(
            {FileDialogRequest::Kind::Save, fileFilter(texts_.sicFile),
             checklist_.sicOutputFileName, std::string{texts_.sicFile.extension},
             "Save SIC Assessment"});
        if (name) {
            checklist_.sicOutputFileName = *name;
            writeSicReport(checklist_, ports_.messages);
        }
    }

protected:
    void firstShow() override { refresh(); }
    void laterShow() override {
        ChecklistPage::laterShow();
        refresh();
    }
    void afterTakingValues() override { refresh(); }

private:
    static constexpr int kResultLimit = 512;

    YesNoAnswer* answerField(std::size_t i) {
        return i == 0   ? &checklist_.rainfallTriggers
               : i == 1 ? &checklist_.guidelineExceeded
                        : &checklist_.additionalRisk;
    }

    void refresh() { show(checklist_.refreshSicResults(true)); }

    void show(const SicRefresh& view) {
        list_->clear();
        for (const std::string& label : view.listLabels) {
            list_->addItem(toQString(label));
        }
        list_->setCurrentRow(view.listSelection);
        if (view.listSelection < 0) {
            list_->clearSelection();
        }
        listPosition_ = view.listSelection;
        const std::array<const std::string*, 3> texts{&view.texts.sic, &view.texts.primaryImpact,
                                                      &view.texts.otherImpacts};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            resultLabels_[i]->setText(toQString(texts[i]->substr(0, kResultLimit)));
        }
    }

    Checklist& checklist_;
    UiPorts& ports_;
    const SicPageTexts& texts_;
    QListWidget* list_ = nullptr;
    std::array<std::pair<QRadioButton*, QRadioButton*>, 3> buttons_{};
    std::array<QLabel*, 3> resultLabels_{};
    std::array<YesNoAnswer, 3> answers_;
    int listPosition_ = -1;
};

}  // namespace kelpwise
