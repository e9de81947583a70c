#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "table/sample_table.h"

namespace kelpwise::testing {

// A sample table as the reader gives it, made by hand: each site's name, sample count and
// date range. The sites' samples are blank; they live as long as the table.
class HandTable {
public:
    struct Site {
        std::string name;
        std::size_t samples = 0;
        SampleDate earliest;
        SampleDate latest;
    };

    HandTable(const std::vector<Site>& sites, bool dayMonthAmbiguous) {
        std::size_t total = 0;
        for (const Site& site : sites) {
            total += site.samples;
        }
        samples_.resize(total);
        const std::span<const MacSample> all{samples_};
        std::size_t at = 0;
        for (const Site& site : sites) {
            table.sites.push_back({site.name, all.subspan(at, site.samples), site.earliest,
                                   site.latest, dayMonthAmbiguous, 0, 0, std::nullopt});
            at += site.samples;
        }
        table.isTable = true;
        table.dayMonthAmbiguous = dayMonthAmbiguous;
    }
    HandTable(const HandTable&) = delete;
    HandTable& operator=(const HandTable&) = delete;

    // Three sites: one of a single day, one whose name holds a comma and quotes.
    static std::vector<Site> threeSites() {
        return {{"Sunny Cove, North", 12, {2024, 1, 15}, {2024, 3, 2}},
                {"Harbour Steps", 1, {2024, 1, 15}, {2024, 1, 15}},
                {"The \"Point\"", 2, {2023, 12, 30}, {2024, 1, 5}}};
    }

    TableReadResult table;

private:
    std::vector<MacSample> samples_;
};

}  // namespace kelpwise::testing
