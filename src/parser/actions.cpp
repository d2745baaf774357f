// The work behind the grammar's line and statement actions (the grammar itself, in
// parse.y, only calls these).
//
// A line ends with EndOfLine: the listing writes it and the per-line state is cleared.
// A statement that fails to parse leaves no trace on later lines: options and items
// collected for it are dropped there, a LIST statement whose options did not parse
// does not leave the scanner reading option words for the rest of the source, and an
// undefined name in it does not count as a forward reference of the next statement (an
// IF there would report an unresolved forward reference of its own).

#include "parser/actions.h"

#include <cstring>

#include "driver/assembly.h"
#include "driver/observer.h"
#include "parser/directives.h"

namespace vorax {

void ParserState::BeginPass() {
  ResetLineState();
  ForgetBitRefs();
  cond_level = 0;
  skipping = false;
  end_seen = false;
}

void ParserState::KeepBitRefs() {
  bit_ref_count = operand_ref_count;
  for (uint8_t i = 0; i < operand_ref_count; ++i) bit_refs[i] = operand_refs[i];
}

void ParserState::MarkOperandRefs(uint16_t flag) {
  for (uint8_t i = 0; i < operand_ref_count; ++i) operand_refs[i]->flags |= flag;
  operand_ref_count = 0;
}

void DefineLineLabel(Assembly& a, std::string_view name) {
  a.parse.line_label = a.symbols.DefineLabel(name, a.encoder.location_counter);
  if (a.observer && a.parse.line_label) {
    a.observer->OnSymbolDefined(a, *a.parse.line_label, DefinitionKind::kLabel);
  }
  a.parse.operand_ref_count = 0;
}

bool EndOfLine(Assembly& a) {
  if (a.scanner.option_words_on()) a.scanner.EndOptionWords();
  a.parse.statement_args.FreeArgList();
  a.parse.forward_reference = false;
  a.listing.ListLine();
  a.parse.ResetLineState();
  return a.parse.end_seen;
}

void BeginListOptions(Assembly& a) { a.scanner.BeginOptionWords(); }

void EndListOptions(Assembly& a) {
  a.scanner.EndOptionWords();
  ListDirective(a);
}

void AddListOption(Assembly& a) { a.parse.statement_args.AddText(false, a.parse.option_name); }

void AddListOptionNumber(Assembly& a, int32_t value) {
  a.parse.statement_args.AddNamedNumber(false, a.parse.option_name, value);
}

void AddListOptionText(Assembly& a) {
  a.parse.statement_args.AddNamedText(false, a.parse.option_name);
}

void CheckFileNamePart(Assembly& a, size_t limit, Msg message) {
  if (std::strlen(a.scanner.token_text) > limit) a.diag.ReportMessage(message);
}

}  // namespace vorax
