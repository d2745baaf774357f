// The listing file: every source line of the second pass with its number, address,
// last word and text under page headers, and the LIST options that steer the run.
#pragma once

#include <cstdint>
#include <string>

#include "listing/linetext.h"

namespace vorax {

class Assembly;

// The date of the page headers: SOURCE_DATE_EPOCH in UTC when it is set to a number,
// else the local clock, in the 24-character form of the C library's ctime().
std::string ListingDate();

class Listing {
 public:
  explicit Listing(Assembly& a) : a_(a) {}

  // Resets the per-pass listing state at the start of a pass.
  void ListingInit();
  // Lists the current line (the end-of-statement listing).
  void ListLine();
  // Lists a further DATA word on a line of its own.
  void ListDataLine();
  // Lists the further word of a multi-word statement, while expand_listing is on.
  void ListContinuation();
  // Empties line_text.
  void ClearLineBuffer() { line_text.Clear(); }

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
  // Writes a page header.
  void PageHeader();
  // Returns the code of a LIST option name, or -1.
  static int FindListOption(const char* name);
  // Applies one LIST option (or TITLE/SUBTITL with text).
  void ApplyListOption(const char* name, int32_t value, const char* text = nullptr);

  LineText line_text;
  uint16_t line_start_address = 0;
  int16_t page_length = 51;
  int16_t source_width = 57;
  uint16_t lines_on_page = 0;
  uint16_t listing_line_number = 0;
  uint16_t source_line_count = 0;
  uint16_t page_number = 1;
  bool header_shown = false;
  bool title_shown = false;
  bool page_eject = false;
  bool truncate_lines = false;
  bool hide_lines = false;
  std::string title_text;
  std::string subtitle_text;
  std::string date_text;

 private:
  Assembly& a_;
  std::string line_buffer_;  // the listing line being written
  bool line_listed_ = false;
  bool hide_address_ = false;
  bool hide_word_ = false;
};

}  // namespace vorax
