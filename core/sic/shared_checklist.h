#pragma once

#include <array>
#include <string>

#include "common/answers.h"
#include "common/no_site_location.h"
#include "sic/checklist_fields.h"

namespace kelpwise {

// What both checklists ask on their Site ID page.
struct SiteId {
    std::string siteLocation = kNoSiteLocation;
    std::string personName;
    std::string localAuthority;
    int siteType = 0;        // each checklist has its own choices and its own default
    int northing = 6000000;  // map grid, metres
    int easting = 2500000;
    bool operator==(const SiteId&) const = default;
};

// The further considerations of the SIC Assessment page, the same three in both checklists.
struct FurtherConsiderations {
    YesNoAnswer rainfallTriggers = YesNoAnswer::NotAnswered;
    YesNoAnswer guidelineExceeded = YesNoAnswer::NotAnswered;
    YesNoAnswer additionalRisk = YesNoAnswer::NotAnswered;
    bool operator==(const FurtherConsiderations&) const = default;
};

// The location is the report's first line, not a labelled one.
inline constexpr TextField<SiteId> kSiteLocationField{1140, "Location:",           "",
                                                      0,    &SiteId::siteLocation, "Site location"};

inline constexpr std::array<TextField<SiteId>, 2> kSiteIdTexts{{
    {1143, "Name of local authority (specify authority responsible)", "Name of Local Authority: ,",
     12, &SiteId::localAuthority, "Name of local authority"},
    {1055, "Name of person completing checklist (for compiling report)",
     "Name of Person Completing Checklist: ,", 12, &SiteId::personName,
     "Name of person completing checklist"},
}};

// Both on one report line, easting first; a value read outside its range is passed over.
inline constexpr NumberField<SiteId, int> kEastingField{
    1245,    "Easting (metres):",    "NZMS Easting (metres)", 12, &SiteId::easting, 2000000,
    3000000, "NZMS easting (metres)"};
inline constexpr NumberField<SiteId, int> kNorthingField{
    1244,    "Northing (metres):",    "NZMS Northing (metres)", 12, &SiteId::northing, 5000000,
    7000000, "NZMS northing (metres)"};

// The sentences of the further considerations; each checklist asks the questions in its own
// words, with its own controls.
inline constexpr AnswerSentences kRainfallSentences{"Rainfall triggers contamination.",
                                                    "Rainfall does not trigger contamination.", 20};
inline constexpr AnswerSentences kGuidelineSentences{
    "Microbiological water quality data exceeded national guidelines at least once.",
    "Microbiological water quality data has never exceeded national guidelines.", 50};
// Shorter than 50 characters: only the whole sentence matches.
inline constexpr AnswerSentences kRiskSentences{"There is additional information implying risk.",
                                                "There is no additional information implying risk.",
                                                50};

using ConsiderationFields = std::array<AnswerField<FurtherConsiderations>, 3>;

}  // namespace kelpwise
