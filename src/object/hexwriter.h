// The object writers: INHX8M, INHX8S and INHX16 records written as the words arrive,
// and the ICE memory image written at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace vorax {

class Assembly;

enum : uint8_t { OBJ_DATA = 0, OBJ_ORIGIN = 1, OBJ_FLUSH = 2, OBJ_END = 3 };

// The sum of the two-character groups of header and data ("%2x" each, see the
// description of the record formats); 8-bit unless wide.
uint16_t RecordChecksum(const char* header, const char* data, bool wide);

class ObjectWriter {
 public:
  explicit ObjectWriter(Assembly& a) : a_(a) {}

  // One word at the location counter (OBJ_DATA) or an object command. The format is
  // that of the call (output_format), so a LIST F= in the second pass takes effect
  // from the next word on.
  void WriteObject(int16_t format, uint16_t word, uint8_t command);
  // At the end of a second pass that met no END: writes what END would have written.
  void Finish();

  // True once the end command has run; later data words are ignored.
  bool end_written() const { return end_written_; }
  // Words in the pending record (0 to 8).
  int pending_count() const { return pending_count_; }

 private:
  static constexpr size_t kDataCapacity = 8 * 4;  // 8 words of 4 digits at most

  void Data(int16_t format, uint16_t word);
  void Origin(int16_t format);
  void Flush(int16_t format);
  void End(int16_t format);
  // The location counter in the address unit of the format's records.
  uint16_t RecordAddressOf(int16_t format, uint16_t location_counter) const;
  void WriteDataRecord(std::ostream& file, int count, const char* data);
  void WriteEndRecord(std::ostream& file);
  void WriteImage();

  Assembly& a_;
  // Pending data as upper-case hex digits: the object file's (the high-byte file's
  // with INHX8S), and the low-byte file's (INHX8S only).
  char data_[kDataCapacity + 1] = {};
  char data_low_[kDataCapacity + 1] = {};
  size_t data_length_ = 0;
  size_t data_low_length_ = 0;
  int pending_count_ = 0;
  uint16_t record_address_ = 0;
  uint16_t next_address_ = 0;  // the word address that continues the pending record
  bool end_written_ = false;
};

}  // namespace vorax
