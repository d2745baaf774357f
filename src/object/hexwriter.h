// The Intel HEX object files, written record by record as the words arrive.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "object/writer.h"

namespace vorax {

// The sum of the two-character fields of header and then data, each read as the C
// library's "%2x" conversion reads it: blanks skipped, then a sign or hex digits, two
// characters at most. Where a field converts nothing, the value read before is added
// again. The sum is reduced to 8 bits after each addition unless wide (16 bits).
uint16_t RecordChecksum(const char* header, const char* data, bool wide);
// RecordChecksum for data made of hex digits only (every field converts, the last may
// be a single digit), read without the general rules.
uint16_t RecordChecksumOfHexDigits(const char* header, std::string_view data, bool wide);

// The record layout that the three variants share. A data record is ":", the byte
// count (2 digits), the address (4 digits), the type 00, the data and the checksum (the
// two's complement of the 8-bit sum of the record's bytes), then CR LF whatever the
// host. The end record is ":00000001FF", CR LF and one byte 0x1A.
class IntelHexWriter : public ObjectWriter {
 protected:
  explicit IntelHexWriter(std::ostream& file) : file_(file) {}

  // Writes the pending record's address and data to file with count in its count field.
  void WriteDataRecord(std::ostream& file, int count, std::string_view data);
  static void WriteEndRecord(std::ostream& file);

  std::ostream& file_;  // the object file; the high-byte file with INHX8S

 private:
  std::string record_;  // the record being written, kept so that records do not allocate
};

// INHX8M: one file of bytes, each word low byte first; counts and addresses in bytes.
class Inhx8mWriter final : public IntelHexWriter {
 public:
  explicit Inhx8mWriter(std::ostream& file) : IntelHexWriter(file) {}

 private:
  void AppendWord(uint16_t word) override;
  void WriteRecord() override;
  void WriteEnd() override;
};

// INHX16: one file of words, high byte first; counts and addresses in words.
class Inhx16Writer final : public IntelHexWriter {
 public:
  explicit Inhx16Writer(std::ostream& file) : IntelHexWriter(file) {}

 private:
  uint16_t RecordAddress(uint16_t word_address) const override { return word_address; }
  void AppendWord(uint16_t word) override;
  void WriteRecord() override;
  void WriteEnd() override;
};

// INHX8S: the high bytes to one file and the low bytes to another, each record of the
// one file matching a record of the other; counts and addresses in bytes, both files at
// the same byte addresses.
class Inhx8sWriter final : public IntelHexWriter {
 public:
  Inhx8sWriter(std::ostream& high, std::ostream& low) : IntelHexWriter(high), low_(low) {}

 private:
  void AppendWord(uint16_t word) override;
  void WriteRecord() override;
  void WriteEnd() override;

  std::ostream& low_;
};

}  // namespace vorax
