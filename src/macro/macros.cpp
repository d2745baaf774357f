#include "macro/macros.h"

#include "driver/assembly.h"

namespace vorax {

int MacroProcessor::ReadExpansionLine(char* dst, int size) {
  macro_depth = 0;
  return a_.sources.ReadSourceLine(dst, size);
}

}  // namespace vorax
