#include "gui/checklist/freshwater_checklist_sheet.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/placeholders.h"
#include "gui/checklist/checklist_layouts.h"
#include "gui/dialog_units.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

constexpr int kTextLimit = 1025;  // site ID texts
constexpr int kLongTextLimit = 1024;

const SicPageTexts kSicTexts{
    .questions =
        {{{"Does rainfall trigger contamination events?", 1238, 1239},
          {"Does microbiological water quality data exceed the national guidelines (550 E. coli "
           "per "
           "100 ml. single sample exceedence) in any occasion?",
           1240, 1241},
          {"Is there additional information implying risk (such as notified illness related to "
           "recreational water activities?",
           1242, 1243}}},
    .list = 1073,
    .calculate = 1159,
    .sicText = 1160,
    .primaryText = 1161,
    .otherText = 1162,
    .save = 1111,
    .sicFile = kFreshwaterTable.sicFile,
};

}  // namespace

FreshwaterSiteIdPage::FreshwaterSiteIdPage(FreshwaterChecklist& record)
    : FieldPage(QStringLiteral("Site ID"), record) {
    setObjectName(QStringLiteral("147"));
    // The placeholder is shown as an empty location; an empty one is stored as empty.
    if (members_.siteLocation == kNoSiteLocation) {
        members_.siteLocation.clear();
    }
    // Exchange order: 1143, 1055, 1140, the type of site, 1245, 1244.
    QLineEdit* authority = text(1143, &FreshwaterChecklist::localAuthority, kTextLimit);
    QLineEdit* person = text(1055, &FreshwaterChecklist::personName, kTextLimit);
    QLineEdit* location = text(1140, &FreshwaterChecklist::siteLocation, kTextLimit);
    const std::vector<QRadioButton*> type =
        radios({{1187, QStringLiteral("Lake")}, {1237, QStringLiteral("River/Stream")}},
               &FreshwaterChecklist::siteType);
    QLineEdit* easting = number(1245, &FreshwaterChecklist::easting, 2000000, 3000000);
    QLineEdit* northing = number(1244, &FreshwaterChecklist::northing, 5000000, 7000000);

    auto* layout = new QVBoxLayout(this);
    addChecklistHeading(
        *layout,
        QStringLiteral("Catchment Assessment Checklist (CAC) for Freshwater Recreational Waters"));
    auto* site = new QGroupBox(QStringLiteral("Site ID"));
    auto* siteLayout = new QVBoxLayout(site);
    auto* typeGroup = new QGroupBox(QStringLiteral("Type of Site"));
    auto* typeLayout = new QHBoxLayout(typeGroup);
    for (QRadioButton* radio : type) {
        typeLayout->addWidget(radio);
    }
    siteLayout->addWidget(typeGroup);
    addSiteLocationAndAuthor(*siteLayout, location, northing, easting, authority, person);
    layout->addWidget(site);
    layout->addStretch();
    showMembers();

    // The type of site goes into the record the moment it is chosen.
    connect(type[0], &QRadioButton::clicked, this,
            [this] { record_.setSiteType(kFreshwaterSiteLake); });
    connect(type[1], &QRadioButton::clicked, this,
            [this] { record_.setSiteType(kFreshwaterSiteRiverStream); });
}

FreshwaterLandUsePage::FreshwaterLandUsePage(FreshwaterChecklist& record)
    : FieldPage(QStringLiteral("Land Use"), record) {
    setObjectName(QStringLiteral("142"));
    using C = FreshwaterChecklist;
    // Exchange order: the check boxes, then the texts.
    QCheckBox* beef = check(1023, QStringLiteral("Beef"), &C::beef);
    QCheckBox* commercial = check(1035, QStringLiteral("Commercial"), &C::commercial);
    QCheckBox* dairy = check(1047, QStringLiteral("Dairy"), &C::dairy);
    QCheckBox* deer = check(1050, QStringLiteral("Deer"), &C::deer);
    QCheckBox* feral = check(1052, QStringLiteral("Feral"), &C::feral);
    QCheckBox* flat = check(1031, QStringLiteral("Flat"), &C::flat);
    QCheckBox* forest = check(1144, QStringLiteral("Forest/bush"), &C::forestBush);
    QCheckBox* hilly = check(1030, QStringLiteral("Hilly"), &C::hilly);
    QCheckBox* horses = check(1048, QStringLiteral("Horses"), &C::horses);
    QCheckBox* landfills =
        check(1040, QStringLiteral("Sanitary Landfills/old dumps"), &C::landfills);
    QCheckBox* military =
        check(1039, QStringLiteral("Military/prison (restricted areas)"), &C::military);
    QCheckBox* pasture = check(1145, QStringLiteral("Pasture"), &C::pasture);
    QCheckBox* pigs = check(1049, QStringLiteral("Pigs"), &C::pigs);
    QCheckBox* poultry = check(1051, QStringLiteral("Poultry"), &C::poultry);
    QCheckBox* residential = check(1029, QStringLiteral("Residential "), &C::residential);
    QCheckBox* river =
        check(1148, QStringLiteral("River/stream/irrigation"), &C::riverStreamIrrigation);
    QCheckBox* sheep = check(1046, QStringLiteral("Sheep"), &C::sheep);
    QCheckBox* urban = check(1146, QStringLiteral("Urban"), &C::urban);
    QCheckBox* wetlands = check(1188, QStringLiteral("Wetlands"), &C::wetlands);
    QLineEdit* animalWastes = text(1151, &C::animalWasteDisposal, kLongTextLimit);
    QLineEdit* wastes = text(1056, &C::wasteDisposal, kLongTextLimit);
    QLineEdit* industry = text(1152, &C::industry, kLongTextLimit);
    QLineEdit* polluting = text(1150, &C::otherPollutingActivities, kLongTextLimit);

    auto* layout = new QVBoxLayout(this);
    addLandUse(*layout,
               {{forest, pasture, urban, wetlands, river, hilly, flat},
                {residential, commercial, military, landfills},
                industry,
                QStringLiteral("Disposal of human or animal wastes (please specify degree and type "
                               "of treatment applied) "),
                wastes,
                polluting,
                {sheep, dairy, pigs, beef, horses, deer, poultry, feral},
                animalWastes});
    showMembers();
}

FreshwaterWaterUsesPage::FreshwaterWaterUsesPage(FreshwaterChecklist& record)
    : FieldPage(QStringLiteral("Water Uses"), record) {
    setObjectName(QStringLiteral("143"));
    using C = FreshwaterChecklist;
    // Exchange order: 1189, 1190, 1023, 1024, 1012, 1014, 1054, 1055, 1069, 1072, 1065, the
    // list 1157, the buttons 1155 and 1063.
    QCheckBox* ramp = check(1189, QStringLiteral("Boat ramp"), &C::boatRamp);
    QCheckBox* jetty = check(1190, QStringLiteral("Jetty/wharf"), &C::jettyWharf);
    QCheckBox* marina = check(1023, QStringLiteral("Marina"), &C::marina);
    QCheckBox* moorings = check(1024, QStringLiteral("Permanent boat moorings"), &C::boatMoorings);
    QLineEdit* area = number(1012, &C::bathingArea, 0, 100000);
    QLineEdit* length = number(1014, &C::bathingLength, 0, 100000);
    QLineEdit* width = number(1054, &C::meanWidth, 0, 100000);
    QLineEdit* station = text(1055, &C::rainfallStationLocation, kLongTextLimit);
    QLineEdit* rainfall = number(1069, &C::annualRainfall, 0, 10000);
    QLineEdit* pattern = text(1072, &C::seasonalRainfallPattern, kLongTextLimit);
    QLineEdit* shoreline = text(1065, &C::shorelineConfiguration, kLongTextLimit);
    QListWidget* wind =
        list(1157,
             {QStringLiteral("none"), QStringLiteral(" N  "), QStringLiteral(" NE "),
              QStringLiteral(" E  "), QStringLiteral(" SE "), QStringLiteral(" S  "),
              QStringLiteral(" SW "), QStringLiteral(" W  "), QStringLiteral(" NW ")},
             &C::windDirection);
    const std::vector<QRadioButton*> loading =
        radios({{1155, QStringLiteral("Yes")}, {1063, QStringLiteral("No")}}, &C::seasonalLoading);

    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part C: Water Uses"));
    auto* partLayout = new QGridLayout(part);
    auto* boating = new QGroupBox(QStringLiteral("Boating Facilities"));
    auto* boatingLayout = new QVBoxLayout(boating);
    for (QCheckBox* box : {marina, ramp, moorings, jetty}) {
        boatingLayout->addWidget(box);
    }
    auto* size = new QGroupBox(QStringLiteral("Size of Bathing Area"));
    auto* sizeForm = new QFormLayout(size);
    sizeForm->addRow(captionFor(QStringLiteral("Area (sq. m)"), area), area);
    sizeForm->addRow(captionFor(QStringLiteral("Mean width (m)"), width), width);
    sizeForm->addRow(captionFor(QStringLiteral("Length (m)"), length), length);
    partLayout->addWidget(boating, 0, 0);
    partLayout->addWidget(size, 0, 1);

    auto* factors = new QGroupBox(QStringLiteral("Additional Influencing Factors"));
    auto* factorsLayout = new QGridLayout(factors);
    const QString loadingQuestion =
        QStringLiteral("Is the beach subject to above average seasonal/holiday loading?");
    factorsLayout->addWidget(wrappedLabel(loadingQuestion), 0, 0);
    nameAnswers(loadingQuestion, loading);
    auto* loadingRow = new QHBoxLayout;
    loadingRow->addWidget(loading[0]);
    loadingRow->addWidget(loading[1]);
    loadingRow->addStretch();  // No beside its Yes
    factorsLayout->addLayout(loadingRow, 0, 1);
    factorsLayout->addWidget(
        captionFor(QStringLiteral("Direction of prevailing onshore winds"), wind), 1, 0);
    showRows(*wind, 4);
    factorsLayout->addWidget(wind, 1, 1);
    factorsLayout->addWidget(
        captionFor(QStringLiteral("Shoreline configuration/geomorphology/erosion gullies:"),
                   shoreline),
        2, 0, 1, 2);
    factorsLayout->addWidget(shoreline, 3, 0, 1, 2);
    factorsLayout->addWidget(captionFor(QStringLiteral("Total annual rainfall (mm)"), rainfall), 4,
                             0);
    factorsLayout->addWidget(rainfall, 4, 1);
    factorsLayout->addWidget(
        captionFor(QStringLiteral("Location of rainfall monitoring station"), station), 5, 0, 1, 2);
    factorsLayout->addWidget(station, 6, 0, 1, 2);
    factorsLayout->addWidget(captionFor(QStringLiteral("Seasonal rainfall pattern:"), pattern), 7,
                             0, 1, 2);
    factorsLayout->addWidget(pattern, 8, 0, 1, 2);
    partLayout->addWidget(factors, 1, 0, 1, 2);
    layout->addWidget(part);
    layout->addStretch();  // captions stay with their fields when the sheet is taller
    showMembers();
}

FreshwaterHazards1Page::FreshwaterHazards1Page(FreshwaterChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 1")),
      questions_(hazardRecordOf(record)) {
    setObjectName(QStringLiteral("144"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 1 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by?")));
    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Direct Influences for Rivers and Lakes"),
        {{1, "1.  Discharge of untreated human effluent onto or upstream to a recreational area",
          1197, 1198},
         {2,
          "2.  Stormwater outlets with potential sewage contamination / combined stormwater "
          "outlet onto or upstream to a recreation area",
          1199, 1200},
         {3, "3.  Urban stormwater that is protected from sewage ingress", 1201, 1202},
         {4,
          "4.  On-site or other private sewage disposal systems (e.g., septic tank or package "
          "plant)",
          1203, 1204},
         {5, "5.  Communal sewage disposal or primary or secondary treatment facilities", 1205,
          1206},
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
         {10, "10. The incidence and density of birdlife", 1023, 1024}},
        questions_));
    layout->addWidget(part);
    layout->addStretch();  // the lead question stays with its questions
}

FreshwaterHazards2Page::FreshwaterHazards2Page(FreshwaterChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 2")),
      questions_(hazardRecordOf(record)) {
    setObjectName(QStringLiteral("145"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 2 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by:")));
    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Direct Influences for Rivers and Lakes"),
        {{11, "11. Water craft mooring or use", 1215, 1216},
         {12, "12.  Potential for run-off from feral animals (e.g., forest or bush)", 1217, 1218}},
        questions_));

    auto* upstream = new QGroupBox(QStringLiteral("Upstream Discharges"));
    upstream->setObjectName(QStringLiteral("1246"));
    auto* upstreamLayout = new QHBoxLayout(upstream);
    QLabel* question = numberedLabel(
        1247, QStringLiteral("Is there a river or stream (including a piped stream or "
                             "tributary) or drain or wetland discharging into or upstream "
                             "to the recreational area?  If there is, please answer "
                             "questions 13 to 18 and if there isn't, please continue with "
                             "Other Considerations."));
    question->setWordWrap(true);
    upstreamLayout->addWidget(question, 1);
    auto* yes = new QRadioButton(QStringLiteral("Yes"));
    yes->setObjectName(QStringLiteral("1235"));
    auto* no = new QRadioButton(QStringLiteral("No"));
    no->setObjectName(QStringLiteral("1236"));
    upstreamLayout->addWidget(yes);
    upstreamLayout->addWidget(no);
    nameAnswers(question->text(), {yes, no});
    partLayout->addWidget(upstream);

    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Indirect Influences for Lakes and Rivers (from sewage or animal waste)"),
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
          1234}},
        questions_));
    layout->addWidget(part);
    layout->addStretch();
    upstream_ = std::make_unique<DischargeSwitch<FreshwaterChecklist>>(
        record, &FreshwaterChecklist::upstreamDischarge, &FreshwaterChecklist::setUpstreamDischarge,
        questions_,
        DischargeSwitch<FreshwaterChecklist>::Questions{FreshwaterChecklist::kFirstUpstreamQuestion,
                                                        FreshwaterChecklist::kLastUpstreamQuestion},
        yes, no);
}

void FreshwaterHazards2Page::firstShow() {
    // The record's answer as it is now: a River/Stream choice made since the sheet opened
    // counts.
    upstream_->start();
    questions_.applyPresentRule(11);
    questions_.applyPresentRule(12);
}

void FreshwaterHazards2Page::storeOnOk() {
    questions_.storeAll();
    upstream_->store();
}

FreshwaterSicAssessmentPage::FreshwaterSicAssessmentPage(FreshwaterChecklist& record,
                                                         UiPorts& ports)
    : SicAssessmentPage(record, ports, kSicTexts) {
    setObjectName(QStringLiteral("146"));
}

FreshwaterChecklistSheet::FreshwaterChecklistSheet(FreshwaterChecklist& record, UiPorts& ports,
                                                   bool startAtSicPage, QWidget* parent)
    : ChecklistSheet(QStringLiteral("Freshwater SIC Assessment"), ports.messages, parent),
      record_(record) {
    sicPage_ = new FreshwaterSicAssessmentPage(record, ports);
    addPages({new FreshwaterSiteIdPage(record), new FreshwaterLandUsePage(record),
              new FreshwaterWaterUsesPage(record), new FreshwaterHazards1Page(record),
              new FreshwaterHazards2Page(record), sicPage_},
             startAtSicPage ? 5 : 0);
    resizeToDialogUnits(*this, 351, 295, Shrinking::Scrolling);
}

void FreshwaterChecklistSheet::afterOkStore() {
    if (sicPage_->shownOnce()) {
        record_.impactsChangedSinceSnapshot();  // answers changed since Calculate SIC drop it
    }
}

}  // namespace kelpwise
