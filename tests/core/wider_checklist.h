#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "sic/checklist_sections.h"
#include "sic/freshwater/freshwater_fields.h"

// A checklist table with one box more than the program's: the freshwater one with goats among
// the rural uses, the ninth word of a line that was read over exactly eight. Everything else
// is the program's own rows, over a record with one member more.

namespace kelpwise::testing {

using Fresh = FreshwaterChecklist;

// The freshwater checklist with one more rural use.
struct GoatChecklist : Fresh {
    bool goats = false;
    void resetForImport() {
        Fresh::resetForImport();
        goats = false;
    }
    bool operator==(const GoatChecklist&) const = default;
};
using Goat = GoatChecklist;

// The program's rows, over the wider record.
constexpr FlagField<Goat> over(const FlagField<Fresh>& r) {
    return {r.control, r.label, r.word, r.compared, r.member, r.cell};
}
constexpr TextField<Goat> over(const TextField<Fresh>& r) {
    return {r.control, r.label, r.word, r.compared, r.member, r.summary};
}
constexpr NumberField<Goat, int> over(const NumberField<Fresh, int>& r) {
    return {r.control, r.label, r.word, r.compared, r.member, r.minimum, r.maximum, r.summary};
}
constexpr AnswerField<Goat> over(const AnswerField<Fresh>& r) {
    return {r.yesControl, r.noControl, r.label, r.sentences, r.member};
}
constexpr DirectionField<Goat> over(const DirectionField<Fresh>& r) {
    return {r.control, r.label, r.word, r.compared, r.member, r.summary};
}
template <typename Row, std::size_t N>
constexpr auto over(const std::array<Row, N>& rows) {
    std::array<decltype(over(rows[0])), N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        out[k] = over(rows[k]);
    }
    return out;
}
constexpr FlagGroup<Goat> over(const FlagGroup<Fresh>& g, std::span<const FlagField<Goat>> rows) {
    return {g.written, g.heading, g.compared, g.wordsOnNextLine, g.firstWord, g.widerLine,
            g.title,   g.summary, rows};
}

namespace fw = freshwater;

inline constexpr auto kCover = over(fw::kLandCover);
inline constexpr auto kUrban = over(fw::kUrbanUses);
inline constexpr auto kUrbanTexts = over(fw::kUrbanTexts);
inline constexpr auto kAnimalWastes = over(std::array{fw::kAnimalWastes});
inline constexpr auto kBoating = over(fw::kBoating);
inline constexpr auto kBathing = over(fw::kBathingArea);
inline constexpr auto kLoading = over(std::array{fw::kSeasonalLoading});
inline constexpr auto kWind = over(std::array{fw::kWindDirection});
inline constexpr auto kShoreline = over(std::array{fw::kShoreline});
inline constexpr auto kRainfall = over(fw::kAnnualRainfall);
inline constexpr auto kRainfallTexts = over(fw::kRainfallTexts);

// The eight rural uses and goats: the ninth word of a line read over eight.
inline constexpr FlagField<Goat> kGoatRow{1999, "Goats", "Goats", 4, &Goat::goats, 8};
inline constexpr std::array<FlagField<Goat>, 9> kRural = [] {
    std::array<FlagField<Goat>, 9> rows{};
    for (std::size_t k = 0; k < fw::kRuralUses.size(); ++k) {
        rows[k] = over(fw::kRuralUses[k]);
    }
    rows[8] = kGoatRow;
    return rows;
}();

inline constexpr std::array<SectionItem<Goat>, 5> kLandUse{{
    over(fw::kLandCoverGroup, kCover),
    over(fw::kUrbanGroup, kUrban),
    std::span<const TextField<Goat>>{kUrbanTexts},
    over(fw::kRuralGroup, kRural),
    std::span<const TextField<Goat>>{kAnimalWastes},
}};
inline constexpr std::array<SectionItem<Goat>, 8> kWaterUses{{
    over(fw::kBoatingGroup, kBoating),
    NumberPairs<Goat>{fw::kBathingAreaPairs.written, fw::kBathingAreaPairs.heading,
                      fw::kBathingAreaPairs.compared, kBathing},
    ReportWords{"\nAdditional Influencing Factors: "},
    std::span<const AnswerField<Goat>>{kLoading},
    std::span<const DirectionField<Goat>>{kWind},
    std::span<const TextField<Goat>>{kShoreline},
    NumberLine<Goat, int>{kRainfall, ", (millimetres)"},
    std::span<const TextField<Goat>>{kRainfallTexts},
}};
inline constexpr std::array<ChecklistSection<Goat>, 2> kSections{{
    {"Land Use", kLandUse},
    {"Water Uses", kWaterUses},
}};
inline constexpr ChecklistLayout<Goat> kGoatLayout{
    kSections, fw::kHazardPages, over(fw::kUpstreamDischarge), fw::kConsiderations};

}  // namespace kelpwise::testing
