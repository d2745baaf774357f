// What the fuzz targets share: one temporary folder per process, the source written
// there as a file, and a whole run of the assembler in-process with its console
// streams kept in memory.
//
// The harness writes only inside its folder. Every run is made with that folder as the
// current directory (the directory the run began in is restored afterwards), the input
// argument is the absolute name of the harness's source file, so every output is named
// after it, and the outputs are removed before the next run. The files that the seeds
// INCLUDE by relative names are copied into the folder once, from the folder that the
// variable VORAX_FUZZ_FILES names (tests/fuzz/run.sh sets it), and INCLUDE "fuzz.asm"
// reads the source itself. Reading is left to the source: an INCLUDE opens any name it
// is given, so sources that name files under /dev, /proc or /sys are turned away,
// where a read could block (a FIFO, /proc/kmsg).
//
// A crash or a timeout inside a run leaves the process in the folder: give libFuzzer an
// absolute -artifact_prefix (run.sh does), or the input it keeps is written there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorax::fuzz {

// The absolute name of the source file inside the process's folder (made, and filled
// with the files to include, at the first call; removed when the process ends).
const std::string& SourcePath();

// True when the source holds "dev/", "proc/" or "sys/": it might name a file under
// /dev, /proc or /sys, in any spelling (relative ones too).
bool NamesSystemFolder(std::string_view source);

// Removes what the previous run left in the folder, writes source as the source file
// and makes one whole run with args in the folder. Returns the run's exit code.
int RunOnSource(const std::vector<std::string>& args, std::string_view source);

}  // namespace vorax::fuzz
