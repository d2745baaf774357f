// The program-memory image of the second pass and the chain of org memory units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace vorax {

class Diagnostics;
struct RunState;

inline constexpr uint16_t EMPTY_WORD = 0x0FFF;

class MemoryImage {
 public:
  // The memory size in force is state's; message 70 goes to diag, the failure to
  // allocate an org unit to out.
  MemoryImage(const RunState& state, Diagnostics& diag, std::ostream& out)
      : state_(state), diag_(diag), out_(out) {}

  // Room for size + 1 words, the first size of them EMPTY_WORD.
  void Allocate(uint16_t size) { memory_map.assign(static_cast<size_t>(size) + 1, EMPTY_WORD); }
  // Stores word at address, which the caller has found within the memory size in force.
  void StoreWord(uint16_t address, uint16_t word);
  // The words from address 0 up to the memory size in force.
  std::span<const uint16_t> Words();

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
  // A unit covers start <= address < end. The chain is the vector in creation order:
  // the first unit (start 0xFFFF) is the head and covers nothing, the last is current.
  struct OrgUnit {
    uint16_t start;
    uint16_t end;
  };

  // Grows the map (with EMPTY_WORD) to hold size words, for a memory size that a LIST P=
  // of the second pass raised above the one the map was allocated with.
  void EnsureSize(uint16_t size);

  const RunState& state_;
  Diagnostics& diag_;
  std::ostream& out_;
  std::vector<OrgUnit> units_;
};

}  // namespace vorax
