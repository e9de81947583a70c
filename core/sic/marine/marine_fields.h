/*
 * Describes the marine checklist as constant tables, so that shared templates can write and read
 * it. A row ties a control and its label to a report word and a member pointer. Rows gather into
 * groups and pairs, these into ordered items and the items into two sections; kLayout joins the
 * sections with the hazard pages, the river question and the further considerations. Reading
 * compares only the stated number of leading characters, so a report word and its count must be
 * changed together.
 */
#pragma once

#include <array>

#include "sic/checklist_fields.h"
#include "sic/checklist_sections.h"
#include "sic/marine/marine_checklist.h"
#include "sic/shared_checklist.h"

namespace kelpwise::marine {

// The marine checklist's fields, a table per group in the order of the SIC report.
// Controls: {control, label, report word, characters compared, member, ...}.

// The record whose members the rows name.
using Checklist = MarineChecklist;

// Button k is site type k, the numbering of MarineSiteType and siteTypeWord, so the order must
// stay. Control numbers 1061 and 1063 come back in kInfluencingAnswers: a number alone does not
// identify a field of the checklist.
inline constexpr std::array<ChoiceButton, 4> kSiteTypes{
    {{1139, "Open coastal beach"}, {1061, "Estuarine"}, {1062, "Enclosed bay"}, {1063, "Other"}}};

// Part A: Land Use
inline constexpr std::array<FlagField<Checklist>, 8> kLandCover{{
    {1144, "Forest/bush", "Forest/bush", 5, &Checklist::forestBush, 0},
    {1145, "Pasture", "Pasture", 5, &Checklist::pasture, 1},
    {1146, "Urban", "Urban", 5, &Checklist::urban, 2},
    {1147, "Swamp/Mangrove", "Swamp/Mangrove", 5, &Checklist::swampMangrove, 3},
    {1148, "River/stream irrigation", "River/Stream Irrigation", 5,
     &Checklist::riverStreamIrrigation, 4},
    {1149, "Sand dunes", "Sand Dunes", 5, &Checklist::sandDunes, 5},
    {1030, "Hilly", "Hilly", 5, &Checklist::hilly, 6},
    {1031, "Flat", "Flat", 4, &Checklist::flat, 7},
}};

// readFlags ticks every row that agrees and does not stop at the first, so the words of one table
// must differ within the characters compared. "Harbour" is also a word of kMarineArea, with
// another member; only the group being read tells the two apart.
inline constexpr std::array<FlagField<Checklist>, 8> kUrbanUses{{
    {1029, "Residential", "Residential", 5, &Checklist::residential, 0},
    {1035, "Commercial", "Commercial", 5, &Checklist::commercial, 1},
    {1036, "Hotel", "Hotel", 5, &Checklist::hotel, 2},
    {1037, "Harbour", "Harbour", 5, &Checklist::urbanHarbour, 3},
    {1038, "Airport", "Airport", 5, &Checklist::airport, 4},
    {1113, "Road / rail", "Road/Rail", 5, &Checklist::roadRail, 5},
    {1039, "Military/prison (restricted areas)", "Military/prison(restricted areas)", 5,
     &Checklist::military, 6},
    {1040, "Sanitary Landfills/old dumps", "Sanitary Landfills/Old Dumps", 5, &Checklist::landfills,
     7},
}};

// Each word ends with a comma because writeText puts the value straight after it and readText
// takes field 2.
inline constexpr std::array<TextField<Checklist>, 3> kUrbanTexts{{
    {1152, "Industry (specify)", "Industry: ,", 9, &Checklist::industry, "Industry"},
    {1056, "Disposal of human wastes (please specify degree and type of treatment applied) ",
     "Disposal of Human Wastes: ,", 20, &Checklist::humanWasteDisposal, "Disposal of human wastes"},
    {1150, "Other potentially polluting activities (please specify)",
     "Potentially Polluting Activities: ,", 20, &Checklist::otherPollutingActivities,
     "Potentially polluting activities"},
}};

// Part B: Rural Land Use
inline constexpr std::array<FlagField<Checklist>, 7> kRuralUses{{
    {1046, "Sheep", "Sheep", 5, &Checklist::sheep, 0},
    {1047, "Dairy/beef", "Dairy/Beef", 5, &Checklist::dairyBeef, 1},
    {1052, "Feral", "Feral", 5, &Checklist::feral, 6},
    {1049, "Pigs", "Pigs", 5, &Checklist::pigs, 3},
    {1050, "Deer", "Deer", 5, &Checklist::deer, 4},
    {1048, "Horses", "Horses", 5, &Checklist::horses, 2},
    {1051, "Poultry", "Poultry", 5, &Checklist::poultry, 5},
}};

// Twenty characters reach "Disposal of Animal W". The human wastes word shares the first twelve,
// "Disposal of ", so with a count of 12 either line would set both members.
inline constexpr TextField<Checklist> kAnimalWastes{
    1151,
    "Is there disposal of animal wastes? Please specify.",
    "Disposal of Animal Wastes: ,",
    20,
    &Checklist::animalWasteDisposal,
    "Disposal of animal wastes"};

// Part C: Water Uses
inline constexpr std::array<FlagField<Checklist>, 6> kMarineArea{{
    {1023, "Marina", "Marina", 6, &Checklist::marina, 0},
    {1028, "Harbour", "Harbour", 7, &Checklist::marineHarbour, 3},
    {1025, "Fish boat berths", "Fish Boat Berths", 12, &Checklist::fishBoatBerths, 1},
    {1024, "Permanent boat moorings", "Permanent Boat Moorings", 12, &Checklist::permanentMoorings,
     2},
    {1026, "Temporary boat moorings", "Temporary Boat Moorings", 12, &Checklist::temporaryMoorings,
     4},
    {1027, "Ferry berth", "Ferry Berth", 11, &Checklist::ferryBerth, 5},
}};

// No comma ends these words, unlike those of kUrbanTexts: writePositivePairs puts one on each side
// of the word. Seven characters, "Area (s", "Length " and "Width (", are enough to tell the pairs
// of the line apart.
inline constexpr std::array<NumberField<Checklist, int>, 3> kBathingArea{{
    {1012, "Area (sq. m)", "Area (square metres):", 7, &Checklist::bathingArea, 0, 100000,
     "Bathing area (square metres)"},
    {1014, "Length (m)", "Length (metres):", 7, &Checklist::bathingLength, 0, 100000,
     "Bathing area length (metres)"},
    {1054, "Mean width (m)", "Width (metres):", 7, &Checklist::meanWidth, 0, 10000,
     "Bathing area width (metres)"},
}};

// The beach measurements are asked and written only when there is a beach.
inline constexpr AnswerField<Checklist> kHasBeach{
    1064, 1070, "Is there a beach?", {}, &Checklist::hasBeach};
// Stands apart from kBeachSizes because it is a float, and one array of NumberField holds one
// number type.
inline constexpr NumberField<Checklist, float> kBeachAverageArea{
    1013,
    "Average area (m^2)",
    "Average Area (square metres):",
    10,
    &Checklist::beachAverageArea,
    0.0F,
    100000.0F,
    "Beach average area (square metres)"};
// Ten characters give "Beach Leng", "High Tide " and "Low Tide W", which also differ from the
// "Average Ar" of kBeachAverageArea in the same group. High tide comes before low tide here, the
// reverse of the record; the member pointers make that harmless.
inline constexpr std::array<NumberField<Checklist, int>, 3> kBeachSizes{{
    {1015, "Length (m)", "Beach Length (metres):", 10, &Checklist::beachLength, 0, 100000,
     "Beach length (metres)"},
    {1059, "Width at high tide", "High Tide Width (metres):", 10, &Checklist::highTideWidth, 0,
     10000, "Beach width at high tide (metres)"},
    {1058, "Width at low tide", "Low Tide Width (metres):", 10, &Checklist::lowTideWidth, 0, 10000,
     "Beach width at low tide (metres)"},
}};

// The count must go past the point where the two sentences part. The lagoon sentences share
// "Lagoons are ", 12 characters, so 25 tells Yes from No.
inline constexpr std::array<AnswerField<Checklist>, 3> kInfluencingAnswers{{
    {1153,
     1061,
     "Are there lagoons used for bathing?",
     {"Lagoons are used for bathing", "Lagoons are not used for bathing", 25},
     &Checklist::lagoonsUsedForBathing},
    {1154,
     1067,
     "Sandbars present?",
     {"Sandbars are present", "Sandbars are not present", 20},
     &Checklist::sandbarsPresent},
    {1155,
     1063,
     "Is the beach subject to above average seasonal/holiday loading?",
     {"Beach subject to above average holiday loading",
      "Beach not subject to above average holiday loading", 20},
     &Checklist::seasonalLoading},
}};

// The comma belongs to the word because writeNumberLine puts the number directly after it. A
// height of 0, the member's default, writes no line.
inline constexpr NumberField<Checklist, double> kSurfWaveHeight{
    1068,  "Average surf wave heights (m)",    "Average surf wave height (metres):,",
    15,    &Checklist::surfWaveHeight,         0.0,
    100.0, "Average surf wave height (metres)"};
// An int field, as readIntegerLine expects: a matching line without a number leaves the rainfall
// as it was.
inline constexpr NumberField<Checklist, int> kAnnualRainfall{
    1069,  "Total annual rainfall (mm)",         "Total annual rainfall (millimetres):,",
    15,    &Checklist::annualRainfall,           0,
    10000, "Total annual rainfall (millimetres)"};

// Reading goes by "Shoreline confi" and "Seasonal rainfa". A change to the wording after these
// characters still lets earlier reports be read; a change within them does not.
inline constexpr std::array<TextField<Checklist>, 2> kWaterTexts{{
    {1065, "Shoreline configuration/geomorphology/erosion gullies:",
     "Shoreline configuration/geomorphology/erosion gullies: ,", 15,
     &Checklist::shorelineConfiguration, "Shoreline configuration/geomorphology/erosion gullies"},
    {1072, "Seasonal rainfall pattern:", "Seasonal rainfall pattern: ,", 15,
     &Checklist::seasonalRainfallPattern, "Seasonal rainfall pattern"},
}};

// Both words begin with the same 24 characters, "Direction of prevailing ", so the count must be
// higher. At 30 it takes in "onshor" or "water "; at 24 a wind line would set the current as well.
inline constexpr std::array<DirectionField<Checklist>, 2> kDirections{{
    {1157, "Direction of prevailing onshore winds", "Direction of prevailing onshore winds: ,", 30,
     &Checklist::windDirection, "Direction of prevailing onshore winds"},
    {1156, "Direction of prevailing water currents", "Direction of prevailing water currents: ,",
     30, &Checklist::currentDirection, "Direction of prevailing water currents"},
}};

// Part D and the SIC Assessment page
inline constexpr AnswerField<Checklist> kRiverDischarge{
    1093,
    1094,
    "Is there a river or stream (including a piped stream) discharging into the recreational "
    "area?  If there is, please answer questions 10 to 15 and if there isn't, please continue "
    "with Other Influences.",
    {"There is a river or stream discharging into the recreational area.",
     "There is no river or stream discharging into the recreational area.", 30},
    &Checklist::riverDischarge};

// The members belong to FurtherConsiderations, not to Checklist, so these rows have a type without
// the marine record in it. On import resetForImport puts the first two answers back to NotAnswered
// but keeps additionalRisk.
inline constexpr ConsiderationFields kConsiderations{{
    {1060, 1183, "Does rainfall trigger contamination events?", kRainfallSentences,
     &FurtherConsiderations::rainfallTriggers},
    {1158, 1184,
     "Does microbiological water quality data exceed the national guidelines (280 single-sample "
     "exceedance) in any occasion?",
     kGuidelineSentences, &FurtherConsiderations::guidelineExceeded},
    {1066, 1185,
     "Is there additional information implying risk (such as notified illness related to "
     "recreational water activities?",
     kRiskSentences, &FurtherConsiderations::additionalRisk},
}};

// The sections, in the order of the SIC report: the groups, then where each entry goes.
inline constexpr FlagGroup<Checklist> kLandCoverGroup = landCoverGroup<Checklist>(kLandCover, 0);
inline constexpr FlagGroup<Checklist> kUrbanGroup = urbanGroup<Checklist>(kUrbanUses, 0);
// The rows of kRuralUses stand in report order, with Feral third, while their last numbers run 0,
// 1, 6, 3, 4, 2, 5. Sorting them by that number would change the report.
inline constexpr FlagGroup<Checklist> kRuralGroup = ruralGroup<Checklist>(kRuralUses);
// The written heading spans two lines: "Part C" finds the first, and the words are on the next.
// Field 1 there is "Marine Area: ", hence firstWord 2. In "Marine Area: ,Marina,Harbour," Marina
// is field 2 and Harbour field 3.
inline constexpr FlagGroup<Checklist> kMarineAreaGroup{
    .written = "\nPart C: Water Uses: \nMarine Area: ,",
    .heading = "Part C: Water Uses:",
    .compared = 6,
    .wordsOnNextLine = true,
    .firstWord = 2,
    .widerLine = 0,
    .title = "Marine Area",
    .summary = "Marine area",
    .rows = kMarineArea,
};
// The beach heading agrees with this one for nine characters, "Size of B", so at least ten must be
// compared; fifteen take in "Size of Bathing".
inline constexpr NumberPairs<Checklist> kBathingAreaPairs{
    "\nSize of Bathing Area: ", "Size of Bathing Area:", 15, kBathingArea};
// Only the member of kHasBeach is passed on, because that question has no sentence in the report.
inline constexpr AnsweredPairs<Checklist> kBeachArea{
    "\nSize of Beach Area: ", "Size of Beach Area:", 15,
    kHasBeach.member,         kBeachAverageArea,     kBeachSizes};

// kUrbanTexts stands between the urban and rural groups because its lines still belong to Part A.
// oneRow lets the single kAnimalWastes row join the list without an array of its own.
inline constexpr std::array<SectionItem<Checklist>, 5> kLandUseItems{{
    kLandCoverGroup,
    kUrbanGroup,
    std::span<const TextField<Checklist>>{kUrbanTexts},
    kRuralGroup,
    oneRow(kAnimalWastes),
}};

// ReportWords is a heading without a member, so it must stay just before the answers it
// introduces. Surf height and rainfall are separate items because one is a double and the other an
// int.
inline constexpr std::array<SectionItem<Checklist>, 9> kWaterUseItems{{
    kMarineAreaGroup,
    kBathingAreaPairs,
    kBeachArea,
    ReportWords{"\nAdditional Influencing Factors: "},
    std::span<const AnswerField<Checklist>>{kInfluencingAnswers},
    NumberLine<Checklist, double>{kSurfWaveHeight, {}},
    NumberLine<Checklist, int>{kAnnualRainfall, {}},
    std::span<const TextField<Checklist>>{kWaterTexts},
    std::span<const DirectionField<Checklist>>{kDirections},
}};

// Two sections cover three parts of the report: Land Use holds Parts A and B, Water Uses holds
// Part C. The river question of Part D goes to kLayout separately.
inline constexpr std::array<ChecklistSection<Checklist>, 2> kSections{{
    {"Land Use", kLandUseItems},
    {"Water Uses", kWaterUseItems},
}};

// The river question opens the second page; the questions after its range ask about tides and
// winds.
inline constexpr std::array<HazardSection, 2> kHazardPages{{
    {"Microbiological Hazards 1", {{{1, 9}}}, 1, kNoDischarge},
    {"Microbiological Hazards 2",
     {{Checklist::kRiverQuestions,
       {Checklist::kRiverQuestions.last + 1, Checklist::noGradeIndex - 1}}},
     2,
     0},
}};
// With 19 table rows noGradeIndex is 18, so the questions are 1 to 17, and the pages give 1 to 9,
// 10 to 15 and 16 to 17. Starting kRiverQuestions at 11 would leave question 10 on neither page. A
// further table row stretches the last range by itself.
static_assert(asksEveryQuestion(kHazardPages, Checklist::noGradeIndex - 1));

// Writing and reading both take this one layout, which keeps their words and order the same. A row
// added to a table used above comes along by itself; a new table must also be entered in
// kLandUseItems or kWaterUseItems.
inline constexpr ChecklistLayout<Checklist> kLayout{kSections, kHazardPages, kRiverDischarge,
                                                    kConsiderations};

}  // namespace kelpwise::marine
