#include "gui/checklist/marine_checklist_sheet.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/placeholders.h"
#include "gui/checklist/checklist_layouts.h"
#include "gui/dialog_units.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

constexpr int kTextLimit = 1025;  // site ID texts
constexpr int kLongTextLimit = 1024;

QStringList directions() {
    return {QStringLiteral("none"), QStringLiteral(" N  "), QStringLiteral(" NE "),
            QStringLiteral(" E  "), QStringLiteral(" SE "), QStringLiteral(" S  "),
            QStringLiteral(" SW "), QStringLiteral(" W  "), QStringLiteral(" NW ")};
}

QHBoxLayout* yesNoRow(const std::vector<QRadioButton*>& buttons) {
    auto* row = new QHBoxLayout;
    for (QRadioButton* button : buttons) {
        row->addWidget(button);
    }
    row->addStretch();  // No beside its Yes
    return row;
}

const SicPageTexts kSicTexts{
    .questions =
        {{{"Does rainfall trigger contamination events?", 1060, 1183},
          {"Does microbiological water quality data exceed the national guidelines (280 "
           "single-sample exceedance) in any occasion?",
           1158, 1184},
          {"Is there additional information implying risk (such as notified illness related to "
           "recreational water activities?",
           1066, 1185}}},
    .list = 1073,
    .calculate = 1159,
    .sicText = 1160,
    .primaryText = 1161,
    .otherText = 1162,
    .save = 1111,
    .sicFile = kMarineTable.sicFile,
};

}  // namespace

MarineSiteIdPage::MarineSiteIdPage(MarineChecklist& record)
    : FieldPage(QStringLiteral("Site ID"), record) {
    setObjectName(QStringLiteral("138"));
    if (members_.siteLocation == kNoSiteLocation) {
        members_.siteLocation.clear();  // shown empty, stored as typed
    }
    using C = MarineChecklist;
    // Read order: siteType, personName, siteLocation, localAuthority, northing, easting.
    const std::vector<QRadioButton*> type = radios({{1139, QStringLiteral("Open coastal beach")},
                                                    {1061, QStringLiteral("Estuarine")},
                                                    {1062, QStringLiteral("Enclosed bay")},
                                                    {1063, QStringLiteral("Other")}},
                                                   &C::siteType);
    QLineEdit* person = text(1055, &C::personName, kTextLimit);
    QLineEdit* location = text(1140, &C::siteLocation, kTextLimit);
    QLineEdit* authority = text(1143, &C::localAuthority, kTextLimit);
    QLineEdit* northing = number(1244, &C::northing, 5000000, 7000000);
    QLineEdit* easting = number(1245, &C::easting, 2000000, 3000000);

    auto* layout = new QVBoxLayout(this);
    addChecklistHeading(
        *layout,
        QStringLiteral("Catchment Assessment Checklist (CAC) for Marine Recreational Waters"));
    auto* site = new QGroupBox(QStringLiteral("Site ID"));
    auto* siteLayout = new QVBoxLayout(site);
    auto* typeGroup = new QGroupBox(QStringLiteral("Type of Site"));
    auto* typeLayout = new QGridLayout(typeGroup);
    for (std::size_t i = 0; i < type.size(); ++i) {
        typeLayout->addWidget(type[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    siteLayout->addWidget(typeGroup);
    addSiteLocationAndAuthor(*siteLayout, location, northing, easting, authority, person);
    layout->addWidget(site);
    layout->addStretch();
    showMembers();
}

MarineLandUsePage::MarineLandUsePage(MarineChecklist& record)
    : FieldPage(QStringLiteral("Land Use"), record) {
    setObjectName(QStringLiteral("131"));
    using C = MarineChecklist;
    // Read order: the 23 flags, then the four texts.
    QCheckBox* forest = check(1144, QStringLiteral("Forest/bush"), &C::forestBush);
    QCheckBox* pasture = check(1145, QStringLiteral("Pasture"), &C::pasture);
    QCheckBox* urban = check(1146, QStringLiteral("Urban"), &C::urban);
    QCheckBox* swamp = check(1147, QStringLiteral("Swamp/Mangrove"), &C::swampMangrove);
    QCheckBox* river =
        check(1148, QStringLiteral("River/stream irrigation"), &C::riverStreamIrrigation);
    QCheckBox* dunes = check(1149, QStringLiteral("Sand dunes"), &C::sandDunes);
    QCheckBox* hilly = check(1030, QStringLiteral("Hilly"), &C::hilly);
    QCheckBox* flat = check(1031, QStringLiteral("Flat"), &C::flat);
    QCheckBox* residential = check(1029, QStringLiteral("Residential"), &C::residential);
    QCheckBox* commercial = check(1035, QStringLiteral("Commercial"), &C::commercial);
    QCheckBox* hotel = check(1036, QStringLiteral("Hotel"), &C::hotel);
    QCheckBox* harbour = check(1037, QStringLiteral("Harbour"), &C::urbanHarbour);
    QCheckBox* airport = check(1038, QStringLiteral("Airport"), &C::airport);
    QCheckBox* road = check(1113, QStringLiteral("Road / rail"), &C::roadRail);
    QCheckBox* military =
        check(1039, QStringLiteral("Military/prison (restricted areas)"), &C::military);
    QCheckBox* landfills =
        check(1040, QStringLiteral("Sanitary Landfills/old dumps"), &C::landfills);
    QCheckBox* sheep = check(1046, QStringLiteral("Sheep"), &C::sheep);
    QCheckBox* dairyBeef = check(1047, QStringLiteral("Dairy/beef"), &C::dairyBeef);
    QCheckBox* horses = check(1048, QStringLiteral("Horses"), &C::horses);
    QCheckBox* pigs = check(1049, QStringLiteral("Pigs"), &C::pigs);
    QCheckBox* deer = check(1050, QStringLiteral("Deer"), &C::deer);
    QCheckBox* poultry = check(1051, QStringLiteral("Poultry"), &C::poultry);
    QCheckBox* feral = check(1052, QStringLiteral("Feral"), &C::feral);
    QLineEdit* animalWastes = text(1151, &C::animalWasteDisposal, kLongTextLimit);
    QLineEdit* humanWastes = text(1056, &C::humanWasteDisposal, kLongTextLimit);
    QLineEdit* polluting = text(1150, &C::otherPollutingActivities, kLongTextLimit);
    QLineEdit* industry = text(1152, &C::industry, kLongTextLimit);

    auto* layout = new QVBoxLayout(this);
    addLandUse(*layout,
               {{forest, pasture, urban, swamp, river, dunes, hilly, flat},
                {residential, commercial, hotel, harbour, airport, road, military, landfills},
                industry,
                QStringLiteral("Disposal of human wastes (please specify degree and type of "
                               "treatment applied) "),
                humanWastes,
                polluting,
                {sheep, dairyBeef, horses, pigs, deer, poultry, feral},
                animalWastes});
    showMembers();
}

MarineWaterUsesPage::MarineWaterUsesPage(MarineChecklist& record)
    : FieldPage(QStringLiteral("Water Uses"), record) {
    setObjectName(QStringLiteral("132"));
    using C = MarineChecklist;
    // Read order as the page has always taken it.
    const std::vector<QRadioButton*> beach =
        radios({{1064, QStringLiteral("Yes")}, {1070, QStringLiteral("No")}}, &C::hasBeach);
    QLineEdit* beachArea = number(1013, &C::beachAverageArea, 0.0F, 100000.0F);
    QLineEdit* highTide = number(1059, &C::highTideWidth, 0, 10000);
    QCheckBox* ferry = check(1027, QStringLiteral("Ferry berth"), &C::ferryBerth);
    QCheckBox* fishing = check(1025, QStringLiteral("Fish boat berths"), &C::fishBoatBerths);
    QLineEdit* area = number(1012, &C::bathingArea, 0, 100000);
    QLineEdit* width = number(1054, &C::meanWidth, 0, 10000);
    QLineEdit* rainfall = number(1069, &C::annualRainfall, 0, 10000);
    QLineEdit* pattern = text(1072, &C::seasonalRainfallPattern, kLongTextLimit);
    QLineEdit* shoreline = text(1065, &C::shorelineConfiguration, kLongTextLimit);
    QListWidget* currents = list(1156, directions(), &C::currentDirection);
    QListWidget* winds = list(1157, directions(), &C::windDirection);
    QCheckBox* marina = check(1023, QStringLiteral("Marina"), &C::marina);
    QCheckBox* permanent =
        check(1024, QStringLiteral("Permanent boat moorings"), &C::permanentMoorings);
    QCheckBox* temporary =
        check(1026, QStringLiteral("Temporary boat moorings"), &C::temporaryMoorings);
    const std::vector<QRadioButton*> loading =
        radios({{1155, QStringLiteral("Yes")}, {1063, QStringLiteral("No")}}, &C::seasonalLoading);
    const std::vector<QRadioButton*> lagoons = radios(
        {{1153, QStringLiteral("Yes")}, {1061, QStringLiteral("No")}}, &C::lagoonsUsedForBathing);
    QLineEdit* beachLength = number(1015, &C::beachLength, 0, 100000);
    QCheckBox* harbour = check(1028, QStringLiteral("Harbour"), &C::marineHarbour);
    QLineEdit* lowTide = number(1058, &C::lowTideWidth, 0, 10000);
    const std::vector<QRadioButton*> sandbars =
        radios({{1154, QStringLiteral("Yes")}, {1067, QStringLiteral("No")}}, &C::sandbarsPresent);
    QLineEdit* length = number(1014, &C::bathingLength, 0, 100000);
    QLineEdit* surf = number(1068, &C::surfWaveHeight, 0.0, 100.0);

    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part C: Water Uses"));
    auto* partLayout = new QGridLayout(part);
    partLayout->addWidget(checkBoxGrid(QStringLiteral("Marine Area"),
                                       {marina, fishing, permanent, harbour, temporary, ferry}, 2),
                          0, 0);
    auto* bathing = new QGroupBox(QStringLiteral("Size of Bathing Area"));
    auto* bathingForm = new QFormLayout(bathing);
    bathingForm->addRow(captionFor(QStringLiteral("Area (sq. m)"), area), area);
    bathingForm->addRow(captionFor(QStringLiteral("Mean width (m)"), width), width);
    bathingForm->addRow(captionFor(QStringLiteral("Length (m)"), length), length);
    partLayout->addWidget(bathing, 0, 1);

    auto* beachGroup = new QGroupBox(QStringLiteral("Size of Beach  Area"));
    auto* beachLayout = new QGridLayout(beachGroup);
    const QString beachQuestion = QStringLiteral("Is there a beach?");
    beachLayout->addWidget(plainLabel(beachQuestion), 0, 0);
    beachLayout->addLayout(yesNoRow(beach), 0, 1);
    nameAnswers(beachQuestion, beach);
    const std::array<std::pair<int, const char*>, 4> beachCaptions{{{1083, "Average area (m^2)"},
                                                                    {1085, "Length (m)"},
                                                                    {1084, "Width at low tide"},
                                                                    {1086, "Width at high tide"}}};
    beachEdits_ = {beachArea, beachLength, lowTide, highTide};
    for (std::size_t k = 0; k < beachCaptions.size(); ++k) {
        beachLabels_[k] =
            numberedLabel(beachCaptions[k].first, QString::fromLatin1(beachCaptions[k].second));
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
    addQuestion(QStringLiteral("Are there lagoons used for bathing?"), lagoons);
    addQuestion(QStringLiteral("Sandbars present?"), sandbars);
    addQuestion(QStringLiteral("Is the beach subject to above average seasonal/holiday loading?"),
                loading);
    for (QListWidget* directionList : {winds, currents}) {
        showRows(*directionList, 4);
        directionList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    addRow(QStringLiteral("Direction of prevailing onshore winds"), winds);
    addRow(QStringLiteral("Average surf wave heights (m)"), surf);
    addRow(QStringLiteral("Direction of prevailing water currents"), currents);
    addRow(QStringLiteral("Total annual rainfall (mm)"), rainfall);
    partLayout->addWidget(factors, 1, 1);
    partLayout->addWidget(
        captionFor(QStringLiteral("Shoreline configuration/geomorphology/erosion gullies:"),
                   shoreline),
        2, 0, 1, 2);
    partLayout->addWidget(shoreline, 3, 0, 1, 2);
    partLayout->addWidget(captionFor(QStringLiteral("Seasonal rainfall pattern:"), pattern), 4, 0,
                          1, 2);
    partLayout->addWidget(pattern, 5, 0, 1, 2);
    layout->addWidget(part);
    layout->addStretch();  // captions stay with their fields when the sheet is taller
    showMembers();

    beachYes_ = beach[0];
    beachNo_ = beach[1];
    connect(beachYes_, &QRadioButton::clicked, this, [this] { answerBeach(YesNoAnswer::Yes); });
    connect(beachNo_, &QRadioButton::clicked, this, [this] { answerBeach(YesNoAnswer::No); });
}

void MarineWaterUsesPage::firstShow() {
    if (members_.hasBeach == YesNoAnswer::Yes || members_.hasBeach == YesNoAnswer::No) {
        answerBeach(members_.hasBeach);
    }
}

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

MarineHazards1Page::MarineHazards1Page(MarineChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 1")),
      questions_(hazardRecordOf(record)) {
    setObjectName(QStringLiteral("133"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 1 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by?")));
    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Sewage and Animal Waste"),
        {{1, "1.  Discharge of untreated human effluent onto or adjacent to a recreational area",
          1079, 1080, 1097},
         {2,
          "2.  Stormwater outlets with potential sewage contamination / combined stormwater "
          "outlet onto or adjacent to a recreation area",
          1081, 1082, 1098},
         {3, "3.  Urban stormwater that is protected from sewage ingress", 1083, 1084, 1099},
         {4,
          "4.  On-site or other private sewage disposal systems (e.g., septic tank or package "
          "plant)",
          1085, 1086, 1100},
         {5, "5.  Communal sewage disposal or primary or secondary treatment facilities", 1087,
          1088, 1101},
         {6, "6.  Communal sewage disposal with tertiary treatment facilities", 1089, 1090},
         {7,
          "7.  Intensive agricultural use in immediate catchment and potential for run-off from "
          "untreated animal effluent (e.g., dairying, piggeries, milking sheds etc.)",
          1091, 1092},
         {8,
          "8.  The incidence and density of bird life (particularly where lagoons or estuarine "
          "conditions exist)",
          1093, 1094},
         {9, "9.  Water craft mooring or use (proximity, densities, and pump outs)", 1095, 1096}},
        questions_));
    layout->addWidget(part);
    layout->addStretch();  // the lead question stays with its questions
}

MarineHazards2Page::MarineHazards2Page(MarineChecklist& record)
    : ChecklistPage(QStringLiteral("Microbiological Hazards 2")),
      questions_(hazardRecordOf(record)) {
    setObjectName(QStringLiteral("106"));
    auto* layout = new QVBoxLayout(this);
    auto* part = new QGroupBox(QStringLiteral("Part D: Microbiological Hazards (Part 2 of 3)"));
    auto* partLayout = new QVBoxLayout(part);
    auto* riverRow = new QHBoxLayout;
    const QString riverQuestion = QStringLiteral(
        "Is there a river or stream (including a piped stream) discharging "
        "into the recreational area?  If there is, please answer questions "
        "10 to 15 and if there isn't, please continue with Other "
        "Influences.");
    riverRow->addWidget(wrappedLabel(riverQuestion), 1);
    auto* yes = new QRadioButton(QStringLiteral("Yes"));
    yes->setObjectName(QStringLiteral("1093"));
    auto* no = new QRadioButton(QStringLiteral("No"));
    no->setObjectName(QStringLiteral("1094"));
    riverRow->addWidget(yes);
    riverRow->addWidget(no);
    nameAnswers(riverQuestion, {yes, no});
    partLayout->addLayout(riverRow);
    partLayout->addWidget(wrappedLabel(QStringLiteral(
        "Is the water quality in the recreational area affected or likely to be affected by:")));
    // Questions 11 to 16 number their boxes the other way round.
    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("River / Stream Discharge Influences"),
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
          1107}},
        questions_));
    partLayout->addWidget(hazardQuestionGroup(
        QStringLiteral("Other Influences"),
        {{16,
          "16. Tidal movements or onshore winds that are likely to carry water, polluted by "
          "untreated/primary/secondary treated effluent or onsite waste treatment systems, into "
          "the recreational area",
          1100, 1099},
         {17,
          "17. Tidal movements or onshore winds that are likely to carry water, polluted by "
          "tertiary treated wastewater, into the recreational area",
          1023, 1024}},
        questions_));
    layout->addWidget(part);
    layout->addStretch();
    river_ = std::make_unique<DischargeSwitch<MarineChecklist>>(
        record, &MarineChecklist::riverDischarge, &MarineChecklist::setRiverDischarge, questions_,
        DischargeSwitch<MarineChecklist>::Questions{MarineChecklist::kFirstRiverQuestion,
                                                    MarineChecklist::kLastRiverQuestion},
        yes, no);
}

void MarineHazards2Page::firstShow() {
    river_->start();  // an answer other than Yes or No leaves questions 10 to 15 off
    questions_.applyPresentRule(16);
    questions_.applyPresentRule(17);
}

void MarineHazards2Page::storeOnOk() {
    questions_.storeAll();
    river_->store();
}

MarineSicAssessmentPage::MarineSicAssessmentPage(MarineChecklist& record, UiPorts& ports)
    : SicAssessmentPage(record, ports, kSicTexts) {
    setObjectName(QStringLiteral("134"));
}

MarineChecklistSheet::MarineChecklistSheet(MarineChecklist& record, UiPorts& ports,
                                           bool startAtSicPage, QWidget* parent)
    : ChecklistSheet(QStringLiteral("Marine SIC Assessment"), ports.messages, parent),
      record_(record) {
    sicPage_ = new MarineSicAssessmentPage(record, ports);
    addPages({new MarineSiteIdPage(record), new MarineLandUsePage(record),
              new MarineWaterUsesPage(record), new MarineHazards1Page(record),
              new MarineHazards2Page(record), sicPage_},
             startAtSicPage ? 5 : 0);
    resizeToDialogUnits(*this, 350, 295, Shrinking::Scrolling);
}

void MarineChecklistSheet::afterOkStore() {
    if (sicPage_->shownOnce()) {
        record_.impactsChangedSinceSnapshot();  // answers changed since Calculate SIC drop it
    }
}

}  // namespace kelpwise
