// The scanner: turns source text into tokens, classifies names, converts numbers and
// builds line_text for the listing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/keywords.h"

namespace vorax {

class Assembly;
struct SymbolRecord;

class Scanner {
 public:
  explicit Scanner(Assembly& a);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Returns the next token code; 0 when the last source has ended.
  int16_t NextToken() {
    // A string cut off by the end of one pass's input must not swallow the next pass's
    // first line: every pass starts in the normal state.
    if (*pass_number_ != pass_seen_) {
      pass_seen_ = *pass_number_;
      start_state_ = StartState::kNormal;
    }
    return Scan();
  }
  // The next raw character of the input, or -1 when the last source has ended.
  int ReadChar();
  // Puts c back before the scan position, to be read again.
  void PushBackChar(int c);
  // The scanner's part of a pass start: an empty input buffer and token_text, and
  // names looked up as symbols and statement words (see the name modes below).
  void BeginPass();
  // Empties the input buffer (the start state is kept).
  void ResetScanner();
  // Calls NextToken until it returns code or 0, listing the line at every EOL.
  int16_t SkipToToken(int16_t code);
  // SkipToToken(EOL), then ListLine when the EOL was found.
  void SkipLine();
  // The scanner's line source: the next piece (at most size - 1 characters, a line or
  // part of a longer one) of the innermost expansion, or else of the current file;
  // returns its length, 0 at the end of the stream.
  int ReadSourceLine(char* dst, int size);

  // The source text of the latest token exactly as written (before any parameter
  // replacement or number conversion), terminated: the matched characters, and for a
  // STRING the whole string with its quotes.
  const char* matched_text() const { return match_; }
  // True between an opening quote and the end of its string.
  bool in_string() const { return start_state_ == StartState::kString; }

  // --- Name modes: what a name is looked up as ---

  // Statement words on or off (off for MACRO's parameter list, whose names may be
  // spelled like mnemonics).
  void SetStatementWords(bool on) { statement_words_ = on; }
  // A LIST option list begins: names are option words instead of symbols, and plain
  // digits are decimal.
  void BeginOptionWords() {
    option_words_ = true;
    symbols_ = false;
  }
  // The option list has ended: names are symbols again.
  void EndOptionWords() {
    option_words_ = false;
    symbols_ = true;
  }
  // A macro body is being read as text (stored in the first pass, listed in the
  // second): a macro named there is no use of it yet, so naming one that is defined
  // later is no forward reference; the call is checked when the body is expanded.
  void SetMacroBodyText(bool on) { macro_body_text_ = on; }
  bool symbols_on() const { return symbols_; }
  bool statement_words_on() const { return statement_words_; }
  bool option_words_on() const { return option_words_; }

  int32_t token_value = 0;
  // The text of the latest IDENT or STRING (at most 255 characters), terminated; set by
  // SetTokenText only, which keeps its length for token_view.
  char token_text[256] = {};
  std::string_view token_view() const { return {token_text, token_text_length_}; }
  void SetTokenText(std::string_view text);

  // Statement words that a macro definition took over (indexed like statement_words).
  // Whole-run state: neither ResetScanner nor BeginPass clears it.
  std::array<uint16_t, kStatementWordCount> taken_over{};

 private:
  enum class StartState { kNormal, kString };

  // Room for the longest text the refill rules let the buffer hold, with slack.
  static constexpr size_t kBufferSize = 1025;
  // Pieces are read with this size: at most 127 characters and the terminator.
  static constexpr int kPieceSize = 128;
  // Fuzzing builds only: the line pieces (file lines and macro lines) a pass may read.
  static constexpr long kFuzzingPieceBudget = 20000;
  // A refill moves the unfinished token to the front once the data reaches here.
  static constexpr ptrdiff_t kMoveThreshold = 127;
  // PushBackChar moves the text up so that it ends at this position.
  static constexpr ptrdiff_t kPushBackTop = 255;
  // CopyMatchText copies a text of at most this many characters as one fixed block.
  static constexpr ptrdiff_t kShortCopy = 32;
  // Longer names are cut (message 71).
  static constexpr size_t kMaxNameLength = 32;

  // The rules (generated from lex.re): the next token of the current start state, or 0.
  int16_t Scan();

  // Refill for the matcher when it needs a character beyond the data end: 0 when data
  // was added, nonzero when the match must end on what is there (or input has ended).
  int Fill();
  // ReadSourceLine into the buffer at dst, at most 127 characters.
  int ReadPiece(unsigned char* dst);
  [[noreturn]] void Stop(const char* text);
  // At the end of an included file: resets the buffer for the including file and tells
  // whether the ended file's last line lacked its line end.
  bool ResumeIncludingFile();

  // Copies n bytes of a match's text from src to dst; a short text as one block of
  // kShortCopy bytes (no library call), which both sides have room for.
  static void CopyMatchText(char* dst, const void* src, size_t n);
  // Copies the current match into match_ and returns its length.
  size_t TakeMatch();
  // Append to the listing's line text.
  void Append(std::string_view text);
  // Appends the current match (match_ has room to be read past its end).
  void AppendMatch();
  void AppendLineEnd();
  // EOL, or 0 (go on scanning) while the conditional skipper runs.
  int16_t EndLine();

  // Rule actions.
  int16_t Comment();
  int16_t NewLine();
  void Blank();
  int16_t Token(int16_t code);
  int16_t Number(int32_t value);
  int16_t LocationCounter();
  int16_t CharacterConstant();
  void OpenString();
  // Makes match_ the whole string: its opening quote, token_text and closing.
  void WholeStringAsMatch(const char* closing);
  int16_t CloseString();
  int16_t UnmatchedQuote();
  void StringText();
  // A name's first character is matched: takes the rest of it, then ClassifyName.
  int16_t Name();
  int16_t ClassifyName();
  int16_t PlainDigits();
  int16_t HexNumber(size_t skip_front, size_t skip_back);
  int16_t OctalNumber(size_t skip_front, size_t skip_back);
  int16_t BinaryNumber(size_t skip_front, size_t skip_back);
  int16_t PlainDecimalNumber(size_t skip_front, size_t skip_back);
  int16_t IllegalConstant();
  void UnknownCharacter();

  // Copies match_ without skip_front leading and skip_back trailing characters into
  // number_scratch_ and returns it.
  char* Digits(size_t skip_front, size_t skip_back);
  // Whether "MACRO" stands, in any case, in the buffered rest of the line after the
  // character that follows the current match.
  bool RestOfLineHasMacro() const;

  Assembly& a_;
  const int16_t* pass_number_;  // the run's pass number, read at every token

  unsigned char buffer_[kBufferSize + 1] = {};
  unsigned char* cursor_ = nullptr;  // next character to examine
  unsigned char* marker_ = nullptr;  // end of the last complete match, for fall-back
  unsigned char* limit_ = nullptr;   // one after the data end; holds a NUL
  unsigned char* token_start_ = nullptr;
  bool end_of_data_ = false;
  bool piece_ended_line_ = true;  // the latest piece read ended with a line end
  long pieces_read_ = 0;  // line pieces read in this pass (the fuzzing builds' budget)
  StartState start_state_ = StartState::kNormal;
  char string_quote_ = '"';  // the quote that opened the current string
  int16_t pass_seen_ = -2;  // pass of the latest NextToken, to start each pass in kNormal

  // The name modes. Option words are looked up first, then statement words, then
  // symbols.
  bool symbols_ = false;
  bool statement_words_ = false;
  bool option_words_ = false;
  bool macro_body_text_ = false;

  size_t token_text_length_ = 0;
  char match_[kBufferSize + 1] = {};
  size_t match_length_ = 0;
  char number_scratch_[kBufferSize + 1] = {};
};

}  // namespace vorax
