#pragma once

namespace kelpwise {

// What a SIC reader reads.
enum class SicSource {
    ReportFile,    // a SIC report: its first line names the site
    CombinedFile,  // the SIC section of a combined assessment file, below the SFRG section
};

}  // namespace kelpwise
