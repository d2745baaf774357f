// The scanner's input buffer and the actions of its lexical rules; the rules themselves,
// and so the matching, are in lex.re.
//
// Input arrives in pieces: one call of the line source gives at most 127 characters,
// a whole line with its line end or the next part of a longer one. A piece is appended
// after the data already buffered, so the pieces of a long line join seamlessly for
// the rules. Where the reads happen is visible from outside (every read from a file
// counts in file_line, an INCLUDE takes effect at the next read, the MACRO take-over
// looks at what is buffered), so the buffer follows fixed rules:
//
//   - The matcher asks for more only when a rule could still go on past the data end;
//     a line end completes its token, so the next line is read when the next token
//     starts, not before.
//   - Before a read, once the data reaches position 127, the unfinished token moves to
//     the front. A token that still reaches position 127 there (128 characters or more)
//     stops the run: "pclex input buffer overflowed".
//   - A read that delivers nothing sets the end-of-data flag. A pending match then ends
//     on what is there; with nothing pending, the source stack decides between the end
//     of all input (token 0) and the including file, read from a fresh buffer.
//   - An included file whose last line has no line end gets one supplied when the
//     including file resumes. Otherwise that line would join the including file's next
//     line, and a comment there would silently swallow it. The end of all input gets
//     none: a comment cut off there is message 12.
//
// Positions are those of the buffer: position 0 holds a line end after a reset and the
// first piece lands at position 1. The "scan position" is the last character examined,
// cursor_ - 1; the data end is limit_ - 1, and limit_ always holds a NUL, which the
// matcher treats as the point to refill.
//
// Every token's text goes to line_text as the listing will show it, except an unknown
// character (dropped) and a name (ClassifyName appends what it stands for). Numbers are
// converted from a copy, so line_text and matched_text() keep the text as written.

#include "input/scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>

#include "driver/assembly.h"
#include "driver/observer.h"
#include "input/numconv.h"
#include "input/tokens.h"
#include "support/ascii.h"
#include "support/runstop.h"

namespace vorax {
namespace {

// The byte classes of the rules `blank` and `namechar` in lex.re, for the loops that
// take the rest of a blank run or a name after the matcher's first character. NUL, the
// mark of the data end, is in neither.
constexpr uint8_t kBlankClass = 1;
constexpr uint8_t kNameClass = 2;
constexpr std::array<uint8_t, 256> kByteClass = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0x80; c < 0x100; ++c) classes[static_cast<size_t>(c)] = kBlankClass;
  for (unsigned char c : {' ', '\t', '\f'}) classes[c] = kBlankClass;
  for (int c = 0; c < 0x80; ++c) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    if (letter || digit || c == '_' || c == '#' || c == ':' || c == '?' || c == '@') {
      classes[static_cast<size_t>(c)] = kNameClass;
    }
  }
  return classes;
}();

}  // namespace

Scanner::Scanner(Assembly& a) : a_(a), pass_number_(&a.state.pass_number) { ResetScanner(); }

void Scanner::BeginPass() {
  ResetScanner();
  pieces_read_ = 0;
  std::fill(std::begin(token_text), std::end(token_text), '\0');
  token_text_length_ = 0;
  // The first pass starts with symbols and statement words only. The second adds them
  // to the modes that the first pass left: an option list that the end of the input
  // cut off keeps option words on up to the second pass's first line end.
  if (a_.state.FirstPass()) option_words_ = false;
  symbols_ = true;
  statement_words_ = true;
  macro_body_text_ = false;
}

void Scanner::ResetScanner() {
  buffer_[0] = '\n';
  buffer_[1] = '\0';
  limit_ = buffer_ + 1;
  cursor_ = buffer_ + 1;
  token_start_ = cursor_;
  marker_ = cursor_;
  match_[0] = '\0';
  match_length_ = 0;
  end_of_data_ = false;
  piece_ended_line_ = true;
}

bool Scanner::ResumeIncludingFile() {
  bool missing_line_end = !piece_ended_line_;
  ResetScanner();
  return missing_line_end;
}

int16_t Scanner::SkipToToken(int16_t code) {
  for (;;) {
    int16_t token = NextToken();
    if (token == code || token == tok::END_OF_INPUT) return token;
    if (token == tok::EOL) a_.listing.ListLine();
  }
}

void Scanner::SkipLine() {
  if (SkipToToken(tok::EOL) == tok::EOL) a_.listing.ListLine();
}

// --- Buffer --------------------------------------------------------------------------

void Scanner::Stop(const char* text) {
  a_.err << text << '\n';
  throw RunStop{1};
}

int Scanner::ReadSourceLine(char* dst, int size) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  ++pieces_read_;
  // A fuzzing build stops a pass long before the bound of expanded lines would: a
  // source whose macros or INCLUDEs multiply its lines would otherwise keep the
  // instrumented build busy for longer than the fuzzer waits, and pass for a hang.
  if (pieces_read_ > kFuzzingPieceBudget) Stop("fuzzing build: the pass read too many lines");
#endif
  for (;;) {
    int n = a_.macros.macro_depth > 0 ? a_.macros.ReadExpansionLine(dst, size)
                                      : a_.sources.ReadSourceLine(dst, size);
    if (n > 0) {
      piece_ended_line_ = dst[n - 1] == '\n';
      return n;
    }
    // A piece that begins with a NUL is empty without being the end of the file; the
    // NUL drops the rest of its physical line as it does anywhere else, and reading
    // goes on (taking it for the end would silently drop the rest of the file).
    const SourceFile* file = a_.sources.current();
    if (a_.macros.macro_depth > 0 || file == nullptr || file->at_end()) return 0;
  }
}

int Scanner::ReadPiece(unsigned char* dst) {
  return ReadSourceLine(reinterpret_cast<char*>(dst), kPieceSize);
}

int Scanner::Fill() {
  for (;;) {
    if (end_of_data_) {
      if (cursor_ > token_start_) return 1;  // finish the pending match on what is there
      if (a_.sources.EndOfFile()) return 1;  // all input has ended
      // The including file goes on, from a fresh buffer.
      if (ResumeIncludingFile()) {
        *limit_++ = '\n';
        *limit_ = '\0';
        return 0;
      }
    }
    if (limit_ - 1 - buffer_ >= kMoveThreshold) {
      ptrdiff_t shift = token_start_ - buffer_;
      size_t pending = static_cast<size_t>(limit_ - token_start_);
      std::memmove(buffer_, token_start_, pending);
      marker_ = marker_ >= token_start_ ? marker_ - shift : buffer_;
      cursor_ -= shift;
      token_start_ = buffer_;
      limit_ = buffer_ + pending;
      *limit_ = '\0';
      if (limit_ - 1 - buffer_ >= kMoveThreshold) Stop("pclex input buffer overflowed");
    }
    int n = ReadPiece(limit_);
    if (n == 0) {
      if (end_of_data_) Stop("pclex scanner saw EOF twice - shouldn't happen");
      end_of_data_ = true;
      continue;
    }
    limit_ += n;
    *limit_ = '\0';
    return 0;
  }
}

int Scanner::ReadChar() {
  while (cursor_ >= limit_) {
    if (end_of_data_) {
      if (a_.sources.EndOfFile()) return -1;
      if (ResumeIncludingFile()) {
        buffer_[0] = '\n';
        buffer_[1] = '\0';
        token_start_ = cursor_ = marker_ = buffer_;
        limit_ = buffer_ + 1;
        break;
      }
    }
    // A raw read needs no token kept: the piece goes to the front.
    int n = ReadPiece(buffer_);
    token_start_ = cursor_ = marker_ = buffer_;
    limit_ = buffer_ + n;
    *limit_ = '\0';
    if (n == 0) end_of_data_ = true;
  }
  return *cursor_++;
}

void Scanner::PushBackChar(int c) {
  ptrdiff_t scan = cursor_ - buffer_ - 1;  // the last character examined
  if (scan <= 0) {
    // No room below: move the text from the front up so that it ends at kPushBackTop.
    ptrdiff_t length = limit_ - buffer_;
    ptrdiff_t shift = kPushBackTop + 1 - length;
    if (shift > 0) {
      std::memmove(buffer_ + shift, buffer_, static_cast<size_t>(length));
      cursor_ += shift;
      limit_ += shift;
      *limit_ = '\0';
      scan += shift;
    }
  }
  if (scan <= 0) Stop("pclex scanner push-back overflow");
  buffer_[scan] = static_cast<unsigned char>(c);
  cursor_ = buffer_ + scan;
  token_start_ = marker_ = cursor_;
}

// --- Texts ---------------------------------------------------------------------------

void Scanner::CopyMatchText(char* dst, const void* src, size_t n) {
  // The buffer, match_ and number_scratch_ all reach far enough past any match (the
  // buffer's data never passes position kBufferSize / 2).
  static_assert(kPushBackTop + kPieceSize + kShortCopy < kBufferSize);
  if (n <= static_cast<size_t>(kShortCopy)) {
    std::memcpy(dst, src, static_cast<size_t>(kShortCopy));  // a constant size: no call
  } else {
    std::memcpy(dst, src, n);
  }
}

size_t Scanner::TakeMatch() {
  match_length_ = static_cast<size_t>(cursor_ - token_start_);
  CopyMatchText(match_, token_start_, match_length_);
  match_[match_length_] = '\0';
  return match_length_;
}

void Scanner::Append(std::string_view text) { a_.listing.AppendText(text); }

void Scanner::AppendMatch() { a_.listing.AppendPaddedText(match_, match_length_); }

void Scanner::AppendLineEnd() { a_.listing.AppendLineEnd(); }

void Scanner::SetTokenText(std::string_view text) {
  size_t n = text.size() < sizeof token_text - 1 ? text.size() : sizeof token_text - 1;
  std::memcpy(token_text, text.data(), n);
  token_text[n] = '\0';
  token_text_length_ = n;
}

int16_t Scanner::EndLine() {
  // The conditional skipper reads whole lines: they end without an EOL and are never
  // listed.
  if (a_.parse.skipping) {
    a_.listing.ClearLineBuffer();
    return 0;
  }
  return tok::EOL;
}

char* Scanner::Digits(size_t skip_front, size_t skip_back) {
  size_t n = match_length_ - skip_front - skip_back;
  CopyMatchText(number_scratch_, match_ + skip_front, n);
  number_scratch_[n] = '\0';
  return number_scratch_;
}

// --- Rule actions --------------------------------------------------------------------

int16_t Scanner::Comment() {
  TakeMatch();
  Append(";");
  for (;;) {
    // The buffered rest of the comment goes to the text at once, up to its line end;
    // ReadChar takes over where the buffered data ends.
    if (cursor_ < limit_) {
      size_t available = static_cast<size_t>(limit_ - cursor_);
      const void* end = std::memchr(cursor_, '\n', available);
      size_t n = end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - cursor_) : available;
      Append({reinterpret_cast<const char*>(cursor_), n});
      cursor_ += n;
      if (end) {
        ++cursor_;
        break;
      }
      continue;
    }
    int c = ReadChar();
    if (c < 0) {
      if (a_.state.FirstPass()) a_.diag.ReportMessage(Msg::kUnexpectedEof);
      return 0;
    }
    if (c == '\n') break;
    char ch = static_cast<char>(c);
    Append({&ch, 1});
  }
  AppendLineEnd();
  return EndLine();
}

int16_t Scanner::NewLine() {
  TakeMatch();
  AppendLineEnd();
  return EndLine();
}

void Scanner::Blank() {
  // The blanks that follow in the buffered data are taken with this one: each would
  // match the rule again by itself, and appending them together gives the same text.
  // The run stops at the data end (the NUL at limit_), where the next scan refills as
  // it always does.
  unsigned char* p = cursor_;
  while (kByteClass[*p] & kBlankClass) ++p;
  cursor_ = p;
  TakeMatch();
  AppendMatch();
}

int16_t Scanner::Token(int16_t code) {
  TakeMatch();
  AppendMatch();
  return code;
}

int16_t Scanner::Number(int32_t value) {
  token_value = value;
  return tok::NUMBER;
}

int16_t Scanner::LocationCounter() {
  Token(tok::NUMBER);
  return Number(static_cast<int16_t>(a_.encoder.location_counter));
}

int16_t Scanner::CharacterConstant() {
  Token(tok::NUMBER);
  // The character stands just before the closing quote in every form ('c', "c', A'c').
  return Number(static_cast<int8_t>(match_[match_length_ - 2]));
}

void Scanner::OpenString() {
  Token(tok::STRING);
  SetTokenText("");
  string_quote_ = match_[0];
  start_state_ = StartState::kString;
}

void Scanner::WholeStringAsMatch(const char* closing) {
  // The opening quote and the text were matched before; a refill may have moved them
  // out of the buffer since, but the text is kept in token_text.
  std::string_view text = token_view();
  match_[0] = string_quote_;
  std::memcpy(match_ + 1, text.data(), text.size());
  match_length_ = 1 + text.size();
  for (; *closing; ++closing) match_[match_length_++] = *closing;
  match_[match_length_] = '\0';
}

void Scanner::StringText() {
  size_t n = TakeMatch();
  SetTokenText({match_, n});
  Append({match_, n});
}

int16_t Scanner::CloseString() {
  Token(tok::STRING);
  char closing[2] = {match_[0], '\0'};
  WholeStringAsMatch(closing);
  start_state_ = StartState::kNormal;
  return tok::STRING;
}

int16_t Scanner::UnmatchedQuote() {
  // The line end is scanned again in the normal state, so the line still ends.
  TakeMatch();
  PushBackChar('\n');
  WholeStringAsMatch("");
  a_.diag.ReportMessage(Msg::kUnmatchedQuote);
  start_state_ = StartState::kNormal;
  return tok::STRING;
}

void Scanner::UnknownCharacter() {
  TakeMatch();
  a_.diag.ReportMessage(Msg::kUnknownCharacter);
}

int16_t Scanner::PlainDigits() {
  Token(tok::NUMBER);
  char* text = Digits(0, 0);
  // Inside a LIST option list plain digits are decimal, whatever the radix.
  if (option_words_) return Number(PlainDecimal(text));
  char last = ToUpperAscii(text[match_length_ - 1]);
  switch (a_.state.default_radix) {
    case tok::RADIX_DEC:
      return Number(last == 'B' ? ConvertBinary(a_, text) : ConvertDecimal(a_, text));
    case tok::RADIX_OCT:
      if (last == 'B') return Number(ConvertBinary(a_, text));
      if (last == 'D') return Number(ConvertDecimal(a_, text));
      if (last == 'A' || last == 'C' || last == 'E' || last == 'F') return Number(ConvertHex(a_, text));
      return Number(ConvertOctal(a_, text));
    default:
      return Number(ConvertHex(a_, text));
  }
}

int16_t Scanner::HexNumber(size_t skip_front, size_t skip_back) {
  Token(tok::NUMBER);
  return Number(ConvertHex(a_, Digits(skip_front, skip_back)));
}

int16_t Scanner::OctalNumber(size_t skip_front, size_t skip_back) {
  Token(tok::NUMBER);
  return Number(ConvertOctal(a_, Digits(skip_front, skip_back)));
}

int16_t Scanner::BinaryNumber(size_t skip_front, size_t skip_back) {
  Token(tok::NUMBER);
  return Number(ConvertBinary(a_, Digits(skip_front, skip_back)));
}

int16_t Scanner::PlainDecimalNumber(size_t skip_front, size_t skip_back) {
  Token(tok::NUMBER);
  return Number(PlainDecimal(Digits(skip_front, skip_back)));
}

int16_t Scanner::IllegalConstant() {
  Token(tok::NUMBER);
  a_.diag.ReportMessage(Msg::kIllegalConstant);
  return Number(0);
}

// --- Names ---------------------------------------------------------------------------

bool Scanner::RestOfLineHasMacro() const {
  static constexpr char kWord[] = "MACRO";
  constexpr ptrdiff_t kLength = sizeof kWord - 1;
  // The character right after the name is skipped: it cannot begin the word.
  const unsigned char* p = cursor_ < limit_ ? cursor_ + 1 : limit_;
  for (; limit_ - p >= kLength; ++p) {
    ptrdiff_t i = 0;
    for (; i < kLength; ++i) {
      if (ToUpperAscii(static_cast<char>(p[i])) != kWord[i]) break;
    }
    if (i == kLength) return true;
  }
  return false;
}

int16_t Scanner::Name() {
  // The rest of the name, refilled at the data end as the matcher would: a name that a
  // piece boundary cuts goes on in the next piece.
  for (;;) {
    unsigned char* p = cursor_;
    while (kByteClass[*p] & kNameClass) ++p;
    cursor_ = p;
    if (*p != '\0' || p < limit_ || Fill() != 0) break;
  }
  return ClassifyName();
}

int16_t Scanner::ClassifyName() {
  size_t length = TakeMatch();
  if (length > kMaxNameLength) {
    a_.diag.ReportMessage(Msg::kSymbolTruncated);
    length = kMaxNameLength;
  }
  // The name, then eight NULs: FindKeyword reads a short name as one eight-byte word.
  // The copy is one fixed block from the buffer, which still holds the match.
  static_assert(kMaxNameLength <= kShortCopy);
  char text[kShortCopy + 8];
  CopyMatchText(text, token_start_, length);
  std::memset(text + length, 0, 8);
  std::string_view name(text, length);

  // Inside an expansion a parameter or LOCAL name stands for its text, also in the
  // listing, and is never looked up further.
  if (a_.macros.macro_depth > 0 && a_.macros.MayBeBoundName(name)) {
    bool bound = false;
    if (const std::string* text = a_.macros.FindParameter(name, &bound)) {
      if (!bound) {
        Append("0");
        return Number(0);
      }
      SetTokenText(*text);
      Append(*text);
      return tok::IDENT;
    }
    if (const std::string* generated = a_.macros.FindLocal(name)) {
      SetTokenText(*generated);
      Append(*generated);
      return tok::IDENT;
    }
  }
  a_.listing.AppendPaddedText(text, length);  // text holds kShortCopy + 8 bytes

  if (option_words_) {
    if (const KeywordEntry* entry = FindKeyword(option_words, option_word_index, name)) {
      return entry->token;
    }
  } else if (statement_words_) {
    // text has eight NULs after the name, as a padded look-up reads them.
    if (const KeywordEntry* entry = FindStatementWord(name)) {
      uint16_t& taken = taken_over[static_cast<size_t>(entry - statement_words.data())];
      // A pseudo-instruction's name on a line that defines a macro becomes that
      // macro's name for the rest of the run.
      if (entry->overridable && !taken && RestOfLineHasMacro()) taken = 1;
      if (!taken) return entry->token;
    }
  }

  if (symbols_) {
    if (SymbolRecord* symbol =
            a_.symbols.FindScannedSymbol(name, a_.state.case_insensitive)) {
      Count line_count = a_.listing.source_line_count;
      Count this_line = line_count + 1;
      if (a_.state.SecondPass()) {
        a_.symbols.AddSymbolReference(symbol, this_line, a_.encoder.location_counter);
        if (a_.observer) a_.observer->OnSymbolReference(a_, *symbol);
        a_.parse.AddOperandRef(symbol);
      }
      if (symbol->type == tok::NUMBER && symbol->def_line != this_line) {
        return Number(static_cast<int16_t>(symbol->value));
      }
      // A macro's value is the line count at its MACRO line: equal on the definition
      // line itself (a label there), greater on a line before it, where a use is a
      // forward reference unless the line is the text of a macro body.
      if (symbol->flags & SYM_MACRO) {
        Count macro_value = MacroLineCount(*symbol).value_or(symbol->value);
        if (macro_value != line_count) {
          if (macro_value > line_count && !macro_body_text_) {
            a_.diag.ReportMessage(Msg::kForwardMacroReference);
          }
          a_.macros.SelectMacro(symbol);
          return tok::MACRO_NAME;
        }
      }
    }
  }

  SetTokenText(name);
  return tok::IDENT;
}

}  // namespace vorax
