// The driver: the run's phases in order. Start-up (banner, defaults, command line,
// the source), two passes over the same source, and the output phase (messages still
// queued, the cross-reference and the symbol file), then the summary and the exit code.
//
// The first pass defines symbols and moves the location counter; only the second pass
// opens the output files, fills the memory image and writes the listing, the object
// records and the error file. A stop of the run (a resource or the command line that
// fails) throws RunStop, which ends here with its fixed exit code.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

#include "driver/assembly.h"
#include "driver/cmdline.h"
#include "support/ascii.h"
#include "support/format.h"
#include "support/runstop.h"
#include "symbols/symfiles.h"

namespace vorax {
namespace {

constexpr float kVersion = 4.14f;
constexpr const char* kBannerTitle = "tzk1X/tzkXX Cross-Assembler";
constexpr const char* kNotice = "Copyright (c) VORAX developers";

using Clock = std::chrono::steady_clock;

}  // namespace

Count PrintSummary(Assembly& a, double seconds) {
  std::ostream& err = a.err;
  err << Format("%lld lines compiled in ", a.listing.source_line_count);
  err << Format("%.2f seconds\n", seconds);
  Count errors = a.diag.count(kFatal) + a.diag.count(kCritical);
  if (errors != 0) {
    err << Format("%lld %s found by the parser\n", errors, errors < 2 ? "error" : "errors");
  } else {
    err << "No errors were found by the assembler\n";
  }
  static constexpr const char* kLines[] = {"   %lld Comment%s\n", "   %lld Warning%s\n",
                                           "   %lld Fatal%s\n", "   %lld Critical%s\n"};
  for (Severity s : {kComment, kWarning, kFatal, kCritical}) {
    Count c = a.diag.count(s);
    if (c != 0) err << Format(kLines[s], c, c >= 2 ? "s" : "");
  }
  return a.diag.count(kWarning) + a.diag.count(kFatal) + a.diag.count(kCritical) + 30;
}

namespace {

int Run(Assembly& a, const std::vector<std::string>& args) {
  Clock::time_point start = Clock::now();
  a.err << Format("%s V%0.2f%s \n%s\n", kBannerTitle, kVersion, " Released", kNotice);

  a.state.SetDefaults();
  a.symbols.InitSymbolTable();

  // The command line runs as pass 1 would, so /D stores its symbols the pass-1 way.
  a.state.pass_number = 0;
  std::string argument = ParseCommandLine(a, args);
  a.state.pass_number = -1;

  std::optional<InputName> input = SplitInputName(argument);
  if (!input) {
    a.err << "Can't parse input file name\n";
    throw RunStop{3};
  }
  a.files.input = *input;
  // Read whole now; both passes read these bytes. A directory or a device is refused.
  if (!a.source_file.Open(a.source_texts, BuildFileName(input->dir, input->base, input->ext, "asm"))) {
    a.err << "Can't open input file\n";
    throw RunStop{2};
  }
  std::string display = input->base;
  UppercaseAscii(display);
  display += '.';
  display += input->ext ? *input->ext : std::string("ASM");
  a.sources.SetMainFileName(display);

  // Pass 1: symbols and the location counter. The predefined symbols come after the
  // set-up so that /D definitions of the same names keep their values.
  a.BeginPass();
  DefinePredefinedSymbols(a);
  a.memory.OrgUnitsInit();
  ParseSource(a);
  if (!a.parse.end_seen) a.err << "Missing END statement\n";

  // Pass 2: the same source again, now with the output files open.
  a.BeginPass();
  ParseSource(a);
  // A source without END still gets a complete object file.
  if (!a.parse.end_seen) a.object->End();

  // Output phase.
  a.diag.FlushAllMessages();
  a.symbols.SortSymbols();
  WriteCrossReference(a, a.files.NameFor("ref"));
  WriteSymbolFile(a, a.files.NameFor("sym"));

  Clock::time_point end = Clock::now();
  a.memory.OrgUnitsFree();
  a.source_file.Close();
  a.files.CloseAll();

  Count result = PrintSummary(a, std::chrono::duration<double>(end - start).count());
  if (result <= 30) std::remove(a.files.NameFor("erl").c_str());
  // The caller sees only 8 bits of the status: a result above 255 must not read as
  // success, so it is capped.
  return result > 255 ? 255 : static_cast<int>(result);
}

}  // namespace

void Assembly::BeginPass() {
  ++state.pass_number;
  // Both passes start with the memory size the model in force gives, so that they
  // accept and refuse the same addresses.
  state.DeriveSettings();
  if (state.FirstPass()) state.KeepLineSettings();
  if (state.SecondPass()) {
    state.RestoreLineSettings();
    files.OpenOutputFiles();
    memory.Allocate(state.memory_size);
    SelectObjectWriter();
  }
  ResetPassState();
}

void Assembly::SelectObjectWriter() {
  std::unique_ptr<ObjectWriter> writer =
      MakeObjectWriter(state.output_format, files.object, files.object_low, memory);
  if (object) writer->TakeOver(*object);
  object = std::move(writer);
}

void Assembly::ResetPassState() {
  // Carried from one pass into the next, not reset here: the run settings in `state`
  // (the model and the formats as the LIST options P, F and S left them; BeginPass
  // gives back the line settings R, W, L and X), the symbols, the macro
  // definitions, the statement words that macros took over and the message counters.
  parse.BeginPass();
  macros.BeginPass();
  sources.BeginPass(source_file);
  scanner.BeginPass();
  encoder.BeginPass();
  listing.BeginPass();
}

Assembly::Assembly(std::ostream& out_stream, std::ostream& err_stream)
    : out(out_stream),
      err(err_stream),
      listing_stream(&out_stream),
      files(*this),
      diag(*this),
      symbols(*this),
      sources(*this),
      scanner(*this),
      encoder(*this),
      memory(state, diag, out),
      listing(*this),
      macros(*this) {}

int RunAssembler(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Assembly a(out, err);
  try {
    return Run(a, args);
  } catch (const RunStop& stop) {
    a.out.flush();
    a.err.flush();
    return stop.exit_code;
  }
}

}  // namespace vorax
