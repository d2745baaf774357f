// What is written from the sorted symbol table after the second pass.
//
// The cross-reference: appended to the listing, with the lines that refer to each
// symbol, or for the ICE format a shorter table written to the listing and the .ref
// file.
//
// The symbol file, for debugging tools (every format but ICE): one record per symbol
// with its value, a class letter telling how it was used, and in the standard layout
// the addresses of its references, each line closed by a checksum; the vexb layout
// puts five symbols on a line.

#include "symbols/symfiles.h"

#include <fstream>
#include <ostream>

#include "driver/assembly.h"
#include "object/hexwriter.h"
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
    std::string head = Format("\nCross Reference\n%lld\n\nSymbol       Def.        Value\n", a.symbols.SymbolCount());
    listing << head;
    if (ref.is_open()) ref << head << '\n';
    a.symbols.ForEachSymbol([&](SymbolRecord& r) {
      // Eight digits hold a macro's whole line count; any other value is 16 bits.
      Count value = MacroLineCount(r).value_or(r.value);
      std::string line = Format("%-12.12s %04lld        %08llX\n", r.name.c_str(), r.def_line,
                                static_cast<unsigned long long>(value));
      listing << line;
      if (ref.is_open()) ref << line;
    });
    return;
  }

  a.listing.PageHeader();
  listing << "Cross-Reference Listing\n"
          << "LABEL        VALUE        DEFN        REFERENCES\n";
  a.symbols.ForEachSymbol([&](SymbolRecord& r) {
    // A macro's value is its whole line count; any other value a signed 16-bit number.
    Count value = MacroLineCount(r).value_or(static_cast<int16_t>(r.value));
    std::string line = Format("%-12.12s %-5lld        %-5lld       ", r.name.c_str(), value, r.def_line);
    int counter = -1;
    for (const ReferenceRecord& reference : r.references) {
      if (counter % 6 == 5) line += "\n                                      ";
      AppendFormat(line, "%-5lld  ", reference.line);
      ++counter;
    }
    line += '\n';
    listing << line;
  });
  listing << '\f';
}

char SymbolClassLetter(uint16_t flags) {
  if (flags & SYM_USED_BIT) return 'B';
  if (flags & SYM_USED_FILE) return 'F';
  if (flags & SYM_USED_ADDRESS) return 'L';
  if (flags & (SYM_BACKWARD | SYM_CMDLINE | SYM_ASSIGNED)) return 'K';
  return 'L';
}

namespace {

// The standard layout: a head (marker, name, value, class), the reference addresses
// run together, a new "+" line once 70 characters of addresses are reached. Values are
// 16-bit numbers in both layouts, as the debugging tools read them: a macro defined
// past line 65,535 shows the low 16 bits of its line count.
void WriteStandardRecord(std::ostream& file, const SymbolRecord& r, bool last) {
  char marker = last ? 'F' : '3';
  char letter = SymbolClassLetter(r.flags);
  std::string head = (r.flags & SYM_USED_BIT)
                         ? Format("%c%s %1hX%02hX%c", marker, r.name.c_str(), r.value, r.bit_file, letter)
                         : Format("%c%s %03hX%c", marker, r.name.c_str(), r.value, letter);
  std::string refs;
  auto write_line = [&] {
    file << head << refs << Format("%04hX\n", RecordChecksum(head.c_str(), refs.c_str(), true));
  };
  for (const ReferenceRecord& reference : r.references) {
    AppendFormat(refs, "%03hX", reference.address);
    if (refs.size() >= 70) {
      write_line();
      head = "+";
      refs.clear();
    }
  }
  write_line();
}

}  // namespace

void WriteSymbolFile(Assembly& a, const std::string& sym_name) {
  if (!a.state.write_sym_file) return;
  std::ofstream file(sym_name, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file.is_open()) {
    a.err << "Can't open symbol file\n";
    throw RunStop{9};
  }
  file << "$" << sym_name << "\n";

  int total = 0;
  a.symbols.ForEachSymbol([&](SymbolRecord&) { ++total; });
  int written = 0;
  if (a.state.symbol_file_format == tok::STANDARD_SYMBOL_FILE) {
    a.symbols.ForEachSymbol([&](SymbolRecord& r) { WriteStandardRecord(file, r, ++written == total); });
    return;
  }
  // The vexb layout: lines of five entries after "35"; the last line starts with F and
  // the count of its entries plus one.
  std::string line;
  a.symbols.ForEachSymbol([&](SymbolRecord& r) {
    if (written == 0) line = "35";
    AppendFormat(line, "%-6s%03hX%c", r.name.c_str(), r.value, SymbolClassLetter(r.flags));
    if (written % 5 == 4) {
      file << line << "\n";
      line = "35";
    }
    if (++written == total) {
      line.replace(0, 2, Format("F%d", 1 + written % 5));
      file << line << "\n";
    }
  });
}

}  // namespace vorax
