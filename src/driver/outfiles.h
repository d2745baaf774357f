// File names of a run (all after the one input argument) and its output files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/outfile.h"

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

// What tells one output file from another: its extension, the text that stops the run
// when it cannot be opened, and the exit code of that stop, also the code of a failed
// write.
struct OutputKind {
  const char* ext;
  const char* open_failure;
  int exit_code;
};

// The output files of a run. Each is written to a temporary file beside its name; the
// temporaries are put in place together when the run has completed (PublishAll), and
// removed when it stops, so that a stopped run leaves the files it found as they were.
class OutputFiles {
 public:
  explicit OutputFiles(Assembly& a) : a_(a) {}

  // The name of the run's output file with the given extension: the source's folder
  // (or the --output-dir folder) and base name.
  std::string NameFor(const std::string& ext) const;
  // The name the source file is opened by.
  std::string SourceName() const;

  // The set-up of the second pass. An output of the run (any that the run will write,
  // the .ref and .sym files included) that is the source or a file that the first pass
  // included stops the run before any is opened. Then opens the listing, object, map
  // and error files and makes the listing the listing stream; a file that cannot be
  // opened stops the run with its text and exit code, the outputs opened before it
  // left as empty files where no file bears their names.
  void OpenOutputFiles();
  // The .ref and the .sym file, opened in the output phase. When one cannot be opened,
  // the other outputs, complete by then, are put in place before the run stops.
  void OpenReferenceFile(const std::string& name);
  void OpenSymbolFile(const std::string& name);
  // One record of the map file for the listing line just written.
  void WriteMapRecord();
  // Writes out and closes every open output: a failed write or close stops the run,
  // naming the file and the system's reason, with the output's exit code. So does an
  // output that is one of the files read (INCLUDE may have read more in the second
  // pass).
  void CloseAll();
  // Puts the closed outputs in place under their names. The error file is put in
  // place only when keep_error_file is set, the object files (.obj, or .obh and .obl)
  // only when keep_objects is set; otherwise a file of the name is removed, so that no
  // earlier run's file passes for this run's.
  void PublishAll(bool keep_error_file, bool keep_objects);
  // Writes the make dependency file name (--depfile), put in place at once: a rule that
  // makes the object file (or .obh and .obl) depend on the source and every file
  // included, as opened, then an empty rule for each included file (so that make goes
  // on when one is removed). A failure stops the run with exit code 9.
  void WriteDepFile(const std::string& name);

  // Set by a caller that wants the run's findings only (the language server): no
  // output file is opened, checked against the inputs or put in place, and what the
  // run writes to them is dropped.
  bool write_nothing = false;

  InputName input;
  OutputFile listing{10240};
  OutputFile object;      // the high-byte file for inhx8s
  OutputFile object_low;  // inhx8s only
  OutputFile map;
  OutputFile error_file;
  OutputFile ref;
  OutputFile sym;

 private:
  struct Output {
    OutputFile* file;
    OutputKind kind;
  };
  // The outputs that the run writes with the settings in force, in the order in which
  // they are opened.
  std::vector<Output> Planned();
  bool IsObject(const Output& o) const { return o.file == &object || o.file == &object_low; }
  // Stops the run when name is the source or another file read (by INCLUDE).
  void CheckNotAnInput(const std::string& name, const OutputKind& kind);
  // Opens file under name, or stops the run: late for the .ref and .sym files.
  void OpenOrStop(OutputFile& file, const OutputKind& kind, const std::string& name, bool late);

  Assembly& a_;
  std::vector<Output> opened_;  // in the order of opening
};

}  // namespace vorax
