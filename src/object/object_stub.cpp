// Placeholder bodies until the object writers are built.
#include "driver/assembly.h"

namespace vorax {

// Returns 0 whatever the three arguments.
uint16_t RecordChecksum(const char*, const char*, bool) { return 0; }
void ObjectWriter::WriteObject(int16_t, uint16_t, uint8_t) {}
void ObjectWriter::Finish() {}
void MemoryImage::StoreWord(uint16_t, uint16_t) {}
// Resets units_ to a single entry whose two fields are both 0xFFFF.
void MemoryImage::OrgUnitsInit() { units_.assign(1, {0xFFFF, 0xFFFF}); }
// Appends a unit that starts and ends at address.
void MemoryImage::OrgUnitOpen(uint16_t address) { units_.push_back({address, address}); }
// Answers false for every address.
bool MemoryImage::OrgUnitCovers(uint16_t) const { return false; }
void MemoryImage::OrgUnitSetEnd(uint16_t) {}
// Leaves units_ empty.
void MemoryImage::OrgUnitsFree() { units_.clear(); }
void MemoryImage::NewOrigin(uint16_t) {}

}  // namespace vorax
