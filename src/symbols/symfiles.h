// The outputs written from the symbol table after the second pass: the
// cross-reference (in the listing, and the .ref file with ICE) and the symbol file.
#pragma once

#include <cstdint>
#include <string>

namespace vorax {

class Assembly;

void WriteCrossReference(Assembly& a, const std::string& ref_name);
void WriteSymbolFile(Assembly& a, const std::string& sym_name);

// The class letter of a symbol in the symbol file: B bit number, F file register,
// L address or label, K constant.
char SymbolClassLetter(uint16_t flags);

}  // namespace vorax
