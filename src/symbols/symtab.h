// The symbol table: every named value of a run with its flags, definition line and
// references, and the per-pass rules of label definition and assignment.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/count.h"

namespace vorax {

class Assembly;
struct MacroRecord;

enum : uint16_t {
  SYM_ASSIGNED_P2 = 0x0002,
  SYM_LABEL_P2 = 0x0004,
  SYM_LABEL = 0x0008,
  SYM_CMDLINE = 0x0010,
  SYM_ASSIGNED = 0x0020,
  SYM_MACRO = 0x0040,
  SYM_USED_BIT = 0x0100,
  SYM_USED_FILE = 0x0200,
  SYM_USED_ADDRESS = 0x0400,
  SYM_BACKWARD = 0x0800,
};

// InsertSymbol results.
enum : uint16_t { kInserted = 0, kAlreadyDefined = 0x2000 };

struct ReferenceRecord {
  Count line;        // source_line_count + 1 at the reference
  uint16_t address;  // location counter at the reference
};

struct SymbolRecord {
  std::string name;  // as first defined
  int16_t type;      // IDENT or NUMBER
  uint16_t value;
  uint16_t flags = 0;
  Count def_line = -1;  // source_line_count + 1 at the definition; -1: none, never listed
  uint16_t bit_file = 0;
  // How often the scanner read the name in the first pass and found this record: the
  // second pass makes room for as many references at once.
  uint32_t first_pass_reads = 0;
  MacroRecord* macro_record = nullptr;  // owned by the macro processor
  std::vector<ReferenceRecord> references;
  uint8_t bucket = 0;       // HashSymbol(name), for the unsorted walk
  uint32_t serial = 0;      // creation order, newest highest
};

// Returns the bucket 0..127 of the original hashed table; case never changes it.
unsigned HashSymbol(std::string_view name);

class SymbolTable {
 public:
  explicit SymbolTable(Assembly& a) : a_(a) {}

  // Empties the table.
  void InitSymbolTable();
  // Returns the record of name (exactly, or with a..z taken as A..Z), or nullptr.
  // With several case variants, the one created last is found.
  SymbolRecord* FindSymbol(std::string_view name, bool ignore_case);
  // FindSymbol for the names the scanner reads. The first pass keeps every answer in
  // order; the second pass, which reads the same names in the same order, takes the
  // kept answer when it is a record of exactly that name (the only record FindSymbol
  // could give), without searching the index, whose entries are mostly far from the
  // processor's caches. Where the passes read differently, the search answers.
  SymbolRecord* FindScannedSymbol(std::string_view name, bool ignore_case);
  // The symbol table's part of a pass start: the kept answers are read from the first.
  void BeginPass() {
    replay_at_ = 0;
    replay_misses_ = 0;
  }
  // Creates a record unless FindSymbol(name, case_insensitive) finds one.
  uint16_t InsertSymbol(std::string_view name, int16_t type, uint16_t value);
  // Appends a reference; does nothing for nullptr.
  void AddSymbolReference(SymbolRecord* record, Count line, uint16_t address);
  Count SymbolCount() const { return static_cast<Count>(records_.size()); }
  // Orders the records by name (byte by byte, unsigned) for ForEachSymbol.
  void SortSymbols();
  // Visits every record that has a definition line, sorted when SortSymbols has run.
  void ForEachSymbol(const std::function<void(SymbolRecord&)>& visitor);
  // The number of records that ForEachSymbol visits.
  Count DefinedSymbolCount() const;

  // The two defining operations, with their per-pass rules.
  SymbolRecord* DefineLabel(std::string_view name, uint16_t value);
  SymbolRecord* AssignSymbol(std::string_view name, uint16_t value, bool constant);

 private:
  // An open-addressing index of the records: a power-of-two number of slots, probed
  // one after the other from the slot the hash picks. A slot keeps the full hash, so
  // a probe compares names only when the hashes agree.
  class Index {
   public:
    struct Slot {
      uint64_t hash = 0;
      SymbolRecord* record = nullptr;  // nullptr: empty
    };
    void Clear();
    // The slot of the name that equal() accepts, or the empty slot where it would go.
    template <class Equal>
    Slot& Probe(uint64_t hash, Equal equal);
    // Puts record into the slot that Probe returned (empty or not), growing as needed.
    void Put(Slot& slot, uint64_t hash, SymbolRecord* record);

   private:
    void Grow();
    std::vector<Slot> slots_;
    size_t used_ = 0;
  };

  // Creates the record of a name that FindSymbol has not found.
  SymbolRecord* Create(std::string_view name, int16_t type, uint16_t value);
  // Adds record to the case-blind index (whose entry for a folded name is the newest).
  void IndexFolded(SymbolRecord* record);
  // Builds the case-blind index from every record, at its first use in a run.
  void BuildFolded();

  // The latest look-up: a name is mostly looked up twice in a row (the scanner
  // classifies it, then the expression or the label definition takes its record).
  // Emptied when a record is created, the only change that could alter an answer.
  struct LastLookup {
    char name[64];
    size_t length = 0;
    bool ignore_case = false;
    bool valid = false;
    SymbolRecord* record = nullptr;
  };

  // Remembers the answer for name in last_.
  void KeepLast(std::string_view name, bool ignore_case, SymbolRecord* record);

  Assembly& a_;
  LastLookup last_;
  // FindScannedSymbol's answers of the first pass, and where the second pass reads
  // them; after kReplayMissLimit answers in a row that do not fit, the passes read
  // differently and the rest of the pass searches.
  static constexpr int kReplayMissLimit = 8;
  std::vector<SymbolRecord*> scanned_;
  // The latest search was FindScannedSymbol's in the first pass (its answer is the last
  // of scanned_): a record created now for that name becomes the kept answer.
  bool last_scanned_ = false;
  size_t replay_at_ = 0;
  int replay_misses_ = 0;
  std::deque<SymbolRecord> records_;
  Index exact_;
  // Case-blind look-ups only (/I): built at the first of them, kept up to date after.
  Index folded_;
  bool folded_built_ = false;
  std::vector<SymbolRecord*> sorted_;
  bool sorted_valid_ = false;
};

}  // namespace vorax
