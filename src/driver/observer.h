// The run observer: an optional listener that a caller of RunAssembler gives the run
// (Assembly::observer, null by default) to learn what the run found without reading its
// output files. The language server (src/lsp) is its one user. Each call comes at the
// moment the run meets the thing, so the observer can ask the context where the run
// stands: a.sources.Position() (the file and line being read; inside a macro expansion
// the call's line), a.macros.macro_depth and ExpansionPlaces(), a.state.pass_number.
// A classic run has no observer and behaves exactly as without these calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diag/messages.h"

namespace vorax {

class Assembly;
struct MacroRecord;
struct SymbolRecord;

// What a definition made a name: the label of a line, EQU, SET, a macro.
enum class DefinitionKind : uint8_t { kLabel, kEqu, kSet, kMacro };

class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // The context exists, before the command line is read: the place to set the source
  // overlay (SourceTexts::SetOverlay) and OutputFiles::write_nothing.
  virtual void OnRunStart(Assembly&) {}
  // A message that the run shows (after the filters of pass, level and /W-n); text is
  // the message's text as the console shows it.
  virtual void OnMessage(Assembly&, Msg, Severity, const std::string& /*text*/) {}
  // A name defined on the line being read (both passes): a line's label, then what
  // an EQU, SET or MACRO statement of the same line made of it.
  virtual void OnSymbolDefined(Assembly&, const SymbolRecord&, DefinitionKind) {}
  // A body line stored for a macro (pass 1): record->body[index], read from the line
  // being read.
  virtual void OnMacroBodyLine(Assembly&, const MacroRecord&, size_t /*index*/) {}
  // A name read as a symbol in pass 2 (one of the cross-reference's entries).
  virtual void OnSymbolReference(Assembly&, const SymbolRecord&) {}
  // A program word emitted in pass 2 at address.
  virtual void OnWord(Assembly&, uint16_t /*address*/, uint16_t /*word*/) {}
  // A line of a macro expansion, parameters substituted, as the scanner gets it.
  virtual void OnExpansionLine(Assembly&, std::string_view /*line*/) {}
  // The run has ended with exit_code, normally or by a stop (stopped); the context
  // still holds the symbols and the place where the run stood.
  virtual void OnRunEnd(Assembly&, int /*exit_code*/, bool /*stopped*/) {}
};

}  // namespace vorax
