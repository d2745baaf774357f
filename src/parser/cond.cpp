// Conditional assembly: the actions of IF, ELSE and ENDIF, and the skipper that passes
// over the block that is not to be assembled.
//
// The condition of an IF is an ordinary expression, evaluated by the parser. A block
// that is not assembled is never parsed: SkipConditional reads its tokens with the
// scanner directly, past the parser, and only follows the nesting of IF and ENDIF up
// to the ELSE or ENDIF that ends the block. Everything else in the block (MACRO, END,
// INCLUDE, a macro's name) is a token like any other and has no effect. The lines are
// still scanned, so scanner messages and, in the second pass, symbol references come
// from them all the same; while `skipping` is set the scanner ends each line without
// an EOL and empties line_text, so skipped lines are neither listed nor counted.
//
// cond_level counts the open blocks. IF raises it, ENDIF lowers it without any check,
// and the skipper follows the IF and ENDIF tokens it reads. A skip stops
//   - for a false IF (stop token ELSE, target the IF's own level): at an ELSE of that
//     level, or at the ENDIF that brings the level back below it;
//   - for an ELSE met while assembling, and for an IF whose expression did not parse
//     (stop token none): at the ENDIF that brings the level back to the target;
//   - at an ENDIF that would take the level below 0 (message 24), or at the end of the
//     input (message 12).
// The ELSE or ENDIF that stops a skip is consumed here and runs no rule of its own: the
// parser goes on with the token after it, normally that line's EOL, which ends the
// statement that started the skip. Anything else left on that line is therefore extra
// text of that statement (message 31).
//
// Listing: the IF, ELSE and ENDIF statements mark their line as listed (MarkListed), so
// the end of the statement, which is the line that ended the skip when there was one,
// is not listed. An IF whose expression did not parse does not: the ENDIF line that
// ends its skip is listed as that statement's line.

#include "parser/cond.h"

#include "driver/assembly.h"
#include "input/tokens.h"
#include "parser/actions.h"

namespace vorax {

bool SkipConditional(Assembly& a, int16_t target, int16_t stop) {
  ParserState& parse = a.parse;
  parse.skipping = true;
  for (;;) {
    int16_t token = a.scanner.NextToken();
    if (token <= tok::END_OF_INPUT) {
      a.diag.ReportMessage(Msg::kUnexpectedEof);
      parse.skipping = false;
      return false;  // the parser keeps its lookahead and meets the end itself
    }
    if (token == tok::IF) {
      ++parse.cond_level;
    } else if (token == tok::ENDIF) {
      --parse.cond_level;
      if (parse.cond_level == -1) {
        a.diag.ReportMessage(Msg::kUnmatchedIf);
        break;
      }
      if (stop == tok::ELSE ? parse.cond_level == target - 1 : parse.cond_level == target) break;
    } else if (token == tok::ELSE) {
      if (stop == tok::ELSE && parse.cond_level == target) break;
    }
  }
  parse.skipping = false;
  return true;
}

bool IfDirective(Assembly& a, int32_t value) {
  // In the first pass a symbol defined further down counts as 0 here, so the passes
  // may take different branches: that is always reported.
  if (a.parse.forward_reference) a.diag.ReportMessage(Msg::kUnresolvedInConditional);
  ++a.parse.cond_level;
  a.listing.MarkListed();
  if (value != 0) return false;
  return SkipConditional(a, a.parse.cond_level, tok::ELSE);
}

bool IfError(Assembly& a) {
  ++a.parse.cond_level;
  return SkipConditional(a, static_cast<int16_t>(a.parse.cond_level - 1), 0);
}

bool ElseDirective(Assembly& a) {
  // Reached while assembling: the IF part was taken, so the ELSE part is passed over.
  bool dropped = SkipConditional(a, static_cast<int16_t>(a.parse.cond_level - 1), 0);
  a.listing.MarkListed();
  return dropped;
}

void EndifDirective(Assembly& a) {
  --a.parse.cond_level;
  a.listing.MarkListed();
}

}  // namespace vorax
