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
  // Stores word at address when the address lies within memory; else the model's
  // memory-limit message and nothing is stored.
  void StoreWord(uint16_t address, uint16_t word);

  // The chain of org memory units (second pass only).
  void OrgUnitsInit();
  void OrgUnitOpen(uint16_t address);
  bool OrgUnitCovers(uint16_t address) const;
  void OrgUnitSetEnd(uint16_t location_counter);
  void OrgUnitsFree();
  // A new origin at the location counter: message 70 when it lies in code placed
  // under an earlier origin, then a new unit.
  void NewOrigin(uint16_t address);

  std::vector<uint16_t> memory_map;

 private:
  struct OrgUnit {
    uint16_t start;
    uint16_t end;
  };

  Assembly& a_;
  std::vector<OrgUnit> units_;  // the first one covers nothing
};

}  // namespace vorax
