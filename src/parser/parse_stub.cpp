/*
 * Gives ParseSource a body that parses nothing and reports the end of input (0).
 */
#include "driver/assembly.h"
#include "parser/parsutil.h"

namespace vorax {

int ParseSource(Assembly&) { return 0; }

}  // namespace vorax
