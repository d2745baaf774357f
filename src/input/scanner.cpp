#include "input/scanner.h"

#include "driver/assembly.h"

namespace vorax {

int16_t Scanner::NextToken() { return 0; }
void Scanner::ResetScanner() {}

}  // namespace vorax
