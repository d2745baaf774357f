// The directives' actions. Each runs in both passes with the same effect on symbols
// and on the location counter, so that the second pass sees the addresses of the
// first; words reach the object file only in the second pass, through the encoder.

#include "parser/directives.h"

#include <algorithm>

#include "driver/assembly.h"
#include "driver/listopts.h"
#include "driver/observer.h"
#include "input/tokens.h"
#include "isa/operands.h"

namespace vorax {
namespace {

// The ORG and END lines show 0000 in the listing's opcode column.
void ListZeroOpcode(Assembly& a) { a.encoder.ShowValue(0); }

}  // namespace

void DataDirective(Assembly& a) {
  Encoder& enc = a.encoder;
  int emitted = 0;
  // The first word is listed with the source line, each further one on its own line.
  auto emit = [&](uint16_t word) {
    enc.EmitInstruction(enc.BindRaw(word));
    if (emitted++ == 0) {
      a.listing.ListLine();
    } else {
      a.listing.ListBlankLine();
    }
  };
  ArgList& args = a.parse.statement_args;
  for (ArgValue item = args.NextArg(); item.kind != 0; item = args.NextArg()) {
    if (item.kind == ARG_NUMBER) {
      emit(static_cast<uint16_t>(item.value));
    } else if (item.kind == ARG_TEXT) {
      for (char c : item.text) emit(static_cast<uint16_t>(static_cast<int8_t>(c)));
    }
  }
  args.FreeArgList();
  if (emitted > 0) a.listing.MarkListed();
}

void DataError(Assembly& a) {
  a.diag.ReportMessage(Msg::kBadExpression);
  a.parse.statement_args.FreeArgList();
}

void EndDirective(Assembly& a) {
  a.parse.end_seen = true;
  if (a.state.SecondPass()) a.object->End();
  ListZeroOpcode(a);
}

void AssignDirective(Assembly& a, int32_t value, bool constant) {
  SymbolRecord* label = a.parse.line_label;
  if (!label) {
    a.diag.ReportMessage(Msg::kMissingLabel);
    return;
  }
  if (SymbolRecord* symbol = a.symbols.AssignSymbol(label->name, static_cast<uint16_t>(value), constant)) {
    a.encoder.ShowValue(static_cast<uint16_t>(value));
    if (a.observer) {
      a.observer->OnSymbolDefined(a, *symbol, constant ? DefinitionKind::kEqu : DefinitionKind::kSet);
    }
  }
}

void AssignError(Assembly& a) {
  if (!a.parse.line_label) a.diag.ReportMessage(Msg::kMissingLabel);
  a.diag.ReportMessage(Msg::kBadExpression);
}

void ListDirective(Assembly& a) {
  ArgList& args = a.parse.statement_args;
  for (ArgValue option = args.NextArg(); option.kind != 0; option = args.NextArg()) {
    if (option.kind == ARG_NAMED_NUMBER) {
      ApplyListOption(a, option.text.c_str(), option.value);
    } else {
      // An option without a value, or with a name as its value, carries no number
      // the option could use: it is refused like any other unusable value.
      a.diag.ReportMessage(Msg::kUnrecognizedArgument);
    }
  }
  args.FreeArgList();
}

void OrgDirective(Assembly& a, int32_t value) {
  if (!CheckAddressLimit(a, value)) return;
  Encoder& enc = a.encoder;
  enc.SetLocation(static_cast<uint16_t>(value));
  if (a.state.SecondPass()) {
    a.object->Origin();
    a.memory.NewOrigin(enc.location_counter);
  }
  ListZeroOpcode(a);
  a.listing.HideAddress();
  if (a.parse.line_label) a.parse.line_label->value = enc.location_counter;
}

void OrgError(Assembly& a) {
  a.listing.HideAddress();
  a.diag.ReportMessage(Msg::kBadExpression);
}

void PageDirective(Assembly& a) {
  a.listing.MarkListed();
  a.listing.EjectPage();
}

void ResDirective(Assembly& a, int32_t value) {
  a.encoder.Reserve(value);
}

void SpacDirective(Assembly& a, int32_t value) {
  int32_t extra = std::clamp<int32_t>(value - 1, 0, 32768);
  for (int32_t i = 0; i < extra; ++i) a.listing.ListBlankLine();
  a.listing.BlankText();
}

void TitleDirective(Assembly& a, bool subtitle) {
  ApplyListOption(a, subtitle ? "Subtitl" : "Title", 0, a.scanner.token_text);
  a.listing.MarkListed();
}

void ZeroDirective(Assembly& a, int32_t value) {
  // A count below 0 or above 32768 (more than any program memory) is refused.
  if (value < 0 || value > 32768) {
    a.diag.ReportMessage(Msg::kBadExpression);
    return;
  }
  Encoder& enc = a.encoder;
  InstructionRecord* nop = enc.BindOperands(enc.LookupInstruction(tok::NOP));
  for (int32_t i = 0; i < value; ++i) enc.EmitInstruction(nop);
}

}  // namespace vorax
