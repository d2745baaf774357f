/*
 * Defines the line's label and flags the operand's recorded symbols. Both leave operand_refs
 * empty, so the next operand starts with no symbols.
 */
#include "parser/parsutil.h"

#include "driver/assembly.h"

namespace vorax {

void ParserState::MarkOperandRefs(uint16_t flag) {
  for (uint8_t i = 0; i < operand_ref_count; ++i) operand_refs[i]->flags |= flag;
  // Dropping the count keeps a later call from flagging the same symbols again.
  operand_ref_count = 0;
}

void DefineLineLabel(Assembly& a, std::string_view name) {
  a.parse.line_label = a.symbols.DefineLabel(name, a.encoder.location_counter);
  a.parse.operand_ref_count = 0;
}

}  // namespace vorax
