// The LIST options. Most set run settings, which the second pass starts with as the
// first pass left them (LIST L and X included); N, C, T and the titles set the
// listing's own settings, which start afresh with each pass. P, F and R give way to
// the command line's /P, /F and /R.

#include "driver/listopts.h"

#include <string>

#include "driver/assembly.h"
#include "isa/models.h"
#include "support/ascii.h"

namespace vorax {
namespace {

struct ListOption {
  const char* name;
  int16_t code;
};

constexpr ListOption kListOptions[] = {
    {"Title", tok::TITLE}, {"Subtitl", tok::SUBTITL}, {"L", tok::LISTOPT_L},
    {"N", tok::LISTOPT_N}, {"C", tok::LISTOPT_C},     {"P", tok::LISTOPT_P},
    {"F", tok::LISTOPT_F}, {"W", tok::LISTOPT_W},     {"E", tok::LISTOPT_W},
    {"T", tok::LISTOPT_T}, {"R", tok::LISTOPT_R},     {"S", tok::LISTOPT_S},
    {"X", tok::LISTOPT_X},
};

}  // namespace

int FindListOption(const char* name) {
  for (const ListOption& option : kListOptions) {
    if (CompareNoCase(option.name, name) == 0) return option.code;
  }
  return -1;
}

void ApplyListOption(Assembly& a, const char* name, int32_t value, const char* text) {
  RunState& s = a.state;
  int code = FindListOption(name);
  if ((code == tok::TITLE || code == tok::SUBTITL) && text) {
    if (code == tok::TITLE) {
      a.listing.SetTitle(text);
    } else {
      a.listing.SetSubtitle(text);
    }
    return;
  }
  uint16_t v = static_cast<uint16_t>(value);
  switch (code) {
    case tok::LISTOPT_L:
      s.listing_off = v == 0;
      break;
    case tok::LISTOPT_N:
      a.listing.SetPageLength(static_cast<int16_t>(v));
      break;
    case tok::LISTOPT_C:
      a.listing.SetLineWidth(static_cast<int16_t>(v));
      break;
    case tok::LISTOPT_P:
      if (s.options_given & kProcessorGiven) break;
      if (const ProcessorModel* model = FindModel(static_cast<int16_t>(v))) {
        s.processor_model = model->code;
        s.memory_size = model->selected_size;
        if (SymbolRecord* p = a.symbols.FindSymbol("__PROCESSOR__", s.case_insensitive)) {
          p->value = model->number;
        }
      } else {
        a.diag.ReportMessage(Msg::kUnknownController);
        s.processor_model = tok::TZK10;
      }
      break;
    case tok::LISTOPT_F:
      if (s.options_given & kFormatGiven) break;
      if (v < static_cast<uint16_t>(tok::VEXA) || v > static_cast<uint16_t>(tok::INHX16)) {
        // A value that names no object format changes nothing, like a misspelt name.
        a.diag.ReportMessage(Msg::kUnrecognizedArgument);
        break;
      }
      if (v == static_cast<uint16_t>(tok::VEXA)) {
        a.diag.ReportMessage(Msg::kVexaAsInhx16);
        s.output_format = tok::INHX16;
      } else {
        s.output_format = static_cast<int16_t>(v);
      }
      if (s.SecondPass()) a.SelectObjectWriter();
      break;
    case tok::LISTOPT_W:
      if (v <= 3) {
        s.error_level = v;
      } else {
        a.diag.ReportMessage(Msg::kIllegalErrorLevel);
        s.error_level = 0;
      }
      break;
    case tok::LISTOPT_T:
      a.listing.CutLongLines(v != 0);
      break;
    case tok::LISTOPT_R:
      if (s.options_given & kRadixGiven) break;
      if (v == tok::RADIX_OCT || v == tok::RADIX_HEX || v == tok::RADIX_DEC) {
        s.default_radix = static_cast<int16_t>(v);
      } else {
        a.diag.ReportMessage(Msg::kUnknownRadix);
      }
      break;
    case tok::LISTOPT_S:
      if (v == static_cast<uint16_t>(tok::VEXB)) {
        s.symbol_file_format = tok::VEXB;
      } else {
        a.diag.ReportMessage(Msg::kUnknownSymbolFileFormat);
      }
      break;
    case tok::LISTOPT_X:
      s.expand_listing = v != 0;
      break;
    default:
      a.diag.ReportMessage(Msg::kUnrecognizedArgument);
      break;
  }
}

}  // namespace vorax
