// The Intel HEX writers. Each word adds its digits to the pending record as it arrives:
// INHX8M the word with its two bytes exchanged (low byte first), INHX16 the word as it
// is, INHX8S the high byte to the one file's data and the low byte to the other's.
// ObjectWriter decides when the record is written; the end writes the end record to
// every file of the format.

#include "object/hexwriter.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "support/ascii.h"
#include "support/format.h"

namespace vorax {
namespace {

constexpr const char kLineEnd[] = "\r\n";
constexpr const char kEndRecord[] = ":00000001FF\r\n\x1A";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "%2x" conversion of the C library at text: blanks skipped, then a field of at
// most two characters, an optional sign and hex digits. Stores the value (a negative
// one as its unsigned two's complement) and returns true when something converted;
// leaves value alone otherwise.
bool ReadHexField(const char* text, uint32_t& value) {
  while (IsSpace(*text)) ++text;
  int width = 2;
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
    --width;
  }
  uint32_t result = 0;
  int digits = 0;
  for (; digits < width && HexDigitValue(text[digits]) >= 0; ++digits) {
    result = result * 16 + static_cast<uint32_t>(HexDigitValue(text[digits]));
  }
  if (digits == 0) return false;
  value = negative ? 0u - result : result;
  return true;
}

// The sum of the two-digit fields of hex, a text of hex digits only (the last field may
// be a single digit): what RecordChecksum adds for it, read without its general rules.
unsigned SumOfHexFields(std::string_view hex) {
  // The digits' values from a table: no branch on which kind of digit each is.
  static constexpr std::array<uint8_t, 256> kValue = [] {
    std::array<uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
      int v = HexDigitValue(static_cast<char>(c));
      values[static_cast<size_t>(c)] = static_cast<uint8_t>(v < 0 ? 0 : v);
    }
    return values;
  }();
  auto value = [](char c) { return static_cast<unsigned>(kValue[static_cast<unsigned char>(c)]); };
  unsigned sum = 0;
  size_t at = 0;
  for (; at + 1 < hex.size(); at += 2) sum += value(hex[at]) * 16 + value(hex[at + 1]);
  if (at < hex.size()) sum += value(hex[at]);
  return sum;
}

}  // namespace

uint16_t RecordChecksum(const char* header, const char* data, bool wide) {
  // The digits' values from a table, -1 for any other byte; a field that begins with a
  // digit is read here, one that begins with a blank or a sign by ReadHexField.
  static constexpr std::array<int8_t, 256> kValue = [] {
    std::array<int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
      values[static_cast<size_t>(c)] = static_cast<int8_t>(HexDigitValue(static_cast<char>(c)));
    }
    return values;
  }();
  auto value_of = [](char c) { return static_cast<int>(kValue[static_cast<unsigned char>(c)]); };
  const uint32_t mask = wide ? 0xFFFF : 0xFF;
  uint32_t sum = 0;
  // Where nothing converts, the value read before is added again; before the first
  // conversion of all, that value is 0.
  uint32_t value = 0;
  for (const char* text : {header, data}) {
    const size_t length = std::strlen(text);
    for (size_t offset = 0; offset < length; offset += 2) {
      const char* field = text + offset;
      if (int high = value_of(field[0]); high >= 0) {
        // field[1] may be the text's terminator (odd length): no digit, a field of one.
        int low = value_of(field[1]);
        value = low >= 0 ? static_cast<uint32_t>(high * 16 + low) : static_cast<uint32_t>(high);
      } else if (IsSpace(field[0]) || field[0] == '+' || field[0] == '-') {
        ReadHexField(field, value);
      }
      sum = (sum + value) & mask;
    }
  }
  return static_cast<uint16_t>(sum);
}

uint16_t RecordChecksumOfHexDigits(const char* header, std::string_view data, bool wide) {
  const uint32_t mask = wide ? 0xFFFF : 0xFF;
  return static_cast<uint16_t>((RecordChecksum(header, "", wide) + SumOfHexFields(data)) & mask);
}

void IntelHexWriter::WriteDataRecord(std::ostream& file, int count, std::string_view data) {
  std::string& line = record_;
  line.assign(1, ':');
  AppendHex(line, static_cast<unsigned>(count & 0xFF), 2);
  AppendHex(line, pending_.address, 4);
  line += "00";
  // The two's complement of the 8-bit sum of the record's bytes: count, address, type
  // and data (what RecordChecksum gives for these valid digits, without reading them
  // back as text).
  const unsigned sum = static_cast<unsigned>(count & 0xFF) + (pending_.address >> 8) + (pending_.address & 0xFFu) +
                       SumOfHexFields(data);
  const unsigned checksum = (0x100u - (sum & 0xFFu)) & 0xFFu;
  line += data;
  AppendHex(line, checksum, 2);
  line += kLineEnd;
  file.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void IntelHexWriter::WriteEndRecord(std::ostream& file) {
  file.write(kEndRecord, sizeof kEndRecord - 1);
}

void Inhx8mWriter::AppendWord(uint16_t word) {
  pending_.data.AppendHex4(static_cast<uint16_t>(((word & 0xFF) << 8) | (word >> 8)));
}

void Inhx8mWriter::WriteRecord() { WriteDataRecord(file_, 2 * pending_.count, pending_.data.view()); }

void Inhx8mWriter::WriteEnd() {
  WriteEndRecord(file_);
  file_.flush();
}

void Inhx16Writer::AppendWord(uint16_t word) { pending_.data.AppendHex4(word); }

void Inhx16Writer::WriteRecord() { WriteDataRecord(file_, pending_.count, pending_.data.view()); }

void Inhx16Writer::WriteEnd() {
  WriteEndRecord(file_);
  file_.flush();
}

void Inhx8sWriter::AppendWord(uint16_t word) {
  pending_.data.AppendHex2(static_cast<uint8_t>(word >> 8));
  pending_.data_low.AppendHex2(static_cast<uint8_t>(word & 0xFF));
}

void Inhx8sWriter::WriteRecord() {
  WriteDataRecord(file_, pending_.count, pending_.data.view());
  WriteDataRecord(low_, pending_.count, pending_.data_low.view());
}

void Inhx8sWriter::WriteEnd() {
  WriteEndRecord(low_);
  WriteEndRecord(file_);
  low_.flush();
  file_.flush();
}

}  // namespace vorax
