// The scanner: turns source text into tokens, classifies names, converts numbers and
// builds line_text for the listing.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;
struct SymbolRecord;

class Scanner {
 public:
  explicit Scanner(Assembly& a) : a_(a) {}

  // Returns the next token code; 0 when the last source has ended.
  int16_t NextToken();
  // The next raw character of the input, or -1 when the last source has ended.
  int ReadChar();
  // Puts c back before the scan position, to be read again.
  void PushBackChar(int c);
  // Empties the input buffer (the start state is kept).
  void ResetScanner();
  // Calls NextToken until it returns code or 0, listing the line at every EOL.
  int16_t SkipToToken(int16_t code);
  // SkipToToken(EOL), then ListLine when the EOL was found.
  void SkipLine();

  int32_t token_value = 0;
  char token_text[256] = {};
  SymbolRecord* current_macro = nullptr;

 private:
  Assembly& a_;
};

}  // namespace vorax
