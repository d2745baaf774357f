// The macro processor.
//
// Definitions. The first pass stores a macro when its MACRO statement is reduced: the
// parameter names (from the parser's argument list), then the body, which
// CaptureMacroBody reads with the scanner itself up to ENDM. A body line is stored as
// the scanner rebuilt it in line_text, comment included; LOCAL lines are not stored but
// name the local labels. Every line of the definition is listed (counted) just as the
// second pass lists it, where the MACRO statement only passes over the body up to
// ENDM (PassOverBody). The macro's symbol gets SYM_MACRO and, as its value, the line count at
// the MACRO line: the scanner compares it with the running count to tell the
// definition line (equal) from a use before the definition (greater, message 72). The
// count is kept whole in the definition's record, since a symbol's 16-bit value holds
// only its low 16 bits (MacroLineCount), so a source longer than 65,535 lines tells
// them apart as well.
// While a body is read as text, in either pass, the scanner knows it and reports no
// message 72 for a macro named there: that name is used only when the body is expanded.
//
// Messages of a body. The capture finds messages 7 and 16 (a faulty LOCAL line) and 29
// (MACRO inside the body) in the first pass, which shows only Critical messages. So it
// keeps them with the definition, by body line and token within the line, and the
// second pass, passing over the same body, reports each where it meets that token: on
// its own line, in the order and with the filtering of any other message. They are
// taken from the first pass rather than found again because the first pass's reading
// of the LOCAL line is what defined the local names (a name defined later in the
// source is a name there, a symbol in the second pass).
//
// A macro may be defined again (the parser sees such a line as a call of the macro
// followed by MACRO). The symbol then points at the newer record. Since the second
// pass starts from where the first ended, it starts every macro at its first
// definition again and moves to the next one at each MACRO line, so that every call
// expands the same body in both passes. Records are never freed: an expansion may still
// be reading the one that a definition inside it has just replaced.
//
// Expansion. A call pushes a level and binds the macro's parameters and LOCAL names;
// from then on the scanner reads its lines from ReadExpansionLine, which hands out the
// body lines with the parameter names replaced. The bindings live in the record, one
// set per macro; a macro called again inside its own expansion saves the outer set in
// its level and puts it back when it ends, so the outer expansion goes on with its own
// texts and local names.
//
// Lines. Expanded lines are counted in source_line_count like every listed line (the
// cross-reference numbers are then the listing's line numbers); hidden ones (LIST
// X=OFF) are not. A call that the first pass did not expand, because the name was not
// a macro yet there, must not move the count of the second pass, or the two passes
// would disagree about every line after it (a definition line would read as a call,
// an EQU line as a use of its own name): such an expansion puts the count back when it
// ends.
//
// A substituted line is handed to the scanner in pieces of at most 127 characters, as
// a long line of a file is, so nothing of it is lost.
//
// Bounds. A call at the depth limit expands to nothing and prints a line, once per
// outermost call: a macro that calls itself twice meets the limit at every branch of
// its expansion. Such a macro would still expand 2^98 times, so a pass that hands out
// more than expansion_line_budget body lines stops the run, like the scanner's own
// stops, with a line on the standard error stream and exit code 1.

#include "macro/macros.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "driver/assembly.h"
#include "driver/observer.h"
#include "support/format.h"
#include "support/runstop.h"

namespace vorax {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsWordCharacter(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '$' || c == '_'; }

// The scanner reads a body as text for the lifetime of this guard.
class BodyText {
 public:
  explicit BodyText(Scanner& scanner) : scanner_(scanner) { scanner_.SetMacroBodyText(true); }
  ~BodyText() { scanner_.SetMacroBodyText(false); }
  BodyText(const BodyText&) = delete;
  BodyText& operator=(const BodyText&) = delete;

 private:
  Scanner& scanner_;
};

}  // namespace

MacroProcessor::MacroProcessor(Assembly& a) : a_(a) { substituted_.reserve(256); }

void MacroProcessor::BeginPass() {
  // An END inside an expansion leaves levels behind; they end here without effect on
  // the listing.
  while (!levels_.empty()) {
    ExpansionLevel& level = levels_.back();
    if (level.record) {
      for (ParamDef& p : level.record->parameters) {
        p.bound = 0;
        p.text.clear();
      }
    }
    levels_.pop_back();
  }
  macro_depth = 0;
  local_counter = 0;
  current_body_line_ = kNoLine;
  substituted_.clear();
  delivered_ = 0;
  expanded_lines_ = 0;
  depth_limit_reported_ = false;
  current_macro_ = nullptr;
  if (a_.state.SecondPass()) {
    for (auto it = definitions_.rbegin(); it != definitions_.rend(); ++it) Adopt(*it);
    replayed_.clear();
  }
}

// --- Definitions ---------------------------------------------------------------------

void MacroProcessor::DefineMacro(SymbolRecord* symbol, ArgList& parameters) {
  if (a_.state.SecondPass()) {
    const Definition* definition = ReplayDefinition(symbol);
    // Its messages belong to this body when the first pass made it at this place of
    // the source (not so when the passes disagree about which definitions they meet).
    // The place, not the line count, which the listing options can make differ.
    static const std::vector<BodyMessage> kNone;
    bool same = definition && definition->file_line == a_.sources.file_line &&
                definition->file == a_.sources.file_name();
    a_.listing.ListLine();
    PassOverBody(same ? definition->messages : kNone);
    parameters.FreeArgList();
    return;
  }
  current_macro_ = symbol;
  symbol->flags |= SYM_MACRO;
  CreateMacro(symbol);
  symbol->macro_record->line_count = a_.listing.source_line_count;
  definitions_.push_back(
      {symbol, symbol->macro_record, a_.sources.file_name(), a_.sources.file_line, {}});
  if (a_.observer) a_.observer->OnSymbolDefined(a_, *symbol, DefinitionKind::kMacro);
  Adopt(definitions_.back());
  SetMacroArgDef(parameters);
  parameters.FreeArgList();
  CaptureMacroBody();
}

const MacroProcessor::Definition* MacroProcessor::ReplayDefinition(SymbolRecord* symbol) {
  size_t wanted = replayed_[symbol]++;
  for (const Definition& d : definitions_) {
    if (d.symbol != symbol) continue;
    if (wanted-- == 0) {
      Adopt(d);
      return &d;
    }
  }
  return nullptr;
}

void MacroProcessor::PassOverBody(const std::vector<BodyMessage>& messages) {
  BodyText text(a_.scanner);
  body_line_ = 0;
  body_token_ = 0;
  size_t next = 0;
  // The first pass reads a LOCAL line to its end, an ENDM there being a faulty name, and
  // the body goes on after it: so does this pass, or the two would end the body at
  // different lines and disagree about every address after it.
  bool local_line = false;
  for (;;) {
    int16_t token = NextBodyToken();
    if (token == tok::END_OF_INPUT || (token == tok::ENDM && !local_line)) return;
    if (token == tok::LOCAL) local_line = true;
    for (; next < messages.size(); ++next) {
      const BodyMessage& m = messages[next];
      if (m.line > body_line_ || (m.line == body_line_ && m.token > body_token_)) break;
      if (m.line == body_line_ && m.token == body_token_) a_.diag.ReportMessage(m.id);
    }
    if (token == tok::EOL) {
      a_.listing.ListLine();
      EndBodyLine();
      local_line = false;
    }
  }
}

int16_t MacroProcessor::NextBodyToken() {
  ++body_token_;
  return a_.scanner.NextToken();
}

void MacroProcessor::ReportBodyMessage(Msg id) {
  a_.diag.ReportMessage(id);
  if (!definitions_.empty()) definitions_.back().messages.push_back({body_line_, body_token_, id});
}

void MacroProcessor::Adopt(const Definition& d) {
  d.symbol->macro_record = d.record;
  d.symbol->value = static_cast<uint16_t>(d.record->line_count);
}

std::optional<Count> MacroLineCount(const SymbolRecord& symbol) {
  const MacroRecord* record = symbol.macro_record;
  if (!(symbol.flags & SYM_MACRO) || !record) return std::nullopt;
  if (symbol.value != static_cast<uint16_t>(record->line_count)) return std::nullopt;
  return record->line_count;
}

void MacroProcessor::CreateMacro(SymbolRecord* symbol) {
  if (!symbol) {
    a_.err << "Null Pointer assignment - CreateMacro\n";
    return;
  }
  records_.push_back(std::make_unique<MacroRecord>());
  symbol->macro_record = records_.back().get();
}

MacroRecord* MacroProcessor::RecordBeingDefined(const char* caller) {
  const char* missing = !current_macro_ ? ".1\n" : !current_macro_->macro_record ? ".2\n" : nullptr;
  if (!missing) return current_macro_->macro_record;
  a_.err << "Null Pointer assignment - " << caller << missing;
  return nullptr;
}

int MacroProcessor::SetMacroArgDef(ArgList& names) {
  MacroRecord* record = RecordBeingDefined("SetMacroArgDef");
  if (!record || names.empty()) return 0;
  std::vector<ParamDef>& list = record->parameters;
  for (ArgValue arg = names.NextArg(); arg.kind != 0; arg = names.NextArg()) {
    if (arg.kind != ARG_TEXT) {
      a_.diag.ReportMessage(Msg::kUnrecognizedArgument);
      return 0;
    }
    AddBoundName(arg.text);
    list.insert(list.begin(), ParamDef{arg.text, std::string(), 0});
  }
  return 1;
}

int MacroProcessor::SetMacroLocalDef(ArgList& names) {
  MacroRecord* record = RecordBeingDefined("SetMacroLocalDef");
  if (!record) return 0;
  if (names.empty()) {
    a_.err << "Null Pointer assignment - SetMacroLocalDef.3\n";
    return 0;
  }
  std::vector<LocalDef>& list = record->locals;
  for (ArgValue arg = names.NextArg(); arg.kind != 0; arg = names.NextArg()) {
    if (arg.kind != ARG_TEXT) {
      a_.diag.ReportMessage(Msg::kUnrecognizedArgument);
      return 0;
    }
    AddBoundName(arg.text);
    list.insert(list.begin(), LocalDef{arg.text, std::string()});
  }
  return 1;
}

void MacroProcessor::MacroBody(std::string_view text) {
  if (MacroRecord* record = RecordBeingDefined("MacroBody")) {
    record->AddBodyLine(text);
    if (a_.observer) a_.observer->OnMacroBodyLine(a_, *record, record->body.size() - 1);
  }
}

void MacroProcessor::CaptureMacroBody() {
  Listing& listing = a_.listing;
  listing.ListLine();  // the MACRO line
  SymbolRecord* defining = current_macro_;
  BodyText text(a_.scanner);
  body_line_ = 0;
  body_token_ = 0;
  for (;;) {
    int16_t token = NextBodyToken();
    // The scanner makes any macro named in the body current; the body stays with the
    // macro being defined.
    current_macro_ = defining;
    if (token == tok::END_OF_INPUT) {
      a_.diag.ReportMessage(Msg::kUnexpectedEof);
      listing.ListLine();
      break;
    }
    if (token == tok::ENDM) break;  // the rest of the ENDM line is the parser's
    if (token == tok::LOCAL) {
      if (!CaptureLocalNames(defining)) return;
    } else if (token == tok::MACRO) {
      ReportBodyMessage(Msg::kNestedMacroDefinition);  // and the line is stored like any other
    } else if (token == tok::EOL) {
      MacroBody(listing.line_text().view());
      listing.ListLine();
      EndBodyLine();
    }
  }
  current_macro_ = nullptr;
}

bool MacroProcessor::CaptureLocalNames(SymbolRecord* defining) {
  Scanner& scanner = a_.scanner;
  ArgList names;
  int16_t previous = tok::COMMA;
  bool listed = false;
  for (;;) {
    int16_t token = NextBodyToken();
    current_macro_ = defining;
    if (token == tok::EOL) break;
    if (token == tok::END_OF_INPUT) {
      a_.diag.ReportMessage(Msg::kUnexpectedEof);
      return false;
    }
    if (token == tok::IDENT) {
      names.AddText(false, scanner.token_view());
      if (previous != tok::COMMA) {
        ReportBodyMessage(Msg::kMissingComma);
        // SkipLine lists the line; it must not be counted a second time below, or
        // this pass would count one line more than the second pass, which lists each
        // body line once at its end.
        scanner.SkipLine();
        listed = true;
        break;
      }
    } else if (token != tok::COMMA) {
      ReportBodyMessage(Msg::kUnrecognizedArgument);
    }
    previous = token;
  }
  SetMacroLocalDef(names);
  if (!listed) a_.listing.ListLine();
  EndBodyLine();
  return true;
}

// --- Expansion -----------------------------------------------------------------------

std::vector<std::string> MacroProcessor::ExpansionNames() const {
  std::vector<std::string> names;
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    if (level->macro) names.push_back(level->macro->name);
  }
  return names;
}

std::vector<ExpansionPlace> MacroProcessor::ExpansionPlaces() const {
  std::vector<ExpansionPlace> places;
  size_t line = current_body_line_;
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    places.push_back({level->macro, level->record, line});
    line = level->enclosing_line;
  }
  return places;
}

bool MacroProcessor::PushExpansion() {
  if (levels_.size() >= MAX_EXPANSION_DEPTH) return false;
  ExpansionLevel& level = levels_.emplace_back();
  level.enclosing_line = current_body_line_;
  level.macro = current_macro_;
  ++macro_depth;
  current_body_line_ = kNoLine;
  return true;
}

int MacroProcessor::PopExpansion() {
  if (levels_.empty()) {
    a_.err << "Macro Processor: Stack Underflow\n";
    return 0;
  }
  current_body_line_ = levels_.back().enclosing_line;
  levels_.pop_back();
  --macro_depth;
  current_macro_ = levels_.empty() ? nullptr : levels_.back().macro;
  if (levels_.empty()) {
    // Whatever an EXITM left of its line belongs to no expansion any more.
    substituted_.clear();
    delivered_ = 0;
  }
  return 1;
}

void MacroProcessor::MacroInstantiation(ArgList& args, bool uncounted) {
  if (levels_.empty()) depth_limit_reported_ = false;  // an outermost call
  if (!PushExpansion()) {
    if (!depth_limit_reported_) a_.err << "Macro Processor: Internal error, out of memory\n";
    depth_limit_reported_ = true;
    return;
  }
  SymbolRecord* macro = current_macro_;
  if (!macro || !macro->macro_record) {
    a_.err << "Macro Processor: Internal error, no pointer to Instantiation\n";
    EndExpansion();
    return;
  }
  MacroRecord* record = macro->macro_record;
  ExpansionLevel& level = levels_.back();
  level.record = record;
  if (uncounted) level.restore_count = a_.listing.source_line_count;

  bool recursive = std::any_of(levels_.begin(), levels_.end() - 1,
                               [record](const ExpansionLevel& l) { return l.record == record; });
  if (recursive) {
    level.saved = true;
    for (const ParamDef& p : record->parameters) level.saved_parameters.push_back({p.text, p.bound});
    for (const LocalDef& l : record->locals) level.saved_generated.push_back(l.generated);
  }

  for (LocalDef& local : record->locals) {
    local.generated = Format("??%08X", static_cast<unsigned>(local_counter & 0xFFFF));
    ++local_counter;
  }
  for (ParamDef& param : record->parameters) {
    param.bound = 0;
    const ArgValue* arg = args.TakeNextArg();
    if (arg && arg->kind == ARG_TEXT) {
      param.text = arg->text;
      param.bound = 1;
    } else {
      // Left unbound: the parameter's name stands for the empty text.
      param.text.clear();
      a_.diag.ReportMessage(Msg::kBadMacroArgument);
    }
  }
}

void MacroProcessor::EndExpansion(bool exitm) {
  if (!levels_.empty()) {
    ExpansionLevel& level = levels_.back();
    if (MacroRecord* record = level.record) {
      for (ParamDef& p : record->parameters) {
        p.bound = 0;
        p.text.clear();
      }
      if (level.saved) {
        for (size_t i = 0; i < record->parameters.size() && i < level.saved_parameters.size(); ++i) {
          record->parameters[i].text = std::move(level.saved_parameters[i].text);
          record->parameters[i].bound = level.saved_parameters[i].bound;
        }
        for (size_t i = 0; i < record->locals.size() && i < level.saved_generated.size(); ++i) {
          record->locals[i].generated = std::move(level.saved_generated[i]);
        }
      }
    }
    if (level.restore_count >= 0) {
      // The EXITM line is listed after this and counts once more.
      a_.listing.RewindLineCount(level.restore_count - (exitm ? 1 : 0));
    }
  }
  PopExpansion();
  a_.listing.HideLines(false);
  a_.listing.HideWord();
}

int MacroProcessor::DeliverPiece(char* dst, int size) {
  size_t n = std::min(substituted_.size() - delivered_, static_cast<size_t>(size - 1));
  std::memcpy(dst, substituted_.data() + delivered_, n);
  dst[n] = '\0';
  delivered_ += n;
  return static_cast<int>(n);
}

int MacroProcessor::ReadExpansionLine(char* dst, int size) {
  if (delivered_ < substituted_.size()) return DeliverPiece(dst, size);
  const MacroRecord* record = nullptr;
  for (;;) {
    if (levels_.empty()) return a_.sources.ReadSourceLine(dst, size);
    record = levels_.back().record;
    size_t next = current_body_line_ == kNoLine ? 0 : current_body_line_ + 1;
    if (record && next < record->body.size()) {
      current_body_line_ = next;
      break;
    }
    EndExpansion();
  }
  if (++expanded_lines_ > expansion_line_budget) {
    a_.err << Format("Macro Processor: more than %u expanded lines in one pass, assembly stopped\n",
                     static_cast<unsigned>(expansion_line_budget));
    throw RunStop{1};
  }
  SubstituteBodyLine(*record, current_body_line_);
  if (a_.observer) a_.observer->OnExpansionLine(a_, substituted_);
  delivered_ = 0;
  return DeliverPiece(dst, size);
}

void MacroRecord::AddBodyLine(std::string_view text) {
  if (first_word.empty()) {
    first_word.push_back(0);
    words_parameter_count = parameters.size();
  }
  if (words_parameter_count != parameters.size()) words_parameters_valid = false;
  body.emplace_back(text);
  for (size_t i = 0; i < text.size();) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && IsWordCharacter(text[i])) ++i;
    std::string_view word = text.substr(start, i - start);
    int32_t parameter = -1;
    for (size_t p = 0; p < parameters.size(); ++p) {
      if (parameters[p].name == word) {
        parameter = static_cast<int32_t>(p);
        break;
      }
    }
    words.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i - start), parameter});
  }
  first_word.push_back(static_cast<uint32_t>(words.size()));
}

const std::string& MacroProcessor::SubstituteBodyLine(const MacroRecord& record, size_t i) {
  std::string_view line = record.body[i];
  if (!record.HasWords(i)) return SubstituteParameters(line);
  // The record is the innermost expansion's, the first that FindParameter searches: a
  // word that names one of its parameters is that one, found when the line was stored.
  // Any other word is searched for in the enclosing expansions, if there are any.
  bool indexed = record.WordParametersHold() && !levels_.empty() && levels_.back().record == &record;
  replacements_.clear();
  size_t length = line.size();
  for (uint32_t w = record.first_word[i]; w < record.first_word[i + 1]; ++w) {
    const MacroRecord::Word& word = record.words[w];
    const std::string* text = nullptr;
    if (indexed && word.parameter >= 0) {
      text = &record.parameters[static_cast<size_t>(word.parameter)].text;
    } else if (!indexed || levels_.size() > 1) {
      bool bound = false;
      text = FindParameter(line.substr(word.start, word.length), &bound);
    }
    if (!text) continue;
    replacements_.push_back({&word, text});
    length = length - word.length + text->size();
  }
  // The line is written at its final length: the text between replaced words in one
  // piece, then the replacement.
  substituted_.resize(length);
  char* out = substituted_.data();
  size_t copied = 0;
  for (const Replacement& r : replacements_) {
    std::memcpy(out, line.data() + copied, r.word->start - copied);
    out += r.word->start - copied;
    std::memcpy(out, r.text->data(), r.text->size());
    out += r.text->size();
    copied = r.word->start + r.word->length;
  }
  std::memcpy(out, line.data() + copied, line.size() - copied);
  return substituted_;
}

const std::string& MacroProcessor::SubstituteParameters(std::string_view line) {
  substituted_.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (!IsLetter(line[i])) {
      // The run of characters up to the next word, as it stands.
      size_t start = i;
      while (i < line.size() && !IsLetter(line[i])) ++i;
      substituted_.append(line.substr(start, i - start));
      continue;
    }
    size_t start = i;
    while (i < line.size() && IsWordCharacter(line[i])) ++i;
    std::string_view word = line.substr(start, i - start);
    bool bound = false;
    const std::string* text = FindParameter(word, &bound);
    substituted_.append(text ? std::string_view(*text) : word);
  }
  return substituted_;
}

const std::string* MacroProcessor::FindParameter(std::string_view name, bool* bound) const {
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    if (!level->record) continue;
    for (const ParamDef& p : level->record->parameters) {
      if (p.name == name) {
        if (bound) *bound = p.bound == 1;
        return &p.text;
      }
    }
  }
  return nullptr;
}

const std::string* MacroProcessor::FindLocal(std::string_view name) const {
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    if (!level->record) continue;
    for (const LocalDef& l : level->record->locals) {
      if (l.name == name) return &l.generated;
    }
  }
  return nullptr;
}

}  // namespace vorax
