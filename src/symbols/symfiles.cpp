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

#include <cstring>
#include <ostream>

#include "driver/assembly.h"
#include "object/hexwriter.h"
#include "support/format.h"
#include "support/rawwrite.h"

namespace vorax {

void WriteCrossReference(Assembly& a, const std::string& ref_name) {
  if (a.state.write_ref_file) a.files.OpenReferenceFile(ref_name);
  OutputFile& ref = a.files.ref;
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
  // One buffer for every symbol's lines, written through a pointer: large enough for the
  // head and each reference with its line break, every decimal field with the room that
  // WriteDecimal needs.
  std::string line_buffer;
  static constexpr char kBreak[] = "\n                                      ";
  constexpr size_t kFieldRoom = kDecimalRoom + 5;
  a.symbols.ForEachSymbol([&](SymbolRecord& r) {
    // A macro's value is its whole line count; any other value a signed 16-bit number.
    Count value = MacroLineCount(r).value_or(static_cast<int16_t>(r.value));
    size_t room = 12 + 1 + kFieldRoom + 8 + kFieldRoom + 7 + 1 +
                  r.references.size() * (sizeof kBreak + kFieldRoom + 2);
    if (line_buffer.size() < room) line_buffer.resize(room);
    char* line = line_buffer.data();
    char* p = line;
    auto put = [&p](const char* text, size_t n) {
      std::memcpy(p, text, n);
      p += n;
    };
    // "%-12.12s %-5lld        %-5lld       ", then "%-5lld  " for each reference.
    size_t name_length = strnlen(r.name.c_str(), 12);
    put(r.name.c_str(), name_length);
    std::memset(p, ' ', 12 - name_length + 1);
    p += 12 - name_length + 1;
    p = WriteDecimal(p, value, 0, 5);
    put("        ", 8);
    p = WriteDecimal(p, r.def_line, 0, 5);
    put("       ", 7);
    int counter = -1;
    for (const ReferenceRecord& reference : r.references) {
      if (counter % 6 == 5) put(kBreak, sizeof kBreak - 1);
      p = WriteDecimal(p, reference.line, 0, 5);
      put("  ", 2);
      ++counter;
    }
    put("\n", 1);
    a.listing.Write({line, static_cast<size_t>(p - line)});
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
// The texts a record is built in, kept from one record to the next so that writing
// the file does not allocate for every symbol.
struct StandardRecordTexts {
  std::string head;
  std::string line;
};

void WriteStandardRecord(std::ostream& file, const SymbolRecord& r, bool last, StandardRecordTexts& texts) {
  char marker = last ? 'F' : '3';
  char letter = SymbolClassLetter(r.flags);
  // "%c%s %1hX%02hX%c" for a bit's symbol, else "%c%s %03hX%c".
  std::string& head = texts.head;
  head.assign(1, marker);
  AppendText(head, r.name.c_str(), -1, 0);
  head += ' ';
  if (r.flags & SYM_USED_BIT) {
    AppendHex(head, r.value, 1);
    AppendHex(head, r.bit_file, 2);
  } else {
    AppendHex(head, r.value, 3);
  }
  head += letter;
  // The reference addresses of one line: a line is written once they reach 70
  // characters, so they never hold more than 73.
  char refs[80];
  size_t refs_length = 0;
  std::string& line = texts.line;
  auto write_line = [&] {
    std::string_view addresses(refs, refs_length);
    char checksum[4];
    WriteHex4(checksum, RecordChecksumOfHexDigits(head.c_str(), addresses, true));  // "%04hX\n"
    line.assign(head);
    line.append(addresses);
    line.append(checksum, 4);
    line += '\n';
    WriteRaw(file, line);
  };
  for (const ReferenceRecord& reference : r.references) {
    refs_length = static_cast<size_t>(WriteHex3(refs + refs_length, reference.address) - refs);
    if (refs_length >= 70) {
      write_line();
      head.assign(1, '+');
      refs_length = 0;
    }
  }
  write_line();
}

}  // namespace

void WriteSymbolFile(Assembly& a, const std::string& sym_name) {
  if (!a.state.write_sym_file) return;
  a.files.OpenSymbolFile(sym_name);
  std::ostream& file = a.files.sym;
  file << "$" << sym_name << "\n";

  const Count total = a.symbols.DefinedSymbolCount();
  Count written = 0;
  if (a.state.symbol_file_format == tok::STANDARD_SYMBOL_FILE) {
    StandardRecordTexts texts;
    a.symbols.ForEachSymbol([&](SymbolRecord& r) { WriteStandardRecord(file, r, ++written == total, texts); });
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
      // "F%d": the count of the line's entries plus one, a single digit.
      line[0] = 'F';
      line[1] = static_cast<char>('0' + 1 + written % 5);
      file << line << "\n";
    }
  });
}

}  // namespace vorax
