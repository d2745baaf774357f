// The ICE object file: the whole program memory at the end, from the memory image.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "object/writer.h"

namespace vorax {

class MemoryImage;

// Writes nothing as the words arrive (the memory image holds them); the end writes the
// image's words of the memory size then in force, two bytes each, low byte first, and
// nothing else. Its records are gathered like those of every kind but never written.
class IceImageWriter final : public ObjectWriter {
 public:
  IceImageWriter(std::ostream& file, MemoryImage& memory) : file_(file), memory_(memory) {}

 private:
  void AppendWord(uint16_t) override {}
  void WriteRecord() override {}
  void WriteEnd() override;

  std::ostream& file_;
  MemoryImage& memory_;
};

}  // namespace vorax
