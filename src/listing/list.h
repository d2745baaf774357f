// The listing file: every source line of the second pass with its number, address,
// last word and text under page headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/linetext.h"
#include "support/count.h"
#include "support/format.h"

namespace vorax {

class Assembly;

// The date of the page headers: SOURCE_DATE_EPOCH in UTC when it is set to a number,
// else the local clock, in the 24-character form of the C library's ctime().
std::string ListingDate();

class Listing {
 public:
  explicit Listing(Assembly& a) : a_(a) {}

  // The listing's part of a pass start: everything afresh (page, numbers, line count,
  // titles, the LIST N, C and T settings, the current line's text and marks).
  void BeginPass();

  // --- Writing lines ---

  // Lists the current line (the end-of-statement listing).
  void ListLine() { List(false); }
  // Lists a line without source text: a further DATA word, an extra line of SPAC.
  void ListBlankLine();
  // Lists the further word of a multi-word statement, with the expansion mark, while
  // expand_listing is on.
  void ListContinuation();
  // Writes a page header.
  void PageHeader();
  // The next line starts a new page (PAGE).
  void EjectPage() { page_eject_ = true; }
  // While hide is true, lines are neither listed nor counted (the lines of an
  // expansion under LIST X=OFF).
  void HideLines(bool hide) { hide_lines_ = hide; }
  // Sets source_line_count back to count (the end of an expansion that the first
  // pass could not make).
  void RewindLineCount(Count count) { source_line_count = count; }
  // Numbers one more line of the listing that is no source line (a message line of
  // the ICE layout) and returns its number.
  Count NextLineNumber() { return ++listing_line_number; }

  // --- The text of the current line, built by the scanner ---

  const LineText& line_text() const { return line_text_; }
  void AppendText(std::string_view text) { line_text_.Append(text); }
  // Writes text to the listing stream as it stands (WriteRaw).
  void Write(std::string_view text);
  // AppendText for a text that can be read LineText::kPaddedRead bytes far.
  void AppendPaddedText(const char* text, size_t n) { line_text_.AppendPadded(text, n); }
  // Appends the line end; a line that filled the text gives up its last character so
  // that the listed text and a stored body line always end with their line end.
  void AppendLineEnd();
  // Empties the text.
  void ClearLineBuffer() { line_text_.Clear(); }
  // The line shows no source text (the SPAC line itself).
  void BlankText() { line_text_.Set("\n"); }

  // --- Marks of the current line, cleared as the line is listed ---

  // The line's statement has listed the line itself: its end lists nothing more.
  void MarkListed() { line_listed_ = true; }
  // The line shows no address (ORG: its address would be the new location counter).
  void HideAddress() { hide_address_ = true; }
  // The line shows the encoder's last word: a word was emitted, or EQU or SET set it.
  void ShowWord() { hide_word_ = false; }
  // The line shows no word (a word already shown is not shown again).
  void HideWord() { hide_word_ = true; }
  bool line_listed() const { return line_listed_; }
  bool shows_word() const { return !hide_word_; }

  // --- Settings of the LIST options N, C and T, TITLE and SUBTITL ---

  // The title (shown once, under the next page header) or the subtitle (under every
  // later header), at most 132 characters; in the second pass each takes a line of
  // the page.
  void SetTitle(std::string_view text);
  void SetSubtitle(std::string_view text);
  void SetPageLength(int16_t lines) { page_length = lines; }
  // The listing line is columns wide (at most 132): the source text gets what the 23
  // columns before it leave, at least one character.
  void SetLineWidth(int16_t columns);
  // Long source lines are cut instead of wrapped when cut is true, and always in the
  // ICE layout.
  void CutLongLines(bool cut);

  // Read by others; written only by the operations above. source_line_count counts the
  // lines of this pass (the key of messages and references).
  Count source_line_count = 0;
  Count listing_line_number = 0;  // the number of the latest listing line
  Count page_number = 1;          // the number of the next page header
  int16_t page_length = 51;
  int16_t source_width = 57;

 private:
  // Lists the current line; continuation: with the expansion mark whatever the depth.
  void List(bool continuation);
  // listing_line_number as "%-4.4lld", kept from the previous line and counted on by
  // one where it can be (lines are mostly numbered one after another); the text can be
  // read kDecimalRoom bytes far.
  std::string_view LineNumberText();

  Assembly& a_;
  LineText line_text_;
  uint16_t line_start_address_ = 0;
  Count lines_on_page_ = 0;
  bool header_shown_ = false;
  bool title_shown_ = false;
  bool page_eject_ = false;
  bool truncate_lines_ = false;
  bool hide_lines_ = false;
  std::string title_text_;
  std::string subtitle_text_;
  std::string date_text_;
  std::string line_buffer_;  // a listing line being written that is cut or wrapped
  char number_text_[kDecimalRoom + 4] = {};  // LineNumberText's text of number_value_
  size_t number_length_ = 0;
  Count number_value_ = -1;  // none yet
  bool line_listed_ = false;
  bool hide_address_ = false;
  bool hide_word_ = false;
};

}  // namespace vorax
