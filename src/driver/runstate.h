// The run state: options and settings read everywhere, set by the driver, the command
// line and the LIST options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/tokens.h"

namespace vorax {

// Bits of RunState::options_given: a set bit makes the source's LIST option ignored.
enum : uint8_t {
  kRadixGiven = 0x01,
  kFormatGiven = 0x02,
  kProcessorGiven = 0x04,
};

// How the run reports and ends, chosen by the long options; the classic ways by default.
struct Reporting {
  bool posix_status = false;        // --status=posix: exit status 0 or 1, not 30 + n
  bool warnings_as_errors = false;  // with posix_status, a shown Warning fails the run too
  bool gnu_diagnostics = false;     // --diagnostics=gnu: console lines FILE:LINE: severity: ...
  bool quiet = false;               // --quiet: no banner and no summary when the run is clean
  bool information_only = false;    // --help or --version: that text on stdout and nothing else
};

// Where the run finds its include files and puts its outputs: the long options
// --include-dir, --output-dir and --depfile.
struct FilePlaces {
  std::vector<std::string> include_dirs;  // searched in this order (with the includer's folder first)
  std::optional<std::string> output_dir;  // the outputs' folder; the source's when absent
  std::optional<std::string> depfile;     // the make dependency file to write
};

// --disassemble and --output: the run reads an object file and writes a source instead
// of assembling (src/disasm/).
struct DisassemblyRequest {
  bool requested = false;
  std::string object_file;  // the value of --disassemble
  bool to_file = false;     // --output was given
  std::string output;       // its value: the file that takes the source
};

// Whole-run state: no pass start resets it. The initialisers are the run's defaults.
struct RunState {
  // Gives every field its default and derives the file flags and the memory size.
  void SetDefaults();
  // Recomputes the file flags from output_format and memory_size from the model
  // (the second pass's size column).
  void DeriveSettings();
  // The settings that decide how a line is read, counted and reported: the radix, the
  // error level and the listing switches L and X. Kept at the first pass's start and
  // given back at the second's, so that both passes read every line alike whatever
  // LIST options the first pass met.
  void KeepLineSettings();
  void RestoreLineSettings();

  bool FirstPass() const { return pass_number == 0; }
  bool SecondPass() const { return pass_number == 1; }

  int16_t pass_number = -1;  // -1 before the first pass, 0 in pass 1 and the command line, 1 in pass 2

  // The settings, from the command line and the source's LIST options. The second
  // pass starts with the model, the formats and the memory size that the first pass's
  // LIST options left, and with the line settings of the first pass's start.
  int16_t processor_model = tok::TZK10;
  int16_t output_format = tok::INHX8M;
  int16_t symbol_file_format = tok::STANDARD_SYMBOL_FILE;
  int16_t default_radix = tok::RADIX_HEX;
  bool case_insensitive = false;
  uint16_t error_level = 1;
  uint16_t tab_width = 0;
  uint16_t memory_size = 512;
  uint16_t file_register_limit = 0x7F;
  uint8_t options_given = 0;
  bool write_ref_file = false;
  bool write_map_file = false;
  bool write_sym_file = true;

  // The listing switches LIST L and X.
  bool listing_off = false;
  bool expand_listing = true;

  Reporting reporting;
  FilePlaces places;
  DisassemblyRequest disassembly;

 private:
  struct LineSettings {
    int16_t default_radix;
    uint16_t error_level;
    bool listing_off;
    bool expand_listing;
  };
  LineSettings pass_start_{};
};

}  // namespace vorax
