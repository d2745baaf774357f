// The program-memory image of the second pass, and the org memory units.
//
// The memory map holds one word per program address, EMPTY_WORD where nothing was
// emitted; the ICE format writes it out whole at the end. The org memory units record,
// for each ORG of the second pass, the range of code placed after it: their only use is
// to report an ORG that points back into code placed under an earlier ORG. Code placed
// before the first ORG belongs to the head unit, which covers nothing, so an ORG back
// into it is not reported.

#include "object/memimage.h"

#include <new>
#include <ostream>

#include "driver/assembly.h"
#include "isa/syntax.h"
#include "support/runstop.h"

namespace vorax {

void MemoryImage::EnsureSize(uint16_t size) {
  if (memory_map.size() < static_cast<size_t>(size) + 1) {
    memory_map.resize(static_cast<size_t>(size) + 1, EMPTY_WORD);
  }
}

void MemoryImage::StoreWord(uint16_t address, uint16_t word) {
  // The limit check on the address after the word: the size itself passes.
  int32_t probe = static_cast<int32_t>(address) + 1;
  if (!CheckAddressLimit(a_, probe)) return;
  EnsureSize(a_.state.memory_size);
  memory_map[address] = word;
}

void MemoryImage::OrgUnitsInit() {
  units_.clear();
  units_.push_back({0xFFFF, 0xFFFF});
}

void MemoryImage::OrgUnitOpen(uint16_t address) {
  try {
    units_.push_back({address, address});
  } catch (const std::bad_alloc&) {
    a_.out << "\nCannot allocate additional org memory unit";
    throw RunStop{1};
  }
}

bool MemoryImage::OrgUnitCovers(uint16_t address) const {
  for (const OrgUnit& unit : units_) {
    if (unit.start <= address && address < unit.end) return true;
  }
  return false;
}

void MemoryImage::OrgUnitSetEnd(uint16_t location_counter) {
  if (!units_.empty()) units_.back().end = location_counter;
}

void MemoryImage::OrgUnitsFree() { units_.clear(); }

void MemoryImage::NewOrigin(uint16_t address) {
  if (OrgUnitCovers(address)) a_.diag.ReportMessage(Msg::kOrgOverCode);
  OrgUnitOpen(address);
}

}  // namespace vorax
