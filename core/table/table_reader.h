#pragma once

#include <string>
#include <string_view>

#include "table/chunk_reader.h"
#include "table/sample_table.h"

namespace kelpwise {

class OpenedInput;

// A sample table read through the chunk reader (chunk_reader.h): its header found first, then
// its rows cut into chunks, each chunk's rows checked by one row function on a worker, and the
// chunks merged in file order into the sites, each site's samples kept compact until the end.
// The rules of the table and its outcome are those of readSampleTable (sample_table.h).
[[nodiscard]] TableReadResult readTable(const TableSource& source, const TableOptions& options = {},
                                        const ChunkPlan& plan = {});

// The same for a file, read chunk by chunk by the workers, up to the size it had when opened.
[[nodiscard]] TableReadResult readTableFile(const std::string& path, std::string_view siteName,
                                            const TableOptions& options = {},
                                            const ChunkPlan& plan = {});
[[nodiscard]] TableReadResult readTableFile(OpenedInput& input, std::string_view siteName,
                                            const TableOptions& options = {},
                                            const ChunkPlan& plan = {});

}  // namespace kelpwise
