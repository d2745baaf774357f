/*
 * Writes the ICE object file at the end: each word of the memory image, as two bytes, low byte
 * first.
 */
#include "object/icewriter.h"

#include <ostream>
#include <string>

#include "object/memimage.h"

namespace vorax {

void IceImageWriter::WriteEnd() {
  std::string bytes;
  for (uint16_t word : memory_.Words()) {
    // An address where nothing was emitted (EMPTY_WORD 0x0FFF) gives the bytes 0xFF and then 0x0F.
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file_.flush();
}

}  // namespace vorax
