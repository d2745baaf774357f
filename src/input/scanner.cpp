#include "input/scanner.h"

#include "driver/assembly.h"

namespace vorax {

int16_t Scanner::NextToken() { return 0; }
int Scanner::ReadChar() { return -1; }
void Scanner::PushBackChar(int) {}
void Scanner::ResetScanner() {}
int16_t Scanner::SkipToToken(int16_t) { return 0; }
void Scanner::SkipLine() {}

}  // namespace vorax
