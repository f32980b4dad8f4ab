// Writes the complete data set of the game from the sources in assets/ and our own drawing code.
#pragma once
#include "ToolFiles.h"

#include <map>
#include <string>

namespace blxdata {

// Every file of the data set by name, in memory.
std::map<std::string, blxkit::Bytes> MakeDataSet(const std::string& assetsDir);

// Makes the data set and writes it into `outDir` (created when missing), each file atomically.
void WriteDataSet(const std::string& assetsDir, const std::string& outDir);

} // namespace blxdata
