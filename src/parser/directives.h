// The directives: their actions in both passes, called by the grammar when the
// statement has been parsed.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// DATA: emits the items of statement_args (numbers, and strings one word a character).
void DataDirective(Assembly& a);
// DATA error: message 9, nothing emitted.
void DataError(Assembly& a);
// END: end_seen; in pass 2 the object writer writes what is pending and the end.
void EndDirective(Assembly& a);
// EQU (constant) and SET: the line's label gets the value.
void AssignDirective(Assembly& a, int32_t value, bool constant);
// EQU error and SET error: message 10 without a label, then 9.
void AssignError(Assembly& a);
// LIST: applies the options of statement_args.
void ListDirective(Assembly& a);
// ORG: checked, then the new location counter; in pass 2 a new origin for the object
// writer and the org memory units.
void OrgDirective(Assembly& a, int32_t value);
void OrgError(Assembly& a);
void PageDirective(Assembly& a);
// RES: moves the location counter.
void ResDirective(Assembly& a, int32_t value);
// SPAC: empty listing lines.
void SpacDirective(Assembly& a, int32_t value);
// TITLE and SUBTITL with the string in token_text.
void TitleDirective(Assembly& a, bool subtitle);
// ZERO: value NOP words.
void ZeroDirective(Assembly& a, int32_t value);

}  // namespace vorax
