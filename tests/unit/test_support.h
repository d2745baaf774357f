// Runs of the assembler made in-process, in a fresh folder, for the unit tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vorax {
class Assembly;
}

namespace vorax::test {

struct RunResult {
  int exit_code = 0;
  std::string out;  // standard output
  std::string err;  // standard error
  std::string dir;  // the folder of the run

  // The whole content of a file of the run, or "<missing>".
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
};

// Writes source as dir/prog.asm (and the extra files), then runs with options followed
// by dir/prog.
RunResult Assemble(const std::string& source, const std::vector<std::string>& options = {},
                   const std::map<std::string, std::string>& extra_files = {});

// Runs with exactly these arguments, in a fresh folder given as {dir} inside them.
RunResult RunArgs(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& files = {});

// Runs with these arguments, {dir} in them standing for r.dir, a folder that the caller
// has made and filled; the exit code and the streams go into r.
void RunIn(RunResult& r, const std::vector<std::string>& args);

// Makes source (written to a temporary file) the run's source and sets up pass `pass`
// (0 the first, 1 the second) as the driver does, without opening output files.
void StartPass(Assembly& a, const std::string& source, int pass);

// Makes a fresh folder under the system's temporary folder; every folder made so is
// removed when the test program ends.
std::string MakeTempDir();

// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace vorax::test
