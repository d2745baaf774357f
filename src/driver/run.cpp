// The driver: the run's phases in order. Start-up (banner, defaults, command line,
// the source), two passes over the same source, and the output phase (messages still
// queued, the cross-reference and the symbol file), then the summary and the exit code.
//
// The first pass defines symbols and moves the location counter; only the second pass
// opens the output files, fills the memory image and writes the listing, the object
// records and the error file. The outputs are written to temporary files and take
// their names only when the run has come to its summary. A stop of the run (a resource
// or the command line that fails) throws RunStop, which ends here with its fixed exit
// code; the temporary files are removed then, so the files bearing the outputs' names
// stay as they were (outfiles.h tells what an output that cannot be opened leaves).
//
// The long options change how a run reports and ends: the exit status (--status), which
// object files are put in place, whether the banner and the summary show
// (--quiet), and how the console shows messages (--diagnostics, in diag/messages.cpp).

#include <algorithm>
#include <chrono>
#include <ostream>

#include "disasm/disasm.h"
#include "driver/assembly.h"
#include "driver/cmdline.h"
#include "driver/heldstream.h"
#include "driver/observer.h"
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

std::string Banner() {
  return Format("%s V%0.2f%s \n%s\n", kBannerTitle, kVersion, " Released", kNotice);
}

// The classic result: 30 plus the Warning, Fatal and Critical messages counted.
Count ClassicResult(const Assembly& a) {
  return a.diag.count(kWarning) + a.diag.count(kFatal) + a.diag.count(kCritical) + 30;
}

// The run failed by the rules of --status=posix: it met a Fatal or Critical message,
// shown or hidden (a hidden error still makes wrong code, such as CALL 0 for an
// undefined label), or, with --warnings-as-errors, a Warning that was shown. A Warning
// that /W or /W-n hid was hidden by the user's choice, as with -Werror and -Wno-... of
// the C compilers, and does not fail the run.
bool RunFailed(const Assembly& a) {
  const Diagnostics& d = a.diag;
  if (d.count(kFatal) + d.count(kCritical) + d.hidden(kFatal) + d.hidden(kCritical) != 0) {
    return true;
  }
  return a.state.reporting.warnings_as_errors && d.count(kWarning) != 0;
}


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
  return ClassicResult(a);
}

namespace {

// console is the buffer of a.err, holding what is written until the banner's fate is
// known.
int Run(Assembly& a, const std::vector<std::string>& args, HoldingBuffer& console) {
  Clock::time_point start = Clock::now();
  const std::string banner = Banner();
  a.err << banner;

  a.state.SetDefaults();
  a.symbols.InitSymbolTable();

  // The command line runs as pass 1 would, so /D stores its symbols the pass-1 way.
  a.state.pass_number = 0;
  std::string argument = ParseCommandLine(a, args);
  a.state.pass_number = -1;
  const Reporting& reporting = a.state.reporting;
  // A disassembly prints no banner: its standard output is the source.
  if (a.state.disassembly.requested) {
    console.Release(banner.size());
    return RunDisassembler(a.state, a.out, a.err);
  }
  // --quiet holds the console's text to the end, where a clean run drops its banner.
  if (!reporting.quiet) console.Release();

  std::optional<InputName> input = SplitInputName(argument);
  if (!input) {
    a.err << "Can't parse input file name\n";
    throw RunStop{3};
  }
  a.files.input = *input;
  // Read whole now; both passes read these bytes. A directory or a device is refused.
  std::string path = BuildFileName(input->dir, input->base, input->ext, "asm");
  if (!a.source_file.Open(a.source_texts, path)) {
    a.err << "Can't open input file\n";
    throw RunStop{2};
  }
  a.sources.SetMainFilePath(path);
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
  // Every output written out and closed, or the run stops here and puts none in place.
  a.files.CloseAll();

  Count result = ClassicResult(a);
  bool failed = reporting.posix_status && RunFailed(a);
  bool clean = result == 30 && !failed;
  if (reporting.quiet && clean) {
    console.Release(banner.size());
  } else {
    console.Release();
    PrintSummary(a, std::chrono::duration<double>(end - start).count());
    Count hidden = a.diag.hidden(kFatal) + a.diag.hidden(kCritical);
    if (reporting.posix_status && hidden != 0) {
      a.err << Format("%lld hidden %s the run\n", hidden, hidden < 2 ? "error fails" : "errors fail");
    }
  }
  // The outputs take their names now, all together; the error file only when it holds
  // a Warning, Fatal or Critical message (an error file of an earlier run is removed).
  // A run that fails by the rules of --status=posix puts no object file in place, and
  // removes one of an earlier run, so that make never takes it for up to date; the
  // listing and the error file stay, they explain the failure.
  a.files.PublishAll(result > 30, !failed);
  // The dependency file follows the object file: written when it is put in place.
  if (a.state.places.depfile && !failed) a.files.WriteDepFile(*a.state.places.depfile);
  if (reporting.posix_status) return failed ? 1 : 0;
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
  symbols.BeginPass();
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

int RunAssembler(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 RunObserver* observer) {
  HoldingBuffer console(err);
  console.Hold();
  std::ostream console_stream(&console);
  Assembly a(out, console_stream);
  a.observer = observer;
  if (observer) observer->OnRunStart(a);
  try {
    int code = Run(a, args, console);
    if (observer) observer->OnRunEnd(a, code, false);
    return code;
  } catch (const RunStop& stop) {
    // --help and --version show nothing but their text; nor does a disassembly stopped
    // by the command line show the banner.
    const bool no_banner = a.state.reporting.information_only || a.state.disassembly.requested;
    console.Release(no_banner ? Banner().size() : 0);
    a.out.flush();
    a.err.flush();
    if (observer) observer->OnRunEnd(a, stop.exit_code, true);
    return stop.exit_code;
  }
}

}  // namespace vorax
