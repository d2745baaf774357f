// The outputs written from the symbol table after the second pass: the
// cross-reference (in the listing, and the .ref file with ICE) and the symbol file.
#pragma once

#include <string>

namespace vorax {

class Assembly;

void WriteCrossReference(Assembly& a, const std::string& ref_name);
void WriteSymbolFile(Assembly& a, const std::string& sym_name);

}  // namespace vorax
