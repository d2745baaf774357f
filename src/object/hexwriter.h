// The object writers: INHX8M, INHX8S and INHX16 records written as the words arrive,
// and the ICE memory image written at the end.
#pragma once

#include <cstdint>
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

  // One word at the location counter (OBJ_DATA) or an object command.
  void WriteObject(int16_t format, uint16_t word, uint8_t command);
  // At the end of a second pass that met no END: writes what END would have written.
  void Finish();

 private:
  Assembly& a_;
};

}  // namespace vorax
