/*
 * Holds the eight processor models in one constant table and finds a model by its token code or by
 * its keyword. Lookup by code goes through an index built at compile time: a model's code minus
 * the lowest code picks a slot of a 16-entry array that holds the model's row, or -1. Lookup by
 * keyword walks the rows in order.
 */
#include "isa/models.h"

#include <array>

#include "input/tokens.h"
#include "support/ascii.h"

namespace vorax {
namespace {

constexpr std::array<ProcessorModel, 8> kModels{{
    {"tzk10", tok::TZK10, Core::k12Bit, 512, 512, 10, 6, Msg::kOverTzk10Memory, HighFileRegs::kNone, LcallKind::kCallOnly},
    {"tzk11", tok::TZK11, Core::k12Bit, 512, 512, 11, 7, Msg::kOverTzk10Memory, HighFileRegs::kNone, LcallKind::kCallOnly},
    {"tzk20", tok::TZK20, Core::k12Bit, 1024, 1024, 20, 6, Msg::kOverTzk20Memory, HighFileRegs::kNone, LcallKind::kPageBits},
    {"tzk30", tok::TZK30, Core::k12Bit, 2048, 2048, 30, 7, Msg::kOverTzk30Memory, HighFileRegs::kBankBit4, LcallKind::kPageBits},
    {"tzk31", tok::TZK31, Core::k12Bit, 2048, 2048, 31, 6, Msg::kOverTzk30Memory, HighFileRegs::kNone, LcallKind::kPageBits},
    {"tzk40", tok::TZK40, Core::k14Bit, 2048, 16384, 40, 7, Msg::kOverMemoryLimit, HighFileRegs::kUpTo255, LcallKind::kPageRegister},
    {"tzk41", tok::TZK41, Core::k14Bit, 1024, 8192, 41, 7, Msg::kOverMemoryLimit, HighFileRegs::kUpTo255, LcallKind::kPageRegister},
    {"tzk42", tok::TZK42, Core::k14Bit, 1024, 8192, 42, 7, Msg::kOverMemoryLimit, HighFileRegs::kUpTo255, LcallKind::kPageRegister},
}};

// The model codes are tokens numbered close together: the rows by code, from the
// lowest code on (-1 where no model has the code).
constexpr int16_t kLowestCode = [] {
  int16_t lowest = kModels[0].code;
  for (const ProcessorModel& m : kModels) lowest = m.code < lowest ? m.code : lowest;
  return lowest;
}();
constexpr size_t kCodeSpan = 16;
// If two models share a code, or a code lies 16 or more above the lowest, the throw runs during
// constant evaluation and the build fails.
constexpr std::array<int8_t, kCodeSpan> kRowByCode = [] {
  std::array<int8_t, kCodeSpan> rows{};
  rows.fill(-1);
  for (size_t row = 0; row < kModels.size(); ++row) {
    size_t at = static_cast<size_t>(kModels[row].code - kLowestCode);
    if (at >= kCodeSpan || rows[at] != -1) throw "the model codes need a wider table";
    rows[at] = static_cast<int8_t>(row);
  }
  return rows;
}();

}  // namespace

const ProcessorModel* FindModel(int16_t code) {
  // The code is widened before the subtraction, so a code below the lowest wraps to a huge size_t.
  // The one test against kCodeSpan then refuses codes on both sides of the range.
  size_t at = static_cast<size_t>(static_cast<int32_t>(code) - kLowestCode);
  if (at >= kCodeSpan || kRowByCode[at] < 0) return nullptr;
  return &kModels[static_cast<size_t>(kRowByCode[at])];
}

// Case is ignored, so "TZK20" finds the tzk20 row; an unknown keyword gives nullptr.
const ProcessorModel* FindModelByKeyword(const char* text) {
  for (const ProcessorModel& m : kModels) {
    if (CompareNoCase(m.keyword, text) == 0) return &m;
  }
  return nullptr;
}

}  // namespace vorax
