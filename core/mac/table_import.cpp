#include "mac/table_import.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/opened_input.h"
#include "mac/mac_calculation.h"
#include "table/sample_table_columns.h"
#include "table/sample_table_rows.h"

namespace kelpwise {

std::string tableSiteNameFor(const std::string& fileName) {
    const std::filesystem::path path{fileName};
    std::string name = path.stem().string();
    return name.empty() ? path.filename().string() : name;
}

void showNoMacData(Messages& messages, const std::string& fileName) {
    messages.show("No MAC data found in file " + fileName, "Data input failure");
}

std::optional<TableReadResult> readImportTable(const std::string& fileName,
                                               const TableOptions& options, Messages& messages) {
    OpenedInput input{fileName};
    return readImportTable(input, options, messages);
}

std::optional<TableReadResult> readImportTable(OpenedInput& input, const TableOptions& options,
                                               Messages& messages, unsigned threads) {
    std::optional<CompactTable> compact = readImportCompactTable(input, options, messages, threads);
    if (!compact) {
        return std::nullopt;
    }
    return expandedTable(std::move(*compact), threads);
}

std::optional<CompactTable> readImportCompactTable(OpenedInput& input, const TableOptions& options,
                                                   Messages& messages, unsigned threads,
                                                   bool* noDataLine) {
    const std::string& fileName = input.name();
    // Standard input's one site is named as its report is, stdin.
    CompactTable compact = readCompactTableFile(
        input, input.standardInput() ? std::string{"stdin"} : tableSiteNameFor(fileName), options,
        ChunkPlan{.threads = threads}, noDataLine != nullptr);
    if (noDataLine != nullptr) {
        *noDataLine = compact.noDataLine;
        if (!*noDataLine) {
            return std::nullopt;
        }
    }
    std::optional<TableReadResult> checked =
        checkedImportTable(std::move(compact.table), fileName, messages);
    if (!checked) {
        return std::nullopt;
    }
    compact.table = std::move(*checked);
    return compact;
}

std::optional<TableReadResult> checkedImportTable(TableReadResult table,
                                                  const std::string& fileName, Messages& messages) {
    if (!table.isTable) {
        if (table.faultyHeader && table.error) {  // what is wrong with the header, after it
            messages.show("No MAC data found in file " + fileName + "\n" + table.error->text,
                          table.error->caption);
        } else {
            showNoMacData(messages, fileName);
        }
        return std::nullopt;
    }
    if (table.error || table.sites.empty()) {
        if (table.error) {
            messages.show(table.error->text, table.error->caption);
        } else {
            showNoMacData(messages, fileName);
        }
        return std::nullopt;
    }
    return table;
}

void showRowsLeftOut(const TableReadResult& table, const TableSite& site, Environment environment,
                     Messages& messages) {
    const std::size_t leftOut = site.otherParameterRows + site.noResultRows;
    if (leftOut == 0) {
        return;
    }
    const auto rows = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " row" : " rows");
    };
    std::string text = rows(leftOut) + " left out of the grade:";
    if (site.otherParameterRows > 0) {
        text += " " + rows(site.otherParameterRows) + " of parameters other than " +
                std::string{indicatorName(environment)};
        for (std::size_t i = 0; i < table.otherParameters.size(); ++i) {
            const std::string& parameter = table.otherParameters[i];
            text += (i == 0 ? " (" : ", ") +
                    (parameter.empty() ? std::string{"blank"} : shownEntry(parameter));
        }
        text += table.otherParameters.empty() ? "" : ")";
    }
    if (site.noResultRows > 0) {
        text += std::string{site.otherParameterRows > 0 ? ";" : ""} + " " +
                rows(site.noResultRows) + " without a result (a visit without a sample)";
    }
    messages.show(text + ". The grade is made from the other rows.",
                  std::string{kRowsLeftOutCaption});
}

void recoverFromOutOfMemory(MacAssessment& mac, bool setAside,
                            std::optional<std::string>& nameBefore, const std::string& fileName,
                            Messages& messages) noexcept {
    if (setAside) {
        mac.restorePreviousSamples();
    }
    if (nameBefore) {
        mac.siteName = std::move(*nameBefore);
    }
    try {
        messages.show("Not enough memory to import MAC data file " + fileName, "Error");
    } catch (...) {
        // not even the message: the data set is back all the same
    }
}

namespace {

// `samples(into)` makes the site's samples in `into`.
template <typename Samples>
MacImportResult importSamples(MacAssessment& mac, const TableSite& site,
                              const std::string& fileName, Messages& messages,
                              const Samples& makeSamples) {
    // As in the data-file import: once the set is set aside, a bad_alloc finds it set aside
    // or back, and the name before it comes back with it.
    if (site.error) {  // a bad row of the site: it is not imported, and nothing changes
        messages.show(site.error->text, site.error->caption);
        return {};
    }
    std::optional<std::string> nameBefore;
    bool setAside = false;
    try {
        nameBefore = mac.siteName;
        std::vector<MacSample> samples;
        makeSamples(samples);
        std::swap(mac.previousSamples, mac.samples);
        setAside = true;
        mac.samples = std::move(samples);
        mac.resetAnnualRows();
        mac.siteName = site.name;
        if (!gradeSamples(mac, messages)) {
            mac.siteName = std::move(*nameBefore);  // the previous data set is back
            return {1, false};
        }
        return {1, true};
    } catch (const std::bad_alloc&) {
        recoverFromOutOfMemory(mac, setAside, nameBefore, fileName, messages);
        return {};
    }
}

}  // namespace

MacImportResult importTableSite(MacAssessment& mac, const TableSite& site,
                                const std::string& fileName, Messages& messages) {
    return importSamples(mac, site, fileName, messages, [&site](std::vector<MacSample>& into) {
        into.assign(site.samples.begin(), site.samples.end());
    });
}

MacImportResult importTableSite(MacAssessment& mac, const CompactTable& table, std::size_t site,
                                const std::string& fileName, Messages& messages) {
    return importSamples(
        mac, table.table.sites.at(site), fileName, messages, [&](std::vector<MacSample>& into) {
            // The set before the one this import sets aside goes either way: where its storage
            // fits these samples (and is not many times too large) they are made there, so
            // that sites graded one after another in one assessment ask for no memory. A
            // resize within the storage cannot fail; one that must ask for more leaves that
            // set as it was.
            const std::size_t count = table.counts[site];
            constexpr std::size_t kSlack = 1024;
            std::vector<MacSample>& before = mac.previousSamples;
            if (count <= before.capacity() && before.capacity() <= 2 * count + kSlack) {
                into.swap(before);
            }
            into.resize(count);
            table.expandSite(site, into.data());
        });
}

}  // namespace kelpwise
