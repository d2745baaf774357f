#include "symbols/symfiles.h"

#include "driver/assembly.h"

namespace vorax {

void WriteCrossReference(Assembly&, const std::string&) {}
void WriteSymbolFile(Assembly&, const std::string&) {}

}  // namespace vorax
