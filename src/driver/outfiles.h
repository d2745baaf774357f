// File names of a run (all after the one input argument) and the output files that
// the second pass opens.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorax {

class Assembly;

// The parts of the input argument.
struct InputName {
  std::optional<std::string> dir;   // none, or the text before the last separator
  std::string base;
  std::optional<std::string> ext;   // none when the file part has no dot
};

// Splits the argument at its last "/" (backslashes count as "/") and the last "." of
// its file part; nullopt for an empty argument.
std::optional<InputName> SplitInputName(const std::string& argument);

// The name of a file of the run: directory, base name and the extension (or the
// default when none is given). Names keep their full length.
std::string BuildFileName(const std::optional<std::string>& dir, const std::string& base,
                          const std::optional<std::string>& ext, const std::string& default_ext);

class OutputFiles {
 public:
  explicit OutputFiles(Assembly& a) : a_(a) {}

  // The name of the run's file with the given extension.
  std::string NameFor(const std::string& ext) const;

  // Opens the listing, object, map and error files and makes the listing the listing
  // stream; a file that cannot be opened stops the run with its exit code.
  void OpenOutputFiles();
  // One record of the map file for the listing line just written.
  void WriteMapRecord();
  // Closes the files that the driver closes at the end of the run.
  void CloseAll();

  InputName input;
  std::ofstream listing;
  std::ofstream object;      // the high-byte file for inhx8s
  std::ofstream object_low;  // inhx8s only
  std::ofstream map;
  std::ofstream error_file;
  // The object files that OpenOutputFiles opened (.obj, or .obh and .obl).
  std::vector<std::string> object_names;

 private:
  Assembly& a_;
};

}  // namespace vorax
