// The object writers: INHX8M, INHX8S, INHX16 records as the words arrive, and the ICE
// image at the end.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

enum : uint8_t { OBJ_DATA = 0, OBJ_ORIGIN = 1, OBJ_FLUSH = 2, OBJ_END = 3 };

class ObjectWriter {
 public:
  explicit ObjectWriter(Assembly& a) : a_(a) {}

  // At the end of a second pass that met no END: writes what END would have written.
  void Finish() {}

 private:
  [[maybe_unused]] Assembly& a_;
};

}  // namespace vorax
