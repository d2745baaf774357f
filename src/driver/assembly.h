// The run context: one object owns the whole state of a run, so that a run can be made
// in-process, and twice in one process.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "diag/messages.h"
#include "driver/outfiles.h"
#include "driver/runstate.h"
#include "input/scanner.h"
#include "input/srcfile.h"
#include "input/srcstack.h"
#include "isa/encoder.h"
#include "listing/list.h"
#include "macro/macros.h"
#include "object/memimage.h"
#include "object/writer.h"
#include "parser/actions.h"
#include "symbols/symtab.h"

namespace vorax {
class RunObserver;
}

namespace vorax {

class Assembly {
 public:
  // out and err stand for the standard output and the standard error stream.
  Assembly(std::ostream& out, std::ostream& err);
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  // Set-up of a pass: pass_number + 1 and the per-pass state afresh; the second pass
  // also opens the output files and allocates the memory image.
  void BeginPass();
  // The per-pass part of BeginPass alone: the BeginPass of the parser, the macro
  // processor, the source stack (which reads the source again from its start), the
  // scanner, the encoder and the listing.
  void ResetPassState();
  // Makes object the writer of output_format: at the set-up of the second pass, and
  // again when a LIST F= of the second pass changes the format, from the next word on.
  // The new writer carries on with the pending record of the one it replaces.
  void SelectObjectWriter();

  // True once the listing stream is the listing file (not a console stream).
  bool ListingIsFile() const { return listing_stream != &out && listing_stream != &err; }

  std::ostream& out;
  std::ostream& err;
  std::ostream* listing_stream;

  // Lives for the whole run.
  RunState state;
  OutputFiles files;
  Diagnostics diag;
  SymbolTable symbols;
  SourceTexts source_texts;  // every source file's bytes, read once
  SourceFile source_file;    // the main file, read again from its start by each pass

  // Per pass: each resets its per-pass part in its own BeginPass. Whole-run parts
  // within them: the macro definitions, the statement words that macros took over.
  // The memory image and the object writer are set up for the second pass only.
  SourceStack sources;
  Scanner scanner;
  ParserState parse;
  Encoder encoder;
  MemoryImage memory;
  std::unique_ptr<ObjectWriter> object;  // none before the second pass
  Listing listing;
  MacroProcessor macros;

  // The run's observer (driver/observer.h), or none: a classic run has none.
  RunObserver* observer = nullptr;
};

// Makes one whole run with the given arguments (without the program name) and returns
// its exit code. Everything it prints goes to out and err. An observer, when given, is
// told what the run meets (driver/observer.h).
int RunAssembler(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 RunObserver* observer = nullptr);

// Prints the line count, the time taken and the messages by severity; returns 30 plus
// the number of Warning, Fatal and Critical messages.
Count PrintSummary(Assembly& a, double seconds);

}  // namespace vorax
