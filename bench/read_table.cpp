// Reads one sample table with every site's samples made MacSamples (`table`) or kept compact
// and made MacSamples a site at a time, as they are used (`compact`), or a data file's lines
// (`data`), and prints what it found, so that a reading can be timed as a whole process:
//   /usr/bin/time -f '%e s %M KiB' kelpwise_read_table table FILE [WORKERS [CHUNK_BYTES]]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "mac/data_file_chunks.h"
#include "mac/mac_environment.h"
#include "table/sample_table.h"
#include "table/table_reader.h"

int main(int argc, char** argv) {
    using namespace kelpwise;
    if (argc < 3 || (std::strcmp(argv[1], "table") != 0 && std::strcmp(argv[1], "compact") != 0 &&
                     std::strcmp(argv[1], "data") != 0)) {
        std::fprintf(
            stderr, "usage: kelpwise_read_table table|compact|data FILE [WORKERS [CHUNK_BYTES]]\n");
        return 2;
    }
    const unsigned workers =
        argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
    const std::size_t chunkBytes =
        argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 0;  // 0: the readers' own choice
    const std::string path = argv[2];
    if (std::strcmp(argv[1], "data") == 0) {
        // A data file: its two heading lines, then its data lines by either reader.
        std::optional<LineReader> reader = LineReader::open(path);
        std::string_view line;
        for (int heading = 0; reader && heading < 3; ++heading) {
            reader->readLine(line);
        }
        if (!reader) {
            return 1;
        }
        std::vector<MacSample> samples;
        const MacEnvironment& constants = macEnvironment(Environment::Freshwater);
        const DataLinesRead read =
            readDataChunks(*reader, line, constants, samples, {chunkBytes, workers});
        std::printf("%zu samples, latest season %d%s\n", samples.size(), read.latestSeason,
                    read.error ? ", error" : "");
        return 0;
    }
    if (std::strcmp(argv[1], "compact") == 0) {
        // Each site's samples made MacSamples only as it is used, as a grader would.
        const CompactTable table = readCompactTableFile(path, "Beach", {}, {chunkBytes, workers});
        std::vector<MacSample> site;
        double total = 0;
        std::size_t samples = 0;
        for (std::size_t i = 0; i < table.counts.size(); ++i) {
            site.resize(table.counts[i]);
            table.expandSite(i, site.data());
            for (const MacSample& sample : site) {
                total += sample.count;
            }
            samples += site.size();
        }
        std::printf("%zu sites, %zu samples, counts %.0f\n", table.table.sites.size(), samples,
                    total);
        return 0;
    }
    const TableReadResult result = readSampleTableFile(path, "Beach", {}, {chunkBytes, workers});
    std::size_t samples = 0;
    double total = 0;
    for (const TableSite& site : result.sites) {
        samples += site.samples.size();
        for (const MacSample& sample : site.samples) {
            total += sample.count;
        }
    }
    std::printf("%zu sites, %zu samples, counts %.0f%s%s\n", result.sites.size(), samples, total,
                result.error ? ", error: " : "", result.error ? result.error->text.c_str() : "");
    return 0;
}
