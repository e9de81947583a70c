/*
 * Builds the marine checklist as six pages over one MarineChecklist held by reference, so the
 * record has to outlive the sheet. Tables checked while compiling say which rows and questions
 * appear, and the page constructors make controls from them and place them by hand. Two answers
 * govern other controls: the beach answer enables four size fields, and the river answer decides
 * whether questions 10 to 15 can be used. Both are applied in firstShow(). Hazard boxes and the
 * beach answer write to the record on each click, while the beach sizes wait for the next store.
 */
#include "gui/checklist/marine_checklist_sheet.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/checklist/checklist_layouts.h"
#include "gui/dialog_units.h"
#include "gui/widgets.h"
#include "sic/marine/marine_fields.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

using namespace marine;

namespace {

// The returned layout has no parent yet. The caller's addLayout() takes it over and gives the
// buttons the widget of the outer layout as their parent.
QHBoxLayout* yesNoRow(const std::vector<QRadioButton*>& buttons) {
    auto* row = new QHBoxLayout;
    for (QRadioButton* button : buttons) {
        row->addWidget(button);
    }
    row->addStretch();  // No beside its Yes
    return row;
}

// The Water Uses page lays out its section by hand: the Marine Area boxes as a group, every
// other row where this list names it. A row of the section missing here stops the build.
constexpr const AnswerField<Checklist>& kLagoonsRow =
    rowOf(kInfluencingAnswers, &Checklist::lagoonsUsedForBathing);
constexpr const AnswerField<Checklist>& kSandbarsRow =
    rowOf(kInfluencingAnswers, &Checklist::sandbarsPresent);
constexpr const AnswerField<Checklist>& kLoadingRow =
    rowOf(kInfluencingAnswers, &Checklist::seasonalLoading);
constexpr const TextField<Checklist>& kShorelineRow =
    rowOf(kWaterTexts, &Checklist::shorelineConfiguration);
constexpr const TextField<Checklist>& kPatternRow =
    rowOf(kWaterTexts, &Checklist::seasonalRainfallPattern);
constexpr const DirectionField<Checklist>& kWindsRow =
    rowOf(kDirections, &Checklist::windDirection);
constexpr const DirectionField<Checklist>& kCurrentsRow =
    rowOf(kDirections, &Checklist::currentDirection);
constexpr const NumberField<Checklist, int>& kBeachLengthRow =
    rowOf(kBeachSizes, &Checklist::beachLength);
constexpr const NumberField<Checklist, int>& kHighTideRow =
    rowOf(kBeachSizes, &Checklist::highTideWidth);
constexpr const NumberField<Checklist, int>& kLowTideRow =
    rowOf(kBeachSizes, &Checklist::lowTideWidth);
constexpr const NumberField<Checklist, int>& kAreaRow =
    rowOf(kBathingArea, &Checklist::bathingArea);
constexpr const NumberField<Checklist, int>& kWidthRow = rowOf(kBathingArea, &Checklist::meanWidth);
constexpr const NumberField<Checklist, int>& kLengthRow =
    rowOf(kBathingArea, &Checklist::bathingLength);
// Lists by control number what the Water Uses constructor places, with yes/no rows counted by
// their Yes button alone. The list is kept by hand and does not look at the layout code, so a row
// added to the section needs both an entry here and a place in the constructor.
constexpr auto kWaterUsesPlaced = joined(
    controlsOf(kMarineArea),
    std::array{kLagoonsRow.yesControl, kSandbarsRow.yesControl, kLoadingRow.yesControl,
               kShorelineRow.control, kPatternRow.control, kWindsRow.control, kCurrentsRow.control,
               kBeachAverageArea.control, kBeachLengthRow.control, kHighTideRow.control,
               kLowTideRow.control, kAreaRow.control, kWidthRow.control, kLengthRow.control,
               kSurfWaveHeight.control, kAnnualRainfall.control});
static_assert(placesEvery(kSections[1], kWaterUsesPlaced),
              "the Water Uses page places every row of its section");
// LandUsePage takes three box groups and four texts by position, so a section of any other shape
// is refused while compiling and not found out when the page is built.
static_assert(fitsLandUsePage(kSections[0]));

// The hazard questions of each page, as its layout asks them.
constexpr std::array<HazardQuestionText, 9> kSewageQuestions{
    {{1, "1.  Discharge of untreated human effluent onto or adjacent to a recreational area", 1079,
      1080, 1097},
     {2,
      "2.  Stormwater outlets with potential sewage contamination / combined stormwater "
      "outlet onto or adjacent to a recreation area",
      1081, 1082, 1098},
     {3, "3.  Urban stormwater that is protected from sewage ingress", 1083, 1084, 1099},
     {4,
      "4.  On-site or other private sewage disposal systems (e.g., septic tank or package "
      "plant)",
      1085, 1086, 1100},
     {5, "5.  Communal sewage disposal or primary or secondary treatment facilities", 1087, 1088,
      1101},
     {6, "6.  Communal sewage disposal with tertiary treatment facilities", 1089, 1090},
     {7,
      "7.  Intensive agricultural use in immediate catchment and potential for run-off from "
      "untreated animal effluent (e.g., dairying, piggeries, milking sheds etc.)",
      1091, 1092},
     {8,
      "8.  The incidence and density of bird life (particularly where lagoons or estuarine "
      "conditions exist)",
      1093, 1094},
     {9, "9.  Water craft mooring or use (proximity, densities, and pump outs)", 1095, 1096}}};
// Box numbers are unique within each hazard page but not across the sheet: 1081 is the present box
// of question 2 on the first page and of question 10 here. A lookup by object name therefore has
// to start from the page. In questions 11 to 15 the present box has the higher number of its pair,
// as in 1084 and 1083, so the two values must not be put in ascending order.
constexpr std::array<HazardQuestionText, 6> kRiverDischargeQuestions{
    {{10,
      "10. Discharge of untreated human effluent, primary or secondary wastewater treatment "
      "plant discharge, on-site or other private sewage disposal systems (e.g., septic tank)",
      1081, 1082, 1102},
     {11,
      "11.  Stormwater outlets with potential sewage contamination/combined stormwater "
      "outlet",
      1084, 1083, 1103},
     {12, "12.  Communal sewage disposal with tertiary treatment facilities", 1086, 1085, 1104},
     {13,
      "13.  High intensity agricultural/rural activities, incidence and density of feral "
      "animal/bird population",
      1088, 1087, 1105},
     {14,
      "14.  Focal points of drainage, as runoff from low intensity agriculture/ urban/rural "
      "catchment     ",
      1090, 1089, 1106},
     {15, "15. Potential for run-off from feral animals (e.g., forest or bush)", 1092, 1091,
      1107}}};
// Questions 16 and 17 have no text control, so their wording is never greyed. They also stand
// outside the river answer, which governs 10 to 15.
constexpr std::array<HazardQuestionText, 2> kOtherInfluenceQuestions{
    {{16,
      "16. Tidal movements or onshore winds that are likely to carry water, polluted by "
      "untreated/primary/secondary treated effluent or onsite waste treatment systems, into "
      "the recreational area",
      1100, 1099},
     {17,
      "17. Tidal movements or onshore winds that are likely to carry water, polluted by "
      "tertiary treated wastewater, into the recreational area",
      1023, 1024}}};
// Question numbers are compared, not boxes or wording: nine rows from 1 to 9 leave `next` at 10,
// which has to be last + 1. Together the three checks hold the sheet to questions 1 to 17 without
// a gap, and each number is also the impact row that the question shows and sets.
static_assert(asksRange(kSewageQuestions, kHazardPages[0].ranges[0]));
static_assert(asksRange(kRiverDischargeQuestions, kHazardPages[1].ranges[0]));
static_assert(asksRange(kOtherInfluenceQuestions, kHazardPages[1].ranges[1]));

}  // namespace

// Unlike the freshwater page, this constructor connects nothing of its own, so handling the site
// type is left to SiteIdPage.
MarineSiteIdPage::MarineSiteIdPage(MarineChecklist& record)
    : SiteIdPage(
          record.site,
          {"138",
           QStringLiteral("Catchment Assessment Checklist (CAC) for Marine Recreational Waters"),
           kSiteTypes, 2, false}) {}

// Makes the controls first, in the order the page reads them, and lays them out afterwards in
// another order, so the look can change without touching the reading order. The whole record is
// kept as well, because answerBeach() writes hasBeach outside the normal store.
MarineWaterUsesPage::MarineWaterUsesPage(MarineChecklist& record)
    : FieldPage(QStringLiteral("Water Uses")), record_(record) {
    setObjectName(QStringLiteral("132"));
    // Read order as the page has always taken it.
    beach_ = &radios(
        std::vector<ChoiceButton>{{kHasBeach.yesControl, "Yes"}, {kHasBeach.noControl, "No"}},
        record.*kHasBeach.member);
    // The list above names Yes first, so index 0 is Yes and index 1 is No. The click handlers at
    // the end of the constructor depend on this.
    const std::vector<QRadioButton*>& beach = beach_->buttons();
    QLineEdit* beachArea = number(kBeachAverageArea, record);
    QLineEdit* highTide = number(kHighTideRow, record);
    // The Marine Area boxes by their places in the frame; those the page has always taken
    // early are made where it takes them, the rest after the page's other controls.
    FramedChecks area{labelText(kMarineAreaGroup.title), {}};
    // resize() fills the frame with null pointers, and a null means that the box has not been made
    // yet. A row's cell is its index in the frame, so the order in which boxes are made does not
    // change where they appear.
    area.boxes.resize(kMarineAreaGroup.rows.size());
    const auto areaCheck = [&](const FlagField<Checklist>& row) {
        area.boxes.at(static_cast<std::size_t>(row.cell)) = check(row, record);
    };
    areaCheck(rowOf(kMarineArea, &Checklist::ferryBerth));
    areaCheck(rowOf(kMarineArea, &Checklist::fishBoatBerths));
    QLineEdit* bathingArea = number(kAreaRow, record);
    QLineEdit* width = number(kWidthRow, record);
    QLineEdit* rainfall = number(kAnnualRainfall, record);
    QLineEdit* pattern = longText(kPatternRow, record);
    QLineEdit* shoreline = longText(kShorelineRow, record);
    QListWidget* currents = directionList(kCurrentsRow, record);
    QListWidget* winds = directionList(kWindsRow, record);
    areaCheck(rowOf(kMarineArea, &Checklist::marina));
    areaCheck(rowOf(kMarineArea, &Checklist::permanentMoorings));
    areaCheck(rowOf(kMarineArea, &Checklist::temporaryMoorings));
    const std::vector<QRadioButton*> loading = answer(kLoadingRow, record);
    const std::vector<QRadioButton*> lagoons = answer(kLagoonsRow, record);
    QLineEdit* beachLength = number(kBeachLengthRow, record);
    areaCheck(rowOf(kMarineArea, &Checklist::marineHarbour));
    QLineEdit* lowTide = number(kLowTideRow, record);
    const std::vector<QRadioButton*> sandbars = answer(kSandbarsRow, record);
    QLineEdit* length = number(kLengthRow, record);
    QLineEdit* surf = number(kSurfWaveHeight, record);
    // Makes the boxes not asked for by name above. Six cells are filled by now, and skipping them
    // avoids a second box for the same flag. A flag added to the group is picked up here without
    // further work, but the cells have to run from 0 to size minus 1 without repeats, or a place
    // stays null.
    for (const FlagField<Checklist>& row : kMarineAreaGroup.rows) {
        if (area.boxes.at(static_cast<std::size_t>(row.cell)) == nullptr) {
            area.boxes[static_cast<std::size_t>(row.cell)] = check(row, record);
        }
    }

    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part C: Water Uses"));
    auto* partLayout = new QGridLayout(part);
    partLayout->addWidget(checkBoxGrid(area, 2), 0, 0);
    auto* bathing = new QGroupBox(QStringLiteral("Size of Bathing Area"));
    auto* bathingForm = new QFormLayout(bathing);
    // Each pair joins a field to the table row it was made from, so caption and field cannot drift
    // apart when the lines are reordered.
    for (const auto& [row, field] :
         {std::pair{&kAreaRow, bathingArea}, std::pair{&kWidthRow, width},
          std::pair{&kLengthRow, length}}) {
        bathingForm->addRow(captionFor(labelText(row->label), field), field);
    }
    partLayout->addWidget(bathing, 0, 1);

    auto* beachGroup = new QGroupBox(QStringLiteral("Size of Beach Area"));
    auto* beachLayout = new QGridLayout(beachGroup);
    const QString beachQuestion = labelText(kHasBeach.label);
    beachLayout->addWidget(plainLabel(beachQuestion), 0, 0);
    beachLayout->addLayout(yesNoRow(beach), 0, 1);
    nameAnswers(beachQuestion, beach);
    // The captions have numbers of their own.
    const std::array<std::pair<int, std::string_view>, 4> beachCaptions{
        {{1083, kBeachAverageArea.label},
         {1085, kBeachLengthRow.label},
         {1084, kLowTideRow.label},
         {1086, kHighTideRow.label}}};
    // Has to keep the order of beachCaptions, since index k joins caption and field: k = 2 is low
    // tide in both and lands in grid row 3, row 0 being the yes/no question. Labels and fields are
    // kept as members so that answerBeach() can reach them later.
    beachEdits_ = {beachArea, beachLength, lowTide, highTide};
    for (std::size_t k = 0; k < beachCaptions.size(); ++k) {
        beachLabels_[k] = numberedLabel(beachCaptions[k].first, labelText(beachCaptions[k].second));
        beachLabels_[k]->setBuddy(beachEdits_[k]);
        beachLayout->addWidget(beachLabels_[k], static_cast<int>(k) + 1, 0);
        beachLayout->addWidget(beachEdits_[k], static_cast<int>(k) + 1, 1);
        beachLabels_[k]->setEnabled(false);  // until the beach answer says Yes
        beachEdits_[k]->setEnabled(false);
    }
    // The rows stay together at the top when the factors beside them are taller.
    beachLayout->setRowStretch(static_cast<int>(beachCaptions.size()) + 1, 1);
    partLayout->addWidget(beachGroup, 1, 0);

    auto* factors = new QGroupBox(QStringLiteral("Additional Influencing Factors"));
    auto* factorsLayout = new QGridLayout(factors);
    // Shared by the two helpers below, which capture it by reference and move it on. The order of
    // the calls is therefore the order on the page: three questions in rows 0 to 2, then winds,
    // surf, currents and rainfall in rows 3 to 6.
    int row = 0;
    const auto addQuestion = [&](const QString& question,
                                 const std::vector<QRadioButton*>& answers) {
        factorsLayout->addWidget(wrappedLabel(question), row, 0);
        factorsLayout->addLayout(yesNoRow(answers), row, 1);
        nameAnswers(question, answers);
        ++row;
    };
    const auto addRow = [&](const QString& caption, QWidget* field) {
        factorsLayout->addWidget(wrappedCaptionFor(caption, field), row, 0);
        factorsLayout->addWidget(field, row, 1);
        ++row;
    };
    addQuestion(labelText(kLagoonsRow.label), lagoons);
    addQuestion(labelText(kSandbarsRow.label), sandbars);
    addQuestion(labelText(kLoadingRow.label), loading);
    // With AlwaysOn the scroll bar is there whether or not a list has more directions than it
    // shows.
    for (QListWidget* directionList : {winds, currents}) {
        showRows(*directionList, 4);
        directionList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    addRow(labelText(kWindsRow.label), winds);
    addRow(labelText(kSurfWaveHeight.label), surf);
    addRow(labelText(kCurrentsRow.label), currents);
    addRow(labelText(kAnnualRainfall.label), rainfall);
    partLayout->addWidget(factors, 1, 1);
    // Shoreline and rainfall pattern run under both columns, the caption in one row and the field
    // in the next, hence the span of 1 row by 2 columns.
    partLayout->addWidget(captionFor(labelText(kShorelineRow.label), shoreline), 2, 0, 1, 2);
    partLayout->addWidget(shoreline, 3, 0, 1, 2);
    partLayout->addWidget(captionFor(labelText(kPatternRow.label), pattern), 4, 0, 1, 2);
    partLayout->addWidget(pattern, 5, 0, 1, 2);
    layout->addWidget(part);
    layout->addStretch();  // captions stay with their fields when the sheet is taller
    showMembers();

    // clicked is not sent by setChecked(), so an answer set in code does not run answerBeach().
    // firstShow() makes up for that by applying the shown answer itself.
    connect(beach[0], &QRadioButton::clicked, this, [this] { answerBeach(YesNoAnswer::Yes); });
    connect(beach[1], &QRadioButton::clicked, this, [this] { answerBeach(YesNoAnswer::No); });
}

// Applies the shown answer as if it had just been clicked, so a No puts 0 in the size fields here
// too. With any other value nothing is called: the fields stay disabled as the constructor left
// them, keep their contents, and hasBeach is not written.
void MarineWaterUsesPage::firstShow() {
    const YesNoAnswer shown = beach_->value();
    if (shown == YesNoAnswer::Yes || shown == YesNoAnswer::No) {
        answerBeach(shown);
    }
}

// Yes enables the four labels and fields; No disables them and puts 0 in each. A beach length of
// 120 turns to 0 on No, and a later Yes opens the field again with that 0, since the old number is
// not kept here. The record changes at two different times: hasBeach at once, the zeros when the
// page is next stored.
void MarineWaterUsesPage::answerBeach(YesNoAnswer answer) {
    const bool beach = answer == YesNoAnswer::Yes;
    for (std::size_t k = 0; k < beachEdits_.size(); ++k) {
        beachLabels_[k]->setEnabled(beach);
        beachEdits_[k]->setEnabled(beach);
        if (!beach) {
            beachEdits_[k]->setText(QStringLiteral("0"));  // reach the record when next stored
        }
    }
    record_.hasBeach = answer;
}

// Fills questions_ while laying out: hazardQuestionGroup() registers questions 1 to 9, sets their
// ticks from record.impacts and leaves the effect boxes disabled. Questions 1 to 5 register their
// labels and 6 to 9 do not, which matters to HazardQuestions only in setAvailable().
MarineHazards1Page::MarineHazards1Page(MarineChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 1")), questions_(record.impacts) {
    setObjectName(QStringLiteral("133"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 1 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by?")));
    partLayout->addWidget(hazardQuestionGroup(QStringLiteral("Sewage and Animal Waste"),
                                              kSewageQuestions, questions_));
    layout->addWidget(part);
    layout->addStretch();  // the lead question stays with its questions
}

// Puts two groups into one questions_, so a single storeAll() writes questions 10 to 17. The river
// question stands at the top, above the group whose use it decides.
MarineHazards2Page::MarineHazards2Page(MarineChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 2")), questions_(record.impacts) {
    setObjectName(QStringLiteral("106"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 2 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    auto* riverRow = new QHBoxLayout;
    const QString riverQuestion = labelText(kRiverDischarge.label);
    riverRow->addWidget(wrappedLabel(riverQuestion), 1);
    // Both buttons get the Part D box as their parent, and Qt lets only one radio button per
    // parent be checked, so Yes and No exclude each other. Another pair placed directly in that
    // box would join them unless it had a button group of its own.
    auto* yes = new QRadioButton(QStringLiteral("Yes"));
    yes->setObjectName(QString::number(kRiverDischarge.yesControl));
    auto* no = new QRadioButton(QStringLiteral("No"));
    no->setObjectName(QString::number(kRiverDischarge.noControl));
    riverRow->addWidget(yes);
    riverRow->addWidget(no);
    nameAnswers(riverQuestion, {yes, no});
    partLayout->addLayout(riverRow);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by:")));
    // Questions 11 to 16 number their boxes the other way round.
    partLayout->addWidget(hazardQuestionGroup(QStringLiteral("River / Stream Discharge Influences"),
                                              kRiverDischargeQuestions, questions_));
    partLayout->addWidget(hazardQuestionGroup(QStringLiteral("Other Influences"),
                                              kOtherInfluenceQuestions, questions_));
    layout->addWidget(part);
    layout->addStretch();
    // The switch is given the two buttons and questions_, so it is made after both groups have
    // registered their boxes. It is started only in firstShow().
    river_ = std::make_unique<DischargeSwitch>(record.riverDischarge, record.impacts,
                                               Checklist::kRiverQuestions, questions_, yes, no);
}

void MarineHazards2Page::firstShow() {
    river_->start();  // an answer other than Yes or No leaves questions 10 to 15 off
    // The switch covers 10 to 15, so the rule for 16 and 17 is run here. Otherwise a hazard that
    // the record marks present would show with its effect box still disabled.
    questions_.applyPresentRule(16);
    questions_.applyPresentRule(17);
}

// The rows go in first, as the boxes show them, then the river answer through its switch, in the
// same order as on the freshwater page.
void MarineHazards2Page::storeOnOk() {
    questions_.storeAll();
    river_->store();
}

// record_ refers to the whole record beside the three parts the base class gets, because
// writeReport() passes all of it to the report writer.
MarineSicAssessmentPage::MarineSicAssessmentPage(MarineChecklist& record, UiPorts& ports)
    : SicAssessmentPage({record.further, record.impacts, record.sicOutputFileName}, kConsiderations,
                        kMarineTable.sicFile, ports),
      record_(record) {
    setObjectName(QStringLiteral("134"));
}

// The argument's type selects the marine writer, and its result is returned to the shared SIC page
// as it comes.
bool MarineSicAssessmentPage::writeReport(Messages& messages) {
    return writeSicReport(record_, messages);
}

// Pages are numbered by their place in the list, from Site ID at 0 to the SIC page at 5, which is
// the index used to start there. A page added before the last one shifts that index. The SIC page
// is made ahead of the others so that sicPage_ keeps a pointer of its own type to it.
MarineChecklistSheet::MarineChecklistSheet(MarineChecklist& record, UiPorts& ports,
                                           bool startAtSicPage, QWidget* parent)
    : ChecklistSheet(QStringLiteral("Marine SIC Assessment"), ports.messages, ports.questions,
                     "Discard the changes to the marine checklist?", parent) {
    setObjectName(QStringLiteral("marineSheet"));  // its size is remembered apart from freshwater's
    sicPage_ = new MarineSicAssessmentPage(record, ports);
    addPages({new MarineSiteIdPage(record), new LandUsePage("131", record, kSections[0]),
              new MarineWaterUsesPage(record), new MarineHazards1Page(record),
              new MarineHazards2Page(record), sicPage_},
             startAtSicPage ? 5 : 0);
    // The size is in dialog units and so follows the font; the width is one unit less than the
    // freshwater sheet's 351.
    resizeToDialogUnits(*this, 350, 295, Shrinking::Scrolling);
}

}  // namespace kelpwise
