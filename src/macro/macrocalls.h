// The macro statements as the grammar meets them: MACRO with its parameters, a call of
// a macro with its arguments, and EXITM.
#pragma once

namespace vorax {

class Assembly;

// The macro-call line after the macro's name: reads the rest of the line with the
// scanner into statement_args (one text per argument, last argument first) and lists it.
void CollectMacroArgs(Assembly& a);
// A macro call (MACRO_NAME): collects the arguments, starts the expansion and ends the
// call statement with an end of line of its own. A MACRO right after the name makes the
// line a further definition of the macro instead.
void MacroCallStatement(Assembly& a);
// Before the parameter list of MACRO: keywords are not recognised, so parameters may
// be spelled like mnemonics.
void BeginMacroParameters(Assembly& a);
// MACRO with its parameters in statement_args. Returns true when the statement read
// tokens with the scanner itself, so that the parser's lookahead must be dropped.
bool MacroStatement(Assembly& a);
// EXITM: ends the innermost expansion; outside one, message 28.
void ExitmStatement(Assembly& a);

}  // namespace vorax
