// What the fuzz targets share: one temporary folder per process, the source written
// there as a file, and a whole run of the assembler in-process with its console
// streams kept in memory.
//
// The harness writes only inside its folder: every file of a run is named after the
// input argument, which the harness gives as the absolute name of its source file, and
// it removes the run's outputs before the next input. Reading is left to the source:
// an INCLUDE opens any name it is given (relative names against the current
// directory), so sources that name the system's device and process folders are turned
// away, where a read could block or never end (/dev/stdin, /dev/zero).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorax::fuzz {

// The process's temporary folder: made at the first call, removed when the process ends.
const std::string& WorkFolder();

// The absolute name of the source file inside the work folder.
const std::string& SourcePath();

// True when the source names a file under /dev, /proc or /sys in any spelling that
// holds "dev/", "proc/" or "sys/" (relative ones too).
bool NamesSystemFolder(std::string_view source);

// Removes what the previous run left in the work folder, writes source as the source
// file and makes one whole run with args. Returns the run's exit code.
int RunOnSource(const std::vector<std::string>& args, std::string_view source);

}  // namespace vorax::fuzz
