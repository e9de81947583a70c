/*
 * Builds the freshwater checklist as six pages that work on one FreshwaterChecklist passed by
 * reference, so the record has to outlive the sheet. Tables checked while compiling name the rows
 * and questions, and the page constructors make controls from them and lay them out. Data reaches
 * the record by two routes: a click on a site type or a hazard box writes at once, and the OK
 * store writes what the pages show. The hazard pages finish enabling their boxes in firstShow(),
 * so a site type chosen earlier still counts. After the store, afterOkStore() hands over to the
 * SIC page.
 */
#include "gui/checklist/freshwater_checklist_sheet.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/checklist/checklist_layouts.h"
#include "gui/dialog_units.h"
#include "gui/widgets.h"
#include "sic/freshwater/freshwater_fields.h"
#include "sic/freshwater/freshwater_sic_report.h"

namespace kelpwise {

using namespace freshwater;

// The lambdas hold `record` by reference and act on clicked, which Qt sends when a button is
// pressed and not when code checks it, so filling the page leaves the record alone. Writing at
// once matters because the Hazards 2 page goes by the record when it is first shown, possibly long
// before OK.
FreshwaterSiteIdPage::FreshwaterSiteIdPage(FreshwaterChecklist& record)
    : SiteIdPage(record.site, {"147",
                               QStringLiteral("Catchment Assessment Checklist (CAC) for Freshwater "
                                              "Recreational Waters"),
                               kSiteTypes, 2, true}) {
    // Buttons are matched by position: index 0 has to be the lake entry of kSiteTypes and index 1
    // the river or stream entry.
    connect(siteTypeButtons_[0], &QRadioButton::clicked, this,
            [&record] { record.setSiteType(kFreshwaterSiteLake); });
    connect(siteTypeButtons_[1], &QRadioButton::clicked, this,
            [&record] { record.setSiteType(kFreshwaterSiteRiverStream); });
}

namespace {

// The Water Uses page lays out its section by hand: the boxes as a group, every other row
// where this list names it. A row of the section missing here stops the build.
constexpr const NumberField<Checklist, int>& kAreaRow =
    rowOf(kBathingArea, &Checklist::bathingArea);
constexpr const NumberField<Checklist, int>& kWidthRow = rowOf(kBathingArea, &Checklist::meanWidth);
constexpr const NumberField<Checklist, int>& kLengthRow =
    rowOf(kBathingArea, &Checklist::bathingLength);
constexpr const TextField<Checklist>& kStationRow =
    rowOf(kRainfallTexts, &Checklist::rainfallStationLocation);
constexpr const TextField<Checklist>& kPatternRow =
    rowOf(kRainfallTexts, &Checklist::seasonalRainfallPattern);
// Lists by control number what the Water Uses constructor places. A number or text row counts by
// its one control and a yes/no row by its Yes button alone, so kSeasonalLoading needs a single
// entry. Nothing ties the list to the layout code, so a new row needs both an entry here and a
// place in the constructor.
constexpr auto kWaterUsesPlaced =
    joined(controlsOf(kBoating),
           std::array{kAreaRow.control, kWidthRow.control, kLengthRow.control, kStationRow.control,
                      kAnnualRainfall.control, kPatternRow.control, kShoreline.control,
                      kWindDirection.control, kSeasonalLoading.yesControl});
static_assert(placesEvery(kSections[1], kWaterUsesPlaced),
              "the Water Uses page places every row of its section");
// LandUsePage picks groups 0 to 2 and texts 0 to 3 with at(). With fewer, it would throw when the
// page is built, and with more, the extra ones would not appear, so any other shape is refused
// while compiling.
static_assert(fitsLandUsePage(kSections[0]));

// The hazard questions of each page, as its layout asks them.
constexpr std::array<HazardQuestionText, 10> kDirectQuestions{
    {{1, "1.  Discharge of untreated human effluent onto or upstream to a recreational area", 1197,
      1198},
     {2,
      "2.  Stormwater outlets with potential sewage contamination / combined stormwater "
      "outlet onto or upstream to a recreation area",
      1199, 1200},
     {3, "3.  Urban stormwater that is protected from sewage ingress", 1201, 1202},
     {4,
      "4.  On-site or other private sewage disposal systems (e.g., septic tank or package "
      "plant)",
      1203, 1204},
     {5, "5.  Communal sewage disposal or primary or secondary treatment facilities", 1205, 1206},
     {6, "6.  Communal sewage disposal with tertiary treatment facilities", 1207, 1208},
     {7,
      "7.  Intensive agricultural use in immediate catchment and potential for run-off from "
      "untreated animal effluent (e.g., dairying, piggeries, milking sheds etc.)",
      1210, 1209},
     {8,
      "8.  Focal points of drainage, as run-off from low intensity agriculture/urban/rural "
      "catchment",
      1211, 1212},
     {9, "9.  Unrestricted stock access to waterways", 1213, 1214},
     {10, "10. The incidence and density of birdlife", 1023, 1024}}};
constexpr std::array<HazardQuestionText, 2> kMooringFeralQuestions{
    {{11, "11. Water craft mooring or use", 1215, 1216},
     {12, "12.  Potential for run-off from feral animals (e.g., forest or bush)", 1217, 1218}}};
// The fifth number in a row is the text's own control. With it, hazardQuestionGroup() registers
// the label too, and setAvailable() can grey the wording together with its boxes. Questions 1 to
// 12 leave it at 0 and keep their wording enabled.
constexpr std::array<HazardQuestionText, 6> kIndirectQuestions{
    {{13,
      "13. Discharge of untreated human effluent, primary or secondary wastewater treatment "
      "plant discharge, on-site or other private sewage disposal systems (e.g., septic tank)",
      1219, 1220, 1229},
     {14,
      "14.  Stormwater outlets with potential sewage contamination/combined stormwater "
      "outlet",
      1221, 1222, 1230},
     {15, "15.  Communal sewage disposal with tertiary treatment facilities", 1223, 1224, 1231},
     {16,
      "16.  High intensity agricultural/rural activities, incidence and density of feral "
      "animal/bird population",
      1225, 1226, 1232},
     {17,
      "17.  Focal points of drainage, as runoff from low intensity agriculture/ urban/rural "
      "catchment     ",
      1227, 1228, 1233},
     {18, "18. Potential for run-off from feral animals (e.g., forest or bush)", 1191, 1192,
      1234}}};
// Compares question numbers only: ten rows numbered 1 to 10 take `next` from 1 to 11, which has to
// equal last + 1. A gap, a repeat or a swapped pair stops the build, while box numbers and wording
// are not checked.
static_assert(asksRange(kDirectQuestions, kHazardPages[0].ranges[0]));
// This page has two ranges, 11 to 12 and 13 to 18, and the upstream question is laid out between
// them.
static_assert(asksRange(kMooringFeralQuestions, kHazardPages[1].ranges[0]));
static_assert(asksRange(kIndirectQuestions, kHazardPages[1].ranges[1]));

}  // namespace

// Works in two passes: the controls are first made from their table rows in exchange order, and
// only then put on the page in reading order. The two orders differ, for instance length is made
// before width but shown after it, so a change of looks belongs in the layout half.
FreshwaterWaterUsesPage::FreshwaterWaterUsesPage(FreshwaterChecklist& record)
    : FieldPage(QStringLiteral("Water Uses")) {
    setObjectName(QStringLiteral("143"));
    // Exchange order: the boxes, the bathing area, the station, the rainfall, the pattern,
    // the shoreline, the winds, the loading.
    const FramedChecks boating{labelText(kBoatingGroup.title), checks(kBoatingGroup.rows, record)};
    QLineEdit* area = number(kAreaRow, record);
    QLineEdit* length = number(kLengthRow, record);
    QLineEdit* width = number(kWidthRow, record);
    QLineEdit* station = longText(kStationRow, record);
    QLineEdit* rainfall = number(kAnnualRainfall, record);
    QLineEdit* pattern = longText(kPatternRow, record);
    QLineEdit* shoreline = longText(kShoreline, record);
    QListWidget* wind = directionList(kWindDirection, record);
    const std::vector<QRadioButton*> loading = answer(kSeasonalLoading, record);

    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part C: Water Uses"));
    auto* partLayout = new QGridLayout(part);
    auto* boatingGroup = new QGroupBox(boating.title);
    auto* boatingLayout = new QVBoxLayout(boatingGroup);
    for (QCheckBox* box : boating.boxes) {
        boatingLayout->addWidget(box);
    }
    auto* sizeGroup = new QGroupBox(QStringLiteral("Size of Bathing Area"));
    auto* sizeForm = new QFormLayout(sizeGroup);
    // Each field travels with the table row it was made from, so its caption comes from that same
    // row.
    for (const auto& [row, field] : {std::pair{&kAreaRow, area}, std::pair{&kWidthRow, width},
                                     std::pair{&kLengthRow, length}}) {
        sizeForm->addRow(captionFor(labelText(row->label), field), field);
    }
    partLayout->addWidget(boatingGroup, 0, 0);
    partLayout->addWidget(sizeGroup, 0, 1);

    auto* factors = new QGroupBox(QStringLiteral("Additional Influencing Factors"));
    auto* factorsLayout = new QGridLayout(factors);
    const QString loadingQuestion = labelText(kSeasonalLoading.label);
    factorsLayout->addWidget(wrappedLabel(loadingQuestion), 0, 0);
    nameAnswers(loadingQuestion, loading);
    auto* loadingRow = new QHBoxLayout;
    loadingRow->addWidget(loading[0]);
    loadingRow->addWidget(loading[1]);
    loadingRow->addStretch();  // No beside its Yes
    factorsLayout->addLayout(loadingRow, 0, 1);
    factorsLayout->addWidget(captionFor(labelText(kWindDirection.label), wind), 1, 0);
    showRows(*wind, 4);
    factorsLayout->addWidget(wind, 1, 1);
    // The last two arguments make a cell 1 row high and 2 columns wide. The long texts use this
    // for a caption line with the field below it: the shoreline takes rows 2 and 3, the station 5
    // and 6, the pattern 7 and 8, while rainfall keeps caption and field side by side in row 4.
    factorsLayout->addWidget(captionFor(labelText(kShoreline.label), shoreline), 2, 0, 1, 2);
    factorsLayout->addWidget(shoreline, 3, 0, 1, 2);
    factorsLayout->addWidget(captionFor(labelText(kAnnualRainfall.label), rainfall), 4, 0);
    factorsLayout->addWidget(rainfall, 4, 1);
    factorsLayout->addWidget(captionFor(labelText(kStationRow.label), station), 5, 0, 1, 2);
    factorsLayout->addWidget(station, 6, 0, 1, 2);
    factorsLayout->addWidget(captionFor(labelText(kPatternRow.label), pattern), 7, 0, 1, 2);
    factorsLayout->addWidget(pattern, 8, 0, 1, 2);
    partLayout->addWidget(factors, 1, 0, 1, 2);
    layout->addWidget(part);
    layout->addStretch();  // captions stay with their fields when the sheet is taller
    showMembers();
}

// questions_ is bound to record.impacts before the body runs, so hazardQuestionGroup() can
// register the ten questions and set their ticks from the record. The click handlers point at
// questions_ itself, which therefore has to stay in place as a member of the page. The effect
// boxes stay disabled until firstShow() applies the rule to each question.
FreshwaterHazards1Page::FreshwaterHazards1Page(FreshwaterChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 1")), questions_(record.impacts) {
    setObjectName(QStringLiteral("144"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 1 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by?")));
    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Direct Influences for Rivers and Lakes"), kDirectQuestions, questions_));
    layout->addWidget(part);
    layout->addStretch();  // the lead question stays with its questions
}

// Both groups register with the same questions_, so one storeAll() covers 11 to 18. The upstream
// buttons are no part of it: their answer is handled by the DischargeSwitch made at the end.
FreshwaterHazards2Page::FreshwaterHazards2Page(FreshwaterChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 2")), questions_(record.impacts) {
    setObjectName(QStringLiteral("145"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 2 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by:")));
    partLayout->addWidget(
        hazardQuestionGroup(QStringLiteral("Direct Influences for Rivers and Lakes"),
                            kMooringFeralQuestions, questions_));

    auto* upstream = new QGroupBox(QStringLiteral("Upstream Discharges"));
    upstream->setObjectName(QStringLiteral("1246"));
    auto* upstreamLayout = new QHBoxLayout(upstream);
    QLabel* question = numberedLabel(1247, labelText(kUpstreamDischarge.label));
    question->setWordWrap(true);
    upstreamLayout->addWidget(question, 1);
    // Qt lets only one radio button per parent be checked, and the Upstream Discharges box holds
    // just this pair, so Yes and No exclude each other.
    auto* yes = new QRadioButton(QStringLiteral("Yes"));
    yes->setObjectName(QString::number(kUpstreamDischarge.yesControl));
    auto* no = new QRadioButton(QStringLiteral("No"));
    no->setObjectName(QString::number(kUpstreamDischarge.noControl));
    upstreamLayout->addWidget(yes);
    upstreamLayout->addWidget(no);
    nameAnswers(question->text(), {yes, no});
    partLayout->addWidget(upstream);

    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Indirect Influences for Lakes and Rivers (from sewage or animal waste)"),
        kIndirectQuestions, questions_));
    layout->addWidget(part);
    layout->addStretch();
    // Made last, when the buttons exist and questions 11 to 18 are registered, because
    // HazardQuestions::question() can only look up a number that has been added.
    upstream_ =
        std::make_unique<DischargeSwitch>(record.upstreamDischarge, record.impacts,
                                          Checklist::kUpstreamQuestions, questions_, yes, no);
}

void FreshwaterHazards2Page::firstShow() {
    // The record's answer as it is now: a River/Stream choice made since the sheet opened
    // counts.
    upstream_->start();
    // Questions 11 and 12 do not hang on the upstream answer, so their rule is run here by number.
    // Without it their effect boxes would stay disabled, as hazardQuestionGroup() left them, even
    // where the record marks the hazard present.
    questions_.applyPresentRule(11);
    questions_.applyPresentRule(12);
}

// The rows of questions 11 to 18 go in first, as the boxes show them, and the upstream answer
// follows through the switch that was given its buttons.
void FreshwaterHazards2Page::storeOnOk() {
    questions_.storeAll();
    upstream_->store();
}

// The base class gets three parts of the record. A reference to the whole is kept as well, since
// writeReport() passes the complete record on.
FreshwaterSicAssessmentPage::FreshwaterSicAssessmentPage(FreshwaterChecklist& record,
                                                         UiPorts& ports)
    : SicAssessmentPage({record.further, record.impacts, record.sicOutputFileName}, kConsiderations,
                        kFreshwaterTable.sicFile, ports),
      record_(record) {
    setObjectName(QStringLiteral("146"));
}

// The hook through which the shared SIC page gets a freshwater report: the record's type picks the
// writer, and its result goes back unchanged.
bool FreshwaterSicAssessmentPage::writeReport(Messages& messages) {
    return writeSicReport(record_, messages);
}

// A page's place in the list is its index, from Site ID at 0 to the SIC page at 5, so the 5 has to
// change when a page is added or removed before the last one. The SIC page is made first so that
// its pointer can be kept for afterOkStore().
FreshwaterChecklistSheet::FreshwaterChecklistSheet(FreshwaterChecklist& record, UiPorts& ports,
                                                   bool startAtSicPage, QWidget* parent)
    : ChecklistSheet(QStringLiteral("Freshwater SIC Assessment"), ports.messages, ports.questions,
                     "Discard the changes to the freshwater checklist?", parent) {
    setObjectName(QStringLiteral("freshwaterSheet"));  // its size is remembered apart from marine's
    sicPage_ = new FreshwaterSicAssessmentPage(record, ports);
    addPages({new FreshwaterSiteIdPage(record), new LandUsePage("142", record, kSections[0]),
              new FreshwaterWaterUsesPage(record), new FreshwaterHazards1Page(record),
              new FreshwaterHazards2Page(record), sicPage_},
             startAtSicPage ? 5 : 0);
    // Dialog units scale with the font, so 351 by 295 is not a size in pixels.
    resizeToDialogUnits(*this, 351, 295, Shrinking::Scrolling);
}

}  // namespace kelpwise
