// The original table was 128 hash buckets of chains, newest record first. Here the
// records are indexed by exact name and by upper-cased name, so a lookup is O(1)
// whatever the number of symbols, and a reference list is a vector. What the chains
// decided stays as it was: a case-blind lookup finds the newest of the case variants,
// and the unsorted walk goes bucket by bucket, newest first.

#include "symbols/symtab.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "driver/assembly.h"
#include "support/ascii.h"
#include "support/runstop.h"

namespace vorax {
namespace {

std::string Folded(std::string_view name) {
  std::string out(name);
  UppercaseAscii(out);
  return out;
}

}  // namespace

unsigned HashSymbol(std::string_view name) {
  uint16_t sum = 0;
  for (unsigned char c : name) sum = static_cast<uint16_t>(sum + (c & 0x0F));
  double p = sum * 0.6125423371;
  double f = p - std::floor(p);
  return static_cast<unsigned>(std::floor(f * 128.0));
}

void SymbolTable::InitSymbolTable() {
  records_.clear();
  exact_.clear();
  folded_.clear();
  sorted_.clear();
  sorted_valid_ = false;
}

SymbolRecord* SymbolTable::FindSymbol(std::string_view name, bool ignore_case) const {
  if (!ignore_case) {
    auto it = exact_.find(name);
    return it == exact_.end() ? nullptr : it->second;
  }
  // Scanned names have at most 32 characters: they fold on the stack, with no allocation.
  char buffer[64];
  auto found = folded_.end();
  if (name.size() <= sizeof buffer) {
    for (size_t i = 0; i < name.size(); ++i) buffer[i] = ToUpperAscii(name[i]);
    found = folded_.find(std::string_view(buffer, name.size()));
  } else {
    found = folded_.find(Folded(name));
  }
  return found == folded_.end() ? nullptr : found->second.back();
}

uint16_t SymbolTable::InsertSymbol(std::string_view name, int16_t type, uint16_t value) {
  if (FindSymbol(name, a_.state.case_insensitive)) return kAlreadyDefined;
  SymbolRecord& r = records_.emplace_back();
  r.name = name;
  r.type = type;
  r.value = value;
  r.bucket = static_cast<uint8_t>(HashSymbol(name));
  r.serial = static_cast<uint32_t>(records_.size());
  exact_.emplace(r.name, &r);
  folded_[Folded(name)].push_back(&r);
  sorted_valid_ = false;
  return kInserted;
}

void SymbolTable::AddSymbolReference(SymbolRecord* record, Count line, uint16_t address) {
  if (!record) return;
  record->references.push_back({line, address});
}

void SymbolTable::SortSymbols() {
  sorted_.clear();
  for (SymbolRecord& r : records_) sorted_.push_back(&r);
  // Names are unique byte for byte, so any correct sort gives the original order.
  std::sort(sorted_.begin(), sorted_.end(),
            [](const SymbolRecord* x, const SymbolRecord* y) { return x->name < y->name; });
  sorted_valid_ = true;
}

void SymbolTable::ForEachSymbol(const std::function<void(SymbolRecord&)>& visitor) {
  std::vector<SymbolRecord*> order;
  if (sorted_valid_) {
    order = sorted_;
  } else {
    for (SymbolRecord& r : records_) order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const SymbolRecord* x, const SymbolRecord* y) {
      if (x->bucket != y->bucket) return x->bucket < y->bucket;
      return x->serial > y->serial;
    });
  }
  for (SymbolRecord* r : order) {
    if (r->def_line != -1) visitor(*r);
  }
}

SymbolRecord* SymbolTable::DefineLabel(std::string_view name, uint16_t value) {
  SymbolRecord* r = FindSymbol(name, a_.state.case_insensitive);
  if (a_.state.pass_number == 0) {
    if (!r && InsertSymbol(name, tok::IDENT, value) == kInserted) {
      r = FindSymbol(name, a_.state.case_insensitive);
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
      if (InsertSymbol(name, tok::NUMBER, value) != kInserted) return nullptr;
      r = FindSymbol(name, a_.state.case_insensitive);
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
