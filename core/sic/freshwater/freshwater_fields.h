/*
 * Describes the freshwater checklist as compile-time tables, so shared code can work from data
 * instead of code for each field. A row ties a control number and label to report wording and a
 * pointer to a record member. Groups and section items put the rows in sequence, and kLayout joins
 * the sections with the hazard pages, the discharge question and the further considerations. The
 * freshwater report functions pass that one layout for both writing and reading, so a change to
 * wording or order here affects both directions.
 */
#pragma once

#include <array>

#include "sic/checklist_fields.h"
#include "sic/checklist_sections.h"
#include "sic/freshwater/freshwater_checklist.h"
#include "sic/shared_checklist.h"

namespace kelpwise::freshwater {

// The freshwater checklist's fields, a table per group in the order of the SIC report.
// Controls: {control, label, report word, characters compared, member, ...}.

// The record whose members the rows name.
using Checklist = FreshwaterChecklist;

// These rows hold only a control and a label, with no member pointer, and kLayout does not include
// them. Code that walks the layout alone therefore does not meet the site type.
inline constexpr std::array<ChoiceButton, 2> kSiteTypes{{{1187, "Lake"}, {1237, "River/Stream"}}};

// Part A: Land Use
inline constexpr std::array<FlagField<Checklist>, 7> kLandCover{{
    {1144, "Forest/bush", "Forest/bush", 5, &Checklist::forestBush, 0},
    {1145, "Pasture", "Pasture", 5, &Checklist::pasture, 1},
    {1146, "Urban", "Urban", 5, &Checklist::urban, 2},
    {1188, "Wetlands", "Wetlands", 5, &Checklist::wetlands, 3},
    {1148, "River/stream/irrigation", "River/Stream Irrigation", 5,
     &Checklist::riverStreamIrrigation, 4},
    {1030, "Hilly", "Hilly", 5, &Checklist::hilly, 5},
    {1031, "Flat", "Flat", 4, &Checklist::flat, 6},
}};

// The five characters compared are enough to tell these words apart: "Resid", "Comme", "Milit",
// "Sanit". A new row needs a beginning that differs from the others within its count.
inline constexpr std::array<FlagField<Checklist>, 4> kUrbanUses{{
    {1029, "Residential ", "Residential", 5, &Checklist::residential, 0},
    {1035, "Commercial", "Commercial", 5, &Checklist::commercial, 1},
    {1039, "Military/prison (restricted areas)", "Military/prison(restricted areas)", 5,
     &Checklist::military, 2},
    {1040, "Sanitary Landfills/old dumps", "Sanitary Landfills/Old Dumps", 5, &Checklist::landfills,
     3},
}};

// The report words end in a comma, after which the value goes. Nine characters cover "Industry:"
// with its colon, while twenty cover "Disposal of Human or", enough to separate that line from the
// animal wastes line below.
inline constexpr std::array<TextField<Checklist>, 3> kUrbanTexts{{
    {1152, "Industry (specify)", "Industry: ,", 9, &Checklist::industry, "Industry"},
    {1056,
     "Disposal of human or animal wastes (please specify degree and type of treatment applied) ",
     "Disposal of Human or Animal Wastes: ,", 20, &Checklist::wasteDisposal,
     "Disposal of human or animal wastes"},
    {1150, "Other potentially polluting activities (please specify)",
     "Potentially Polluting Activities: ,", 20, &Checklist::otherPollutingActivities,
     "Potentially polluting activities"},
}};

// Part B: Rural Land Use
inline constexpr std::array<FlagField<Checklist>, 8> kRuralUses{{
    {1046, "Sheep", "Sheep", 5, &Checklist::sheep, 0},
    {1047, "Dairy", "Dairy", 5, &Checklist::dairy, 1},
    {1023, "Beef", "Beef", 5, &Checklist::beef, 3},
    {1052, "Feral", "Feral", 5, &Checklist::feral, 7},
    {1049, "Pigs", "Pigs", 5, &Checklist::pigs, 2},
    {1050, "Deer", "Deer", 5, &Checklist::deer, 5},
    {1051, "Poultry", "Poultry", 5, &Checklist::poultry, 6},
    {1048, "Horses", "Horses", 5, &Checklist::horses, 4},
}};

// Shares its first twelve characters, "Disposal of ", with the human or animal wastes row. They
// part at the thirteenth, A against H, so a count of twelve or less could not tell the two lines
// apart.
inline constexpr TextField<Checklist> kAnimalWastes{
    1151,
    "Is there disposal of animal wastes? Please specify.",
    "Disposal of Animal Wastes: ,",
    20,
    &Checklist::animalWasteDisposal,
    "Disposal of animal wastes"};

// Part C: Water Uses
inline constexpr std::array<FlagField<Checklist>, 4> kBoating{{
    {1023, "Marina", "Marina", 6, &Checklist::marina, 0},
    {1189, "Boat ramp", "Boat Ramp", 6, &Checklist::boatRamp, 1},
    {1190, "Jetty/wharf", "Jetty/wharf", 6, &Checklist::jettyWharf, 3},
    {1024, "Permanent boat moorings", "Permanent Boat Moorings", 12, &Checklist::boatMoorings, 2},
}};

// Five characters take in "Area:" and "Width" but only "Lengt" of the length row, which still
// keeps the three apart.
inline constexpr std::array<NumberField<Checklist, int>, 3> kBathingArea{{
    {1012, "Area (sq. m)", "Area:", 5, &Checklist::bathingArea, 0, 100000,
     "Bathing area (square metres)"},
    {1014, "Length (m)", "Length:", 5, &Checklist::bathingLength, 0, 100000,
     "Bathing area length (metres)"},
    {1054, "Mean width (m)", "Width:", 5, &Checklist::meanWidth, 0, 100000,
     "Bathing area mean width (metres)"},
}};

// The affirmative sentence stands first and the negative second, as in kUpstreamDischarge. They
// differ from the sixth character, "Site s" against "Site n", well inside the twenty compared;
// swapping them would reverse the meaning of the answer.
inline constexpr AnswerField<Checklist> kSeasonalLoading{
    1155,
    1063,
    "Is the beach subject to above average seasonal/holiday loading?",
    {"Site subject to seasonal/holiday loading", "Site not subject to seasonal/holiday loading",
     20},
    &Checklist::seasonalLoading};

inline constexpr DirectionField<Checklist> kWindDirection{
    1157,
    "Direction of prevailing onshore winds",
    "Direction of prevailing onshore winds: ,",
    30,
    &Checklist::windDirection,
    "Direction of prevailing onshore winds"};

inline constexpr TextField<Checklist> kShoreline{
    1065,
    "Shoreline configuration/geomorphology/erosion gullies:",
    "Shoreline configuration/geomorphology/erosion gullies: ,",
    15,
    &Checklist::shorelineConfiguration,
    "Shoreline configuration/geomorphology/erosion gullies"};

// Written "Total annual rainfall ,N, (millimetres)".
inline constexpr NumberField<Checklist, int> kAnnualRainfall{
    1069,  "Total annual rainfall (mm)",         "Total annual rainfall ,",
    15,    &Checklist::annualRainfall,           0,
    10000, "Total annual rainfall (millimetres)"};

inline constexpr std::array<TextField<Checklist>, 2> kRainfallTexts{{
    {1055, "Location of rainfall monitoring station", "Location of rainfall monitoring station: ,",
     15, &Checklist::rainfallStationLocation, "Location of rainfall monitoring station"},
    {1072, "Seasonal rainfall pattern:", "Seasonal rainfall pattern: ,", 15,
     &Checklist::seasonalRainfallPattern, "Seasonal rainfall pattern"},
}};

// Part D and the SIC Assessment page
inline constexpr AnswerField<Checklist> kUpstreamDischarge{
    1235,
    1236,
    "Is there a river or stream (including a piped stream or tributary) or drain or wetland "
    "discharging into or upstream to the recreational area?  If there is, please answer "
    "questions 13 to 18 and if there isn't, please continue with Further Considerations.",
    {"There is a stream (including a piped stream) or drain or wetland discharging into or "
     "upstream to the recreational area.",
     "There is no stream (including a piped stream) or drain or wetland discharging into or "
     "upstream to the recreational area.",
     30},
    &Checklist::upstreamDischarge};

// These members belong to FurtherConsiderations, not to the Checklist record, so the rows need
// their own type. Their report sentences come from named constants rather than being spelled out
// here.
inline constexpr ConsiderationFields kConsiderations{{
    {1238, 1239, "Does rainfall trigger contamination events?", kRainfallSentences,
     &FurtherConsiderations::rainfallTriggers},
    {1240, 1241,
     "Does microbiological water quality data exceed the national guidelines (550 E. coli per "
     "100 ml. single sample exceedence) in any occasion?",
     kGuidelineSentences, &FurtherConsiderations::guidelineExceeded},
    {1242, 1243,
     "Is there additional information implying risk (such as notified illness related to "
     "recreational water activities?",
     kRiskSentences, &FurtherConsiderations::additionalRisk},
}};

// The sections, in the order of the SIC report: the groups, then where each entry goes. The
// land cover, urban and boating lines are read as far as the marine ones (8, 8 and 6 words).
inline constexpr FlagGroup<Checklist> kLandCoverGroup = landCoverGroup<Checklist>(kLandCover, 8);
inline constexpr FlagGroup<Checklist> kUrbanGroup = urbanGroup<Checklist>(kUrbanUses, 8);
inline constexpr FlagGroup<Checklist> kRuralGroup = ruralGroup<Checklist>(kRuralUses);
// Six characters just reach the letter in "Part C"; five would stop at "Part " and match any part
// heading. The written text breaks the line after the heading, so "Fresh Area:" starts the next
// one, as wordsOnNextLine states.
inline constexpr FlagGroup<Checklist> kBoatingGroup{
    .written = "\nPart C: Water Uses: \nFresh Area: ,",
    .heading = "Part C: Water Uses:",
    .compared = 6,
    .wordsOnNextLine = true,
    .firstWord = 2,
    .widerLine = 6,
    .title = "Boating Facilities",
    .summary = "Fresh area",
    .rows = kBoating,
};
// Fifteen characters cover "Size of Bathing". The heading is written once for the three number
// rows.
inline constexpr NumberPairs<Checklist> kBathingAreaPairs{
    "\nSize of Bathing Area: ", "Size of Bathing Area:", 15, kBathingArea};

// Items of different kinds share one array: flag groups, a span of text rows and a single row. The
// span does not own its rows; it stays valid because kUrbanTexts has static storage.
inline constexpr std::array<SectionItem<Checklist>, 5> kLandUseItems{{
    kLandCoverGroup,
    kUrbanGroup,
    std::span<const TextField<Checklist>>{kUrbanTexts},
    kRuralGroup,
    oneRow(kAnimalWastes),
}};

// ReportWords adds a heading that has no field behind it. The rainfall item supplies the tail that
// closes its line, so a value of 900 reads "Total annual rainfall ,900, (millimetres)".
inline constexpr std::array<SectionItem<Checklist>, 8> kWaterUseItems{{
    kBoatingGroup,
    kBathingAreaPairs,
    ReportWords{"\nAdditional Influencing Factors: "},
    oneRow(kSeasonalLoading),
    oneRow(kWindDirection),
    oneRow(kShoreline),
    NumberLine<Checklist, int>{kAnnualRainfall, ", (millimetres)"},
    std::span<const TextField<Checklist>>{kRainfallTexts},
}};

// Control numbers repeat between these sections: 1023 is Beef under Land Use and Marina under
// Water Uses. A control number must therefore be looked up together with its section.
inline constexpr std::array<ChecklistSection<Checklist>, 2> kSections{{
    {"Land Use", kLandUseItems},
    {"Water Uses", kWaterUseItems},
}};

// The number after the ranges matches how many are given, one and then two. The final 1 matches
// the zero-based place of kUpstreamQuestions, the range that depends on the discharge answer; the
// first page has no such range. The discharge label spells out "questions 13 to 18", so a changed
// range needs a changed label too.
inline constexpr std::array<HazardSection, 2> kHazardPages{{
    {"Microbiological Hazards 1", {{{1, 10}}}, 1, kNoDischarge},
    {"Microbiological Hazards 2", {{{11, 12}, Checklist::kUpstreamQuestions}}, 2, 1},
}};
// Passes the last answerable question, one below noGradeIndex, because the last row is no
// question. A question added to the impact table but left off the pages stops the build here.
static_assert(asksEveryQuestion(kHazardPages, Checklist::noGradeIndex - 1));

inline constexpr ChecklistLayout<Checklist> kLayout{kSections, kHazardPages, kUpstreamDischarge,
                                                    kConsiderations};

}  // namespace kelpwise::freshwater
