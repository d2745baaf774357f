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
  int16_t NextToken();
  // The next raw character of the input, or -1 when the last source has ended.
  int ReadChar();
  // Puts c back before the scan position, to be read again.
  void PushBackChar(int c);
  // Empties the input buffer (the start state is kept).
  void ResetScanner();
  // Calls NextToken until it returns code or 0, listing the line at every EOL.
  int16_t SkipToToken(int16_t code);
  // SkipToToken(EOL), then ListLine when the EOL was found.
  void SkipLine();

  // The characters of the latest match exactly as they stand in the source (before any
  // parameter replacement or number conversion), terminated.
  const char* matched_text() const { return match_; }
  // True between an opening quote and the end of its string.
  bool in_string() const { return start_state_ == StartState::kString; }

  int32_t token_value = 0;
  char token_text[256] = {};
  SymbolRecord* current_macro = nullptr;

  // Statement words that a macro definition took over (indexed like statement_words).
  // Whole-run state: neither ResetScanner nor a new pass clears it.
  std::array<uint16_t, kStatementWordCount> taken_over{};

 private:
  enum class StartState { kNormal, kString };

  // Room for the longest text the refill rules let the buffer hold, with slack.
  static constexpr size_t kBufferSize = 1025;
  // Pieces are read with this size: at most 127 characters and the terminator.
  static constexpr int kPieceSize = 128;
  // A refill moves the unfinished token to the front once the data reaches here.
  static constexpr ptrdiff_t kMoveThreshold = 127;
  // PushBackChar moves the text up so that it ends at this position.
  static constexpr ptrdiff_t kPushBackTop = 255;
  // Longer names are cut (message 71).
  static constexpr size_t kMaxNameLength = 32;

  // The rules (generated from lex.re): the next token of the current start state, or 0.
  int16_t Scan();

  // Refill for the matcher when it needs a character beyond the data end: 0 when data
  // was added, nonzero when the match must end on what is there (or input has ended).
  int Fill();
  // One piece from the active expansion or the current file into dst (at most 127
  // characters); 0 at the end of the stream.
  int ReadPiece(unsigned char* dst);
  [[noreturn]] void Stop(const char* text);

  // Copies the current match into match_ and returns its length.
  size_t TakeMatch();
  void Append(std::string_view text);
  // Appends the line end; a line that filled line_text gives up its last character so
  // that the listed text and a stored body line always end with their line end.
  void AppendLineEnd();
  // EOL, or 0 (go on scanning) while the conditional skipper runs.
  int16_t EndLine();
  void SetTokenText(std::string_view text);

  // Rule actions.
  int16_t Comment();
  int16_t NewLine();
  void Blank();
  int16_t Token(int16_t code);
  int16_t Number(int32_t value);
  int16_t LocationCounter();
  int16_t CharacterConstant();
  void OpenString();
  int16_t CloseString();
  int16_t UnmatchedQuote();
  void StringText();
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

  unsigned char buffer_[kBufferSize + 1] = {};
  unsigned char* cursor_ = nullptr;  // next character to examine
  unsigned char* marker_ = nullptr;  // end of the last complete match, for fall-back
  unsigned char* limit_ = nullptr;   // one after the data end; holds a NUL
  unsigned char* token_start_ = nullptr;
  bool end_of_data_ = false;
  StartState start_state_ = StartState::kNormal;
  int16_t pass_seen_ = -2;  // pass of the latest NextToken, to start each pass in kNormal

  char match_[kBufferSize + 1] = {};
  size_t match_length_ = 0;
  char number_scratch_[kBufferSize + 1] = {};
};

}  // namespace vorax
