// Per-line parser state shared with other subsystems: the line's label, the symbols
// named in the current operand, the forward-reference flag and the conditional level.
#pragma once

#include <array>
#include <cstdint>

namespace vorax {

class Assembly;
struct SymbolRecord;

struct ParserState {
  SymbolRecord* line_label = nullptr;
  bool forward_reference = false;
  std::array<SymbolRecord*, 3> operand_refs{};
  uint8_t operand_ref_count = 0;
  int16_t cond_level = 0;
  bool skipping = false;

  // Empties operand_refs and forgets the line's label.
  void ResetLineState() {
    operand_ref_count = 0;
    line_label = nullptr;
  }
};

// Parses the whole source once (one pass): 0 at the end of input between lines, 1
// when parsing stopped early.
int ParseSource(Assembly& a);

}  // namespace vorax
