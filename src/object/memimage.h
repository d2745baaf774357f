// The program-memory image of the second pass and the chain of org memory units.
#pragma once

#include <cstdint>
#include <vector>

namespace vorax {

class Assembly;

inline constexpr uint16_t EMPTY_WORD = 0x0FFF;

class MemoryImage {
 public:
  explicit MemoryImage(Assembly& a) : a_(a) {}

  // Room for size + 1 words, the first size of them EMPTY_WORD.
  void Allocate(uint16_t size) { memory_map.assign(static_cast<size_t>(size) + 1, EMPTY_WORD); }
  void OrgUnitsInit() {}
  void OrgUnitsFree() {}

  std::vector<uint16_t> memory_map;

 private:
  [[maybe_unused]] Assembly& a_;
};

}  // namespace vorax
