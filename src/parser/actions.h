// The parser's state and the actions its grammar calls for lines and LIST options:
// label definition, the end of a line, the options of a LIST statement.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "diag/messages.h"
#include "macro/arglist.h"

namespace vorax {

class Assembly;
struct SymbolRecord;

// The parser's state. Written by the parser's units (the grammar's actions,
// the directives, conditional assembly, expressions) and otherwise only through the
// operations below.
struct ParserState {
  // The parser's part of a pass start: no label or operand symbols, no bit-number
  // symbols, no open conditional block, END not seen. statement_args and
  // forward_reference are left to the next line's end, which clears them.
  void BeginPass();
  // Empties operand_refs and forgets the line's label.
  void ResetLineState() {
    operand_ref_count = 0;
    line_label = nullptr;
  }
  // Records a symbol named in the current operand (at most three are kept).
  void AddOperandRef(SymbolRecord* symbol) {
    if (operand_ref_count < operand_refs.size()) operand_refs[operand_ref_count++] = symbol;
  }
  // ORs flag into every recorded symbol and empties the list.
  void MarkOperandRefs(uint16_t flag);
  // Keeps the symbols of the operand just checked as the bit-number symbols: the
  // operand rule empties operand_refs, and the bit statement gives these their
  // bit_file.
  void KeepBitRefs();
  void ForgetBitRefs() { bit_ref_count = 0; }

  // The current line.
  SymbolRecord* line_label = nullptr;
  bool forward_reference = false;
  std::array<SymbolRecord*, 3> operand_refs{};
  uint8_t operand_ref_count = 0;
  ArgList statement_args;  // DATA items, LIST options, MACRO parameters, call arguments
  std::string option_name;   // the LIST option being parsed
  // The current bit statement: its bit-number operand's symbols (KeepBitRefs).
  std::array<SymbolRecord*, 3> bit_refs{};
  uint8_t bit_ref_count = 0;

  // The pass.
  int16_t cond_level = 0;
  bool skipping = false;
  bool end_seen = false;
  uint16_t error_count = 0;  // syntax errors the engine detected in this pass
  bool stack_overflow = false;  // the engine's stack overflowed; ParseSource stops the run
};

// Parses the whole source once (one pass): 0 at the end of input between lines, 1
// when parsing stopped early (after the END line or at an unrecoverable syntax error).
// Nesting deeper than the parser's stack of 200 entries stops the run (RunStop, exit
// code 1) with "pcyacc internal stack overflow".
int ParseSource(Assembly& a);

// Whether the parser's fast path for the common line shapes agrees with the grammar's
// tables (when it does not, every line is parsed by the table loop alone).
bool LineShapesUsable();

// The label of the current line: DefineLabel with the location counter; the record
// becomes line_label and operand_refs is emptied.
void DefineLineLabel(Assembly& a, std::string_view name);

// The end of every line: lists it and clears the per-line state. Returns true when
// END has been seen, so that the parse stops after this line.
bool EndOfLine(Assembly& a);

// LIST: the scanner reads option words and no symbols from here to the end of the
// statement; EndListOptions switches back and applies the options.
void BeginListOptions(Assembly& a);
void EndListOptions(Assembly& a);
// The option in option_name without a value, with a number, or with token_text.
void AddListOption(Assembly& a);
void AddListOptionNumber(Assembly& a, int32_t value);
void AddListOptionText(Assembly& a);
// One part of a file name given as an option value: message when token_text is longer
// than limit characters.
void CheckFileNamePart(Assembly& a, size_t limit, Msg message);

}  // namespace vorax
