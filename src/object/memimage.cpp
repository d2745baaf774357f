// The program-memory image of the second pass, and the org memory units.
//
// The memory map holds one word per program address, EMPTY_WORD where nothing was
// emitted. The encoder stores every word of the second pass that lies within memory,
// whatever the object format; the ICE format writes the map out whole at the end.
//
// The org memory units record, for each ORG of the second pass, the range of code placed
// after it: their only use is to report an ORG that points back into code placed under
// an earlier ORG. Code placed before the first ORG belongs to the head unit, which
// covers nothing, so an ORG back into it is not reported.

#include "object/memimage.h"

#include <new>
#include <ostream>

#include "diag/messages.h"
#include "driver/runstate.h"
#include "support/runstop.h"

namespace vorax {

void MemoryImage::EnsureSize(uint16_t size) {
  if (memory_map.size() < static_cast<size_t>(size) + 1) {
    memory_map.resize(static_cast<size_t>(size) + 1, EMPTY_WORD);
  }
}

void MemoryImage::StoreWord(uint16_t address, uint16_t word) {
  EnsureSize(state_.memory_size);
  memory_map[address] = word;
}

std::span<const uint16_t> MemoryImage::Words() {
  EnsureSize(state_.memory_size);
  return std::span<const uint16_t>(memory_map).first(state_.memory_size);
}

void MemoryImage::OrgUnitsInit() {
  units_.clear();
  units_.push_back({0xFFFF, 0xFFFF});
}

void MemoryImage::OrgUnitOpen(uint16_t address) {
  try {
    units_.push_back({address, address});
  } catch (const std::bad_alloc&) {
    out_ << "\nCannot allocate additional org memory unit";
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
  if (OrgUnitCovers(address)) diag_.ReportMessage(Msg::kOrgOverCode);
  OrgUnitOpen(address);
}

}  // namespace vorax
