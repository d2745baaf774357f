// The original table was 128 hash buckets of chains, newest record first. Here the
// records are indexed by exact name (and, once a case-blind look-up asks for it, by
// upper-cased name) in open-addressing tables, so a lookup is O(1) whatever the number
// of symbols, and a reference list is a vector. What the chains
// decided stays as it was: a case-blind lookup finds the newest of the case variants,
// and the unsorted walk goes bucket by bucket, newest first.

#include "symbols/symtab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "driver/assembly.h"
#include "support/ascii.h"
#include "support/runstop.h"

namespace vorax {
namespace {

constexpr uint64_t kMix1 = 0xBF58476D1CE4E5B9ull;
constexpr uint64_t kMix2 = 0x94D049BB133111EBull;

uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * kMix1;
  return h ^ (h >> 29);
}

// The hash of the name, read eight bytes at a time; with fold, of its upper-case form.
template <bool kFold>
uint64_t HashName(std::string_view name) {
  auto fold = [](uint64_t w) {
    if constexpr (kFold) {
      return ToUpperAscii8(w);
    } else {
      return w;
    }
  };
  const char* p = name.data();
  size_t n = name.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = Mix(h, fold(w));
    p += 8;
    n -= 8;
  }
  uint64_t w = 0;
  std::memcpy(&w, p, n);
  h = Mix(h, fold(w)) * kMix2;
  return h ^ (h >> 32);
}

}  // namespace

unsigned HashSymbol(std::string_view name) {
  uint16_t sum = 0;
  for (unsigned char c : name) sum = static_cast<uint16_t>(sum + (c & 0x0F));
  double p = sum * 0.6125423371;
  double f = p - std::floor(p);
  return static_cast<unsigned>(std::floor(f * 128.0));
}

void SymbolTable::Index::Clear() {
  slots_.clear();
  used_ = 0;
}

template <class Equal>
SymbolTable::Index::Slot& SymbolTable::Index::Probe(uint64_t hash, Equal equal) {
  if (slots_.empty()) slots_.resize(64);
  size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.record == nullptr || (slot.hash == hash && equal(*slot.record))) return slot;
  }
}

void SymbolTable::Index::Put(Slot& slot, uint64_t hash, SymbolRecord* record) {
  bool was_empty = slot.record == nullptr;
  slot.hash = hash;
  slot.record = record;
  if (!was_empty) return;
  // At most half full, so a probe meets an empty slot soon.
  if (++used_ * 2 > slots_.size()) Grow();
}

void SymbolTable::Index::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.record == nullptr) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].record != nullptr) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void SymbolTable::InitSymbolTable() {
  last_.valid = false;
  last_scanned_ = false;
  scanned_.clear();
  replay_at_ = 0;
  replay_misses_ = 0;
  records_.clear();
  exact_.Clear();
  folded_.Clear();
  folded_built_ = false;
  sorted_.clear();
  sorted_valid_ = false;
}

SymbolRecord* SymbolTable::FindSymbol(std::string_view name, bool ignore_case) {
  if (last_.valid && last_.ignore_case == ignore_case && last_.length == name.size() &&
      std::memcmp(last_.name, name.data(), name.size()) == 0) {
    return last_.record;
  }
  last_scanned_ = false;
  SymbolRecord* found = nullptr;
  if (!ignore_case) {
    uint64_t hash = HashName<false>(name);
    found = exact_.Probe(hash, [name](const SymbolRecord& r) { return r.name == name; }).record;
  } else {
    if (!folded_built_) BuildFolded();
    uint64_t hash = HashName<true>(name);
    found = folded_.Probe(hash, [name](const SymbolRecord& r) { return EqualNoCase(r.name, name); })
                .record;
  }
  KeepLast(name, ignore_case, found);
  return found;
}

void SymbolTable::KeepLast(std::string_view name, bool ignore_case, SymbolRecord* record) {
  last_.valid = name.size() <= sizeof last_.name;
  if (last_.valid) {
    std::memcpy(last_.name, name.data(), name.size());
    last_.length = name.size();
    last_.ignore_case = ignore_case;
    last_.record = record;
  }
}

SymbolRecord* SymbolTable::FindScannedSymbol(std::string_view name, bool ignore_case) {
  if (a_.state.FirstPass()) {
    SymbolRecord* found = FindSymbol(name, ignore_case);
    if (found && found->first_pass_reads != UINT32_MAX) ++found->first_pass_reads;
    scanned_.push_back(found);
    last_scanned_ = true;
    return found;
  }
  // Case-blind answers can change as case variants are created; those are searched.
  if (!ignore_case && replay_misses_ < kReplayMissLimit && replay_at_ < scanned_.size()) {
    SymbolRecord* kept = scanned_[replay_at_++];
    if (kept != nullptr) {
      if (kept->name == name) {
        replay_misses_ = 0;
        KeepLast(name, ignore_case, kept);
        return kept;
      }
      ++replay_misses_;
    }
    // No answer kept (a name not defined yet when the first pass read it): searched.
  }
  return FindSymbol(name, ignore_case);
}

void SymbolTable::IndexFolded(SymbolRecord* record) {
  std::string_view name = record->name;
  uint64_t hash = HashName<true>(name);
  Index::Slot& slot =
      folded_.Probe(hash, [name](const SymbolRecord& r) { return EqualNoCase(r.name, name); });
  // The newest of the case variants is the one a case-blind look-up finds.
  folded_.Put(slot, hash, record);
}

void SymbolTable::BuildFolded() {
  folded_built_ = true;
  for (SymbolRecord& r : records_) IndexFolded(&r);
}

SymbolRecord* SymbolTable::Create(std::string_view name, int16_t type, uint16_t value) {
  // A name is mostly created right after the scanner read it and found nothing (a label,
  // an EQU): the first pass's kept answer for that reading becomes the new record.
  bool kept_for_this = last_scanned_ && last_.valid && last_.record == nullptr &&
                       std::string_view(last_.name, last_.length) == name;
  last_.valid = false;
  last_scanned_ = false;
  SymbolRecord& r = records_.emplace_back();
  r.name = name;
  r.type = type;
  r.value = value;
  r.bucket = static_cast<uint8_t>(HashSymbol(name));
  r.serial = static_cast<uint32_t>(records_.size());
  uint64_t hash = HashName<false>(name);
  Index::Slot& slot =
      exact_.Probe(hash, [name](const SymbolRecord& other) { return other.name == name; });
  exact_.Put(slot, hash, &r);
  if (folded_built_) IndexFolded(&r);
  sorted_valid_ = false;
  if (kept_for_this) scanned_.back() = &r;
  return &r;
}

uint16_t SymbolTable::InsertSymbol(std::string_view name, int16_t type, uint16_t value) {
  if (FindSymbol(name, a_.state.case_insensitive)) return kAlreadyDefined;
  Create(name, type, value);
  return kInserted;
}

void SymbolTable::AddSymbolReference(SymbolRecord* record, Count line, uint16_t address) {
  if (!record) return;
  // Room for the references the first pass's reads promise, and one more (a name read
  // before its definition there); a vector grown one doubling at a time would copy them.
  if (record->references.capacity() == 0) {
    record->references.reserve(static_cast<size_t>(record->first_pass_reads) + 1);
  }
  record->references.push_back({line, address});
}

void SymbolTable::SortSymbols() {
  // Each record is sorted with its name's first eight bytes as a number (big-endian,
  // zero after the name's end): two such keys order as the names do, unless they are
  // equal, when the names decide. Most comparisons then read no record.
  struct Keyed {
    uint64_t key;
    SymbolRecord* record;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(records_.size());
  for (SymbolRecord& r : records_) {
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i) {
      key = key << 8 | (i < r.name.size() ? static_cast<unsigned char>(r.name[i]) : 0u);
    }
    keyed.push_back({key, &r});
  }
  // Names are unique byte for byte, so any correct sort gives the original order.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.record->name < y.record->name;
  });
  sorted_.clear();
  sorted_.reserve(keyed.size());
  for (const Keyed& k : keyed) sorted_.push_back(k.record);
  sorted_valid_ = true;
}

void SymbolTable::ForEachSymbol(const std::function<void(SymbolRecord&)>& visitor) {
  std::vector<SymbolRecord*> unsorted;
  if (!sorted_valid_) {
    for (SymbolRecord& r : records_) unsorted.push_back(&r);
    std::sort(unsorted.begin(), unsorted.end(), [](const SymbolRecord* x, const SymbolRecord* y) {
      if (x->bucket != y->bucket) return x->bucket < y->bucket;
      return x->serial > y->serial;
    });
  }
  // The sorted order is walked where it is kept, not copied.
  const std::vector<SymbolRecord*>& order = sorted_valid_ ? sorted_ : unsorted;
  for (size_t i = 0, n = order.size(); i < n; ++i) {
    if (order[i]->def_line != -1) visitor(*order[i]);
  }
}

Count SymbolTable::DefinedSymbolCount() const {
  // In the order of creation, which is the records' order in memory.
  Count n = 0;
  for (const SymbolRecord& r : records_) n += r.def_line != -1;
  return n;
}

SymbolRecord* SymbolTable::DefineLabel(std::string_view name, uint16_t value) {
  SymbolRecord* r = FindSymbol(name, a_.state.case_insensitive);
  if (a_.state.pass_number == 0) {
    if (!r) {
      r = Create(name, tok::IDENT, value);
      r->def_line = a_.listing.source_line_count + 1;
      r->flags = SYM_LABEL;
    }
  } else if (r) {
    if (r->flags & SYM_LABEL_P2) {
      if (!(r->flags & SYM_ASSIGNED)) a_.diag.ReportMessage(Msg::kDuplicateLabel);
    } else {
      r->flags |= SYM_LABEL_P2;
    }
  }
  return r;
}

SymbolRecord* SymbolTable::AssignSymbol(std::string_view name, uint16_t value, bool constant) {
  SymbolRecord* r = FindSymbol(name, a_.state.case_insensitive);
  Count def_line = a_.listing.source_line_count + 1;
  if (a_.state.pass_number == 0) {
    if (!r) {
      r = Create(name, tok::NUMBER, value);
      r->def_line = def_line;
      r->flags |= constant ? SYM_CMDLINE : SYM_ASSIGNED;
      return r;
    }
    if (constant && (r->flags & SYM_CMDLINE)) {
      r->flags &= static_cast<uint16_t>(~SYM_ASSIGNED);
      return r;
    }
    r->flags |= SYM_ASSIGNED;
    r->value = value;
    r->def_line = def_line;
    return r;
  }
  if (!r) return nullptr;
  if (constant && (r->flags & SYM_ASSIGNED_P2)) {
    a_.diag.ReportMessage(Msg::kStaticLabelRedefined);
    return nullptr;
  }
  r->flags |= SYM_ASSIGNED_P2;
  r->value = value;
  return r;
}

}  // namespace vorax
