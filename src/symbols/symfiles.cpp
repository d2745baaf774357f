// The cross-reference, written after the second pass from the sorted symbol table:
// appended to the listing, with the lines that refer to each symbol, or for the ICE
// format a shorter table written to the listing and to the .ref file.

#include "symbols/symfiles.h"

#include <fstream>
#include <ostream>

#include "driver/assembly.h"
#include "support/format.h"
#include "support/runstop.h"

namespace vorax {

void WriteCrossReference(Assembly& a, const std::string& ref_name) {
  std::ofstream ref;
  if (a.state.write_ref_file) {
    ref.open(ref_name, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!ref.is_open()) {
      a.err << "Can't open reference file\n";
      throw RunStop{9};
    }
  }
  std::ostream& listing = *a.listing_stream;

  if (a.state.output_format == tok::ICE) {
    std::string head = Format("\nCross Reference\n%d\n\nSymbol       Def.        Value\n", a.symbols.SymbolCount());
    listing << head;
    if (ref.is_open()) ref << head << '\n';
    a.symbols.ForEachSymbol([&](SymbolRecord& r) {
      std::string line = Format("%-12.12s %04d        %08X\n", r.name.c_str(), r.def_line, r.value);
      listing << line;
      if (ref.is_open()) ref << line;
    });
    return;
  }

  a.listing.PageHeader();
  listing << "Cross-Reference Listing\n"
          << "LABEL        VALUE        DEFN        REFERENCES\n";
  a.symbols.ForEachSymbol([&](SymbolRecord& r) {
    std::string line = Format("%-12.12s %-5d        %-5d       ", r.name.c_str(),
                              static_cast<int16_t>(r.value), r.def_line);
    int counter = -1;
    for (const ReferenceRecord& reference : r.references) {
      if (counter % 6 == 5) line += "\n                                      ";
      AppendFormat(line, "%-5d  ", reference.line);
      ++counter;
    }
    line += '\n';
    listing << line;
  });
  listing << '\f';
}

void WriteSymbolFile(Assembly&, const std::string&) {}

}  // namespace vorax
