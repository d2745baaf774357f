// Per-line parser state shared with other subsystems, and the helpers that the
// grammar's actions call: label definition, per-line reset.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "macro/arglist.h"

namespace vorax {

class Assembly;
struct SymbolRecord;

struct ParserState {
  SymbolRecord* line_label = nullptr;
  bool forward_reference = false;
  std::array<SymbolRecord*, 3> operand_refs{};
  uint8_t operand_ref_count = 0;
  ArgList statement_args;  // DATA items, LIST options, MACRO parameters, call arguments
  int16_t cond_level = 0;
  bool skipping = false;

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
};


// Parses the whole source once (one pass): 0 at the end of input between lines, 1
// when parsing stopped early.
int ParseSource(Assembly& a);

// The label of the current line: DefineLabel with the location counter; the record
// becomes line_label and operand_refs is emptied.
void DefineLineLabel(Assembly& a, std::string_view name);

}  // namespace vorax
