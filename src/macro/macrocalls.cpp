// The macro statements. A call reads its arguments itself: the argument reader drives
// the scanner and takes each token's text from what the scanner appended to line_text
// for it, without the white space before it, so an argument is the concatenation of its
// tokens as written (or, for a macro parameter inside an expansion, as substituted).

#include "macro/macrocalls.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/assembly.h"

namespace vorax {
namespace {

// Capacity of one macro-call argument, its terminator not counted; longer arguments
// are cut.
constexpr size_t kMacroArgCapacity = 131;

bool IsBlank(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return c == ' ' || c == '\t' || c == '\f' || u >= 0x80;
}

// CollectMacroArgs from a token already read; before is the length of line_text
// before that token.
void CollectMacroArgsFrom(Assembly& a, int16_t token, size_t before) {
  ArgList& args = a.parse.statement_args;
  args.FreeArgList();
  // The argument being gathered: a fixed buffer, as most calls read a few short ones.
  char argument[kMacroArgCapacity];
  size_t length = 0;
  for (;; before = a.listing.line_text().size(), token = a.scanner.NextToken()) {
    if (token <= 0) {
      a.diag.ReportMessage(Msg::kUnexpectedEof);
      return;
    }
    if (token == tok::COMMA || token == tok::EOL) {
      if (length > 0) args.AddText(true, {argument, length});
      length = 0;
      if (token == tok::EOL) {
        a.listing.ListLine();
        return;
      }
      continue;
    }
    std::string_view text = a.listing.line_text().view().substr(before);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    size_t n = std::min(text.size(), kMacroArgCapacity - length);
    std::memcpy(argument + length, text.data(), n);
    length += n;
  }
}

// NAME MACRO parameters, where NAME is a macro already: a further definition of it. The
// scanner gave the name as a call; the parameter list is read here as the grammar
// reads that of a first definition (names separated by commas, up to the first token
// out of place), through the line's end.
void RedefineMacro(Assembly& a, SymbolRecord* macro) {
  BeginMacroParameters(a);
  ArgList& params = a.parse.statement_args;
  params.FreeArgList();
  int16_t wanted = tok::IDENT;  // then a comma, a name, ...; 0 once out of place
  for (;;) {
    int16_t token = a.scanner.NextToken();
    if (token == tok::EOL || token <= 0) break;
    if (token != wanted) {
      wanted = 0;
      continue;
    }
    if (token == tok::IDENT) params.AddText(false, a.scanner.token_view());
    wanted = token == tok::IDENT ? tok::COMMA : tok::IDENT;
  }
  a.scanner.SetStatementWords(true);
  a.parse.line_label = macro;
  a.macros.DefineMacro(macro, params);
}

}  // namespace

void CollectMacroArgs(Assembly& a) {
  size_t before = a.listing.line_text().size();
  CollectMacroArgsFrom(a, a.scanner.NextToken(), before);
}

void MacroCallStatement(Assembly& a) {
  SymbolRecord* macro = a.macros.current_macro();
  // The scanner has just compared the macro's line with this count: a call before the
  // definition is one that the first pass did not expand.
  bool uncounted = a.state.SecondPass() && macro &&
                   MacroLineCount(*macro).value_or(macro->value) > a.listing.source_line_count;
  size_t before = a.listing.line_text().size();
  int16_t first = a.scanner.NextToken();
  if (first == tok::MACRO) {
    RedefineMacro(a, macro);
    return;
  }
  CollectMacroArgsFrom(a, first, before);
  // A macro named among the arguments has become the current macro; the call expands
  // the macro it names.
  a.macros.SelectMacro(macro);
  a.macros.MacroInstantiation(a.parse.statement_args, uncounted);
  a.parse.statement_args.FreeArgList();
  // The call line has been listed; the end of line pushed back ends the call
  // statement and lists nothing more.
  a.scanner.PushBackChar('\n');
  a.listing.HideLines(!a.state.expand_listing);
  a.listing.MarkListed();
}

void BeginMacroParameters(Assembly& a) { a.scanner.SetStatementWords(false); }

bool MacroStatement(Assembly& a) {
  a.scanner.SetStatementWords(true);
  if (!a.parse.line_label) {
    a.diag.ReportMessage(Msg::kMissingLabel);
    return false;
  }
  // Pass 1 stores the definition, pass 2 passes over the body: either way the tokens
  // up to ENDM were read past the parser.
  a.macros.DefineMacro(a.parse.line_label, a.parse.statement_args);
  return true;
}

void ExitmStatement(Assembly& a) {
  if (a.macros.macro_depth > 0) {
    a.macros.EndExpansion(true);
  } else {
    a.diag.ReportMessage(Msg::kMisplacedInstruction);
  }
}

}  // namespace vorax
