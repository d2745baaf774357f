// The macro processor: definitions (parameters, LOCAL names, body lines), expansions
// nested up to 99 levels, the substitution of parameters and the generated local names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diag/messages.h"
#include "support/count.h"

namespace vorax {

class Assembly;
class ArgList;
struct SymbolRecord;

inline constexpr size_t MAX_EXPANSION_DEPTH = 99;
// The body lines that one pass may expand. Far more than any program that fits a
// model's memory needs; a macro that calls itself twice would otherwise double its
// work at each of the 99 levels and never end.
inline constexpr uint32_t kExpansionLineBudget = 10'000'000;

struct ParamDef {
  std::string name;
  std::string text;     // the bound argument text; empty while unbound
  uint16_t bound = 0;   // 1 while an active expansion has bound it to a text
};

struct LocalDef {
  std::string name;
  std::string generated;  // the name of the latest expansion ("??%08X"); empty before
};

// One definition. Owned by the macro processor; the symbol points at its latest one.
struct MacroRecord {
  std::vector<ParamDef> parameters;  // the parameter declared last comes first
  std::vector<LocalDef> locals;      // the LOCAL name declared last comes first
  std::vector<std::string> body;     // the body lines in source order, line ends included
  Count line_count = 0;              // source_line_count at the MACRO line
  // Where a parameter's name may stand in the body: its words (a letter, then letters,
  // digits, '$' and '_'), found once when the line is stored. Line i's words are
  // words[first_word[i]] up to words[first_word[i + 1]].
  struct Word {
    uint32_t start;
    uint32_t length;
    int32_t parameter;  // the first of parameters with the word as its name, or -1
  };
  std::vector<Word> words;
  std::vector<uint32_t> first_word;
  // The number of parameters when the words' parameters were found, the same for every
  // line (else words_parameters_valid is false).
  size_t words_parameter_count = 0;
  bool words_parameters_valid = true;
  // Stores a body line and its words.
  void AddBodyLine(std::string_view text);
  // Whether line i's words are stored (every line that AddBodyLine added).
  bool HasWords(size_t i) const { return i + 1 < first_word.size(); }
  // Whether the words' parameter indexes hold for the parameters as they are now.
  bool WordParametersHold() const { return words_parameters_valid && words_parameter_count == parameters.size(); }
};

// A macro's value is the line count at the MACRO line of its current definition. The
// symbol's value is 16 bits wide, so it holds the low 16 bits of that count and the
// definition's record holds the whole count. Gives the whole count while the symbol's
// value still holds it; nothing for a symbol that names no macro, or whose value
// something else has set since (an EQU or SET on its definition line, the label of an
// ORG, LIST P= for __PROCESSOR__): that value is then the symbol's value as for any
// symbol.
std::optional<Count> MacroLineCount(const SymbolRecord& symbol);

// One active expansion: its macro, the definition it expands and the index of the body
// line it reads (SIZE_MAX before the first).
struct ExpansionPlace {
  const SymbolRecord* macro;
  const MacroRecord* record;
  size_t body_line;
};

class MacroProcessor {
 public:
  explicit MacroProcessor(Assembly& a);

  // Each pass starts with no active expansion, no current macro and local_counter 0;
  // the second pass starts every macro at its first definition again.
  void BeginPass();

  // Makes macro the current macro: the one that a call expands and that a definition
  // fills. The scanner selects every macro whose name it reads.
  void SelectMacro(SymbolRecord* macro) { current_macro_ = macro; }
  SymbolRecord* current_macro() const { return current_macro_; }

  // --- Definitions (the records are made in the first pass) ---

  // The MACRO statement of symbol with its parameter names. Pass 1 stores the
  // definition and captures the body; pass 2 lists the MACRO line and the body up to
  // ENDM. Either way the scanner has read past the parser's lookahead.
  void DefineMacro(SymbolRecord* symbol, ArgList& parameters);
  // Makes an empty record the symbol's macro_record.
  void CreateMacro(SymbolRecord* symbol);
  // Adds a parameter per ARG_TEXT name to the current macro's record; 1, or 0 when nothing
  // was added.
  int SetMacroArgDef(ArgList& names);
  // Adds a LOCAL name per ARG_TEXT name to the current macro's record; 1 or 0 likewise.
  int SetMacroLocalDef(ArgList& names);
  // Appends a body line to the current macro's record.
  void MacroBody(std::string_view text);
  // Reads the body lines up to ENDM with the scanner and stores them (pass 1).
  void CaptureMacroBody();

  // --- Expansion ---

  // Begins an expansion of the current macro with the call's arguments (last argument
  // first). An expansion that the first pass could not make (a call before the
  // definition) leaves source_line_count as it found it, once it has ended. A call
  // beyond the depth limit expands to nothing; the first such call inside an outermost
  // call prints a line, the others of that call print none.
  void MacroInstantiation(ArgList& args, bool uncounted = false);
  // The next piece (at most size - 1 characters) of the innermost expansion's next
  // substituted line; at the end of a body the expansion ends and the enclosing one,
  // or else the current file, goes on. The line after expansion_line_budget lines of
  // the pass stops the run (exit code 1).
  int ReadExpansionLine(char* dst, int size);
  // Ends the innermost expansion. exitm: the line that ended it (EXITM) is still to be
  // listed.
  void EndExpansion(bool exitm = false);
  // The names of the macros of the active expansions, innermost first.
  std::vector<std::string> ExpansionNames() const;
  // The active expansions, innermost first: each one's macro, definition and the body
  // line it is reading (kNoLine before its first).
  std::vector<ExpansionPlace> ExpansionPlaces() const;
  // The stack operations: false / 0 when the stack is full / empty.
  bool PushExpansion();
  int PopExpansion();

  // False when name is no parameter or LOCAL name of any macro defined in the run, so
  // that FindParameter and FindLocal would find nothing: a filter over every such name,
  // to which names are only ever added.
  bool MayBeBoundName(std::string_view name) const {
    size_t bit = BoundNameBit(name);
    return (bound_name_filter_[bit / 64] >> (bit % 64)) & 1u;
  }
  // Whether name is a parameter of an active expansion (exact case): its text, with
  // *bound false for a parameter that no argument bound.
  const std::string* FindParameter(std::string_view name, bool* bound) const;
  // The generated name of a LOCAL name of an active expansion, or nullptr.
  const std::string* FindLocal(std::string_view name) const;
  // The line with every parameter name replaced by its text (kept until the next call).
  const std::string& SubstituteParameters(std::string_view line);
  // SubstituteParameters of record's body line i, from the words stored with it.
  const std::string& SubstituteBodyLine(const MacroRecord& record, size_t i);

  uint16_t macro_depth = 0;
  uint32_t local_counter = 0;
  // A setting of the run, not reset per pass (tests lower it).
  uint32_t expansion_line_budget = kExpansionLineBudget;

 private:
  // The record of the macro being defined; without one (no current macro: "<caller>.1",
  // no record: "<caller>.2") a "Null Pointer assignment" line is printed and nullptr given.
  MacroRecord* RecordBeingDefined(const char* caller);
  static constexpr size_t kNoLine = static_cast<size_t>(-1);

  struct Binding {
    std::string text;
    uint16_t bound;
  };
  struct ExpansionLevel {
    size_t enclosing_line = kNoLine;  // current_body_line of the level below at the call
    SymbolRecord* macro = nullptr;    // the macro of this level
    MacroRecord* record = nullptr;    // its definition at the call
    Count restore_count = -1;         // source_line_count to return to at the end, or -1
    // The record's bindings as an enclosing expansion of the same macro left them.
    std::vector<Binding> saved_parameters;
    std::vector<std::string> saved_generated;
    bool saved = false;
  };
  // A message that the first pass met in a body: body line (0 is the line after the
  // MACRO line) and token within that line (1 is its first) after which it came.
  struct BodyMessage {
    uint32_t line;
    uint32_t token;
    Msg id;
  };
  struct Definition {
    SymbolRecord* symbol;
    MacroRecord* record;
    // Where the MACRO statement stood: the file and its line (the call's line inside an
    // expansion), alike in both passes.
    std::string file;
    Count file_line;
    // Messages 7, 16 and 29 of the capture, which the second pass reports again where
    // it lists their lines: the first pass shows only Critical messages.
    std::vector<BodyMessage> messages;
  };

  // The LOCAL statement inside a captured body; false when the input ended in it.
  bool CaptureLocalNames(SymbolRecord* defining);
  // Pass 2: the symbol takes the definition that pass 1 made at this MACRO line; the
  // definition, or nullptr when pass 1 made none more for it.
  const Definition* ReplayDefinition(SymbolRecord* symbol);
  // The symbol's record and value become those of the definition.
  static void Adopt(const Definition& d);
  // Pass 2: lists the body lines up to ENDM, reporting the messages that the capture
  // met on them.
  void PassOverBody(const std::vector<BodyMessage>& messages);
  // The next token of the body being captured or passed over, counted in its line.
  int16_t NextBodyToken();
  void EndBodyLine() {
    ++body_line_;
    body_token_ = 0;
  }
  // Reports a message met while capturing a body and keeps it for the second pass.
  void ReportBodyMessage(Msg id);
  int DeliverPiece(char* dst, int size);

  // The filter bit of a name: from its length and its first and last characters.
  static size_t BoundNameBit(std::string_view name) {
    if (name.empty()) return 0;
    size_t first = static_cast<unsigned char>(name.front());
    size_t last = static_cast<unsigned char>(name.back());
    return (name.size() * 131 + first * 31 + last) % kBoundNameBits;
  }
  void AddBoundName(std::string_view name) {
    size_t bit = BoundNameBit(name);
    bound_name_filter_[bit / 64] |= uint64_t{1} << (bit % 64);
  }

  Assembly& a_;

  // Whole run: the MayBeBoundName filter.
  static constexpr size_t kBoundNameBits = 1024;
  std::array<uint64_t, kBoundNameBits / 64> bound_name_filter_{};
  // Whole run: every record ever made, and the definitions in the order of pass 1.
  std::vector<std::unique_ptr<MacroRecord>> records_;
  std::vector<Definition> definitions_;
  std::unordered_map<SymbolRecord*, size_t> replayed_;  // pass 2: definitions met per macro

  // Per pass: the current macro and the expansion stack, innermost last.
  SymbolRecord* current_macro_ = nullptr;
  std::vector<ExpansionLevel> levels_;
  size_t current_body_line_ = kNoLine;
  std::string substituted_;   // the latest substituted line
  // SubstituteBodyLine's scratch: the words of the line that are replaced, and by what.
  struct Replacement {
    const MacroRecord::Word* word;
    const std::string* text;
  };
  std::vector<Replacement> replacements_;
  size_t delivered_ = 0;      // how much of it the scanner has read
  uint32_t expanded_lines_ = 0;          // body lines handed out this pass
  bool depth_limit_reported_ = false;    // in the current outermost call
  // The position in the body being captured or passed over.
  uint32_t body_line_ = 0;
  uint32_t body_token_ = 0;
};

}  // namespace vorax
