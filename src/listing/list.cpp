// The listing writes each source line of the second pass once its statement has been
// parsed: line number, the address of the first word the line emitted, the last word,
// a mark for lines of a macro expansion, and the source text, wrapped or cut at the
// source width. The messages queued for the line follow it. The first pass runs the
// same line accounting (source_line_count keys the messages and the symbols' lines)
// but writes nothing.
//
// The current line's text and its marks (listed already, no address, no word) are the
// listing's: the scanner builds the text and the statements set the marks through the
// listing's operations, and listing the line clears them.

#include "listing/list.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>

#include "driver/assembly.h"
#include "support/format.h"
#include "support/rawwrite.h"

namespace vorax {

std::string ListingDate() {
  std::time_t when = 0;
  std::tm parts{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  errno = 0;
  long long seconds = epoch ? std::strtoll(epoch, &end, 10) : 0;
  if (epoch && *epoch && end && *end == '\0' && errno == 0) {
    when = static_cast<std::time_t>(seconds);
    gmtime_r(&when, &parts);
  } else {
    when = std::time(nullptr);
    localtime_r(&when, &parts);
  }
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The standard library's 24-character date text, as ctime() writes it.
  return Format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[parts.tm_wday], kMonths[parts.tm_mon],
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, 1900 + parts.tm_year);
}

void Listing::BeginPass() {
  line_text_.Clear();
  line_start_address_ = 0;
  line_listed_ = false;
  hide_address_ = false;
  hide_word_ = true;
  page_length = 51;
  source_width = 57;
  lines_on_page_ = 0;
  listing_line_number = 0;
  source_line_count = 0;
  page_number = 1;
  header_shown_ = title_shown_ = page_eject_ = false;
  CutLongLines(false);
  hide_lines_ = false;
  title_text_.clear();
  subtitle_text_.clear();
  date_text_ = ListingDate();
}

void Listing::PageHeader() {
  if (a_.state.output_format != tok::ICE) {
    std::string header;
    if (page_number != 1) header += '\f';
    // "tzk1x/xx Cross-Assembler V%0.2f%s " of 4.14 and " Released", then
    // " %s  Page %lld\n" of the date and the page number.
    header += "tzk1x/xx Cross-Assembler V4.14 Released  ";
    header += date_text_;
    header += "  Page ";
    AppendDecimal(header, page_number, 0, 0);
    header += '\n';
    ++page_number;
    if (!title_shown_ && !title_text_.empty()) {
      header += title_text_;
      header += '\n';
      title_shown_ = true;
    }
    if (!subtitle_text_.empty()) {
      header += subtitle_text_;
      header += "\n\n";
    } else {
      header += '\n';
    }
    header += "Line   PC    Opcode\n\n";
    *a_.listing_stream << header;
  }
  lines_on_page_ = 0;
}

namespace {

// Replaces each tab by blanks up to the next multiple of width, counting from the
// start of the source text; the text stops growing at the buffer's capacity.
void ExpandTabs(LineText& text, uint16_t width) {
  char expanded[LineText::kCapacity + 1];
  size_t n = 0;
  for (char c : text.view()) {
    if (c == '\t') {
      size_t blanks = width - (n % width);
      while (blanks-- > 0 && n < LineText::kCapacity) expanded[n++] = ' ';
    } else if (n < LineText::kCapacity) {
      expanded[n++] = c;
    }
  }
  text.Set(std::string_view(expanded, n));
}

}  // namespace

std::string_view Listing::LineNumberText() {
  Count n = listing_line_number;
  if (n == number_value_) return {number_text_, number_length_};
  bool counted_on = false;
  if (number_value_ >= 0 && n == number_value_ + 1) {
    // The text is digits alone: the last digit that is not 9 goes up by one and the
    // nines after it become zeros. All nines need one digit more: written anew.
    for (size_t i = number_length_; i-- > 0;) {
      if (number_text_[i] != '9') {
        ++number_text_[i];
        counted_on = true;
        break;
      }
      number_text_[i] = '0';
    }
  }
  if (!counted_on) number_length_ = static_cast<size_t>(WriteDecimal(number_text_, n, 4, 4) - number_text_);
  number_value_ = n;
  return {number_text_, number_length_};
}

void Listing::List(bool continuation) {
  Encoder& enc = a_.encoder;
  if (line_listed_) {
    line_listed_ = false;
    line_text_.Clear();
    line_start_address_ = enc.location_counter;
    return;
  }
  if (!hide_lines_) ++source_line_count;
  if (!a_.state.SecondPass()) {
    line_text_.Clear();
    return;
  }
  if (page_eject_) {
    PageHeader();
    page_eject_ = false;
    header_shown_ = true;
  }
  if (!header_shown_) {
    PageHeader();
    header_shown_ = true;
  }
  if (lines_on_page_ >= page_length) PageHeader();
  if (a_.state.listing_off) {
    line_text_.Clear();
    line_start_address_ = enc.location_counter;
    return;
  }

  if (!hide_lines_) {
    bool ice = a_.state.output_format == tok::ICE;
    ++lines_on_page_;
    ++listing_line_number;
    // One buffer for every line: after the first lines it no longer allocates.
    // The fixed fields, gathered in one buffer that the text then follows: the line
    // number ("%-4.4lld"), the separator, the address and its mark (or blanks), the word
    // (or blanks), the expansion mark.
    constexpr size_t kFieldsRoom = kDecimalRoom + 4 + 16;
    char fields[kFieldsRoom + LineText::kCapacity];
    std::string_view number = LineNumberText();
    std::memcpy(fields, number.data(), kDecimalRoom);  // a constant size: no call
    char* p = fields + number.size();
    auto put = [&p](const char* text, size_t n) {
      std::memcpy(p, text, n);
      p += n;
    };
    auto put_hex4 = [&p](uint16_t value) { p = WriteHex4(p, value); };
    if (ice) {
      put(": ", 2);
    } else {
      put("   ", 3);
    }
    if (line_start_address_ < enc.location_counter && !hide_address_) {
      put_hex4(line_start_address_);
      put(ice ? "- " : "  ", 2);
      if (ice && a_.state.write_map_file) a_.files.WriteMapRecord();
    } else {
      hide_address_ = false;
      put("      ", 6);
    }
    if (hide_word_) {
      put("    ", 4);
    } else {
      put_hex4(enc.last_word);
      hide_word_ = true;
    }
    put(continuation || a_.macros.macro_depth > 0 ? " m" : "  ", 2);

    if (a_.state.tab_width > 0) ExpandTabs(line_text_, a_.state.tab_width);
    std::string_view text = line_text_.view();
    size_t width = static_cast<size_t>(std::max<int16_t>(source_width, 1));
    if (text.size() <= width) {
      // The whole line in the one buffer (the text is at most LineText::kCapacity).
      put(text.data(), text.size());
      Write({fields, static_cast<size_t>(p - fields)});
    } else {
      // Cut or wrapped: the line is built in a string, one buffer for every line.
      std::string& out = line_buffer_;
      out.assign(fields, static_cast<size_t>(p - fields));
      out.append(text.substr(0, width));
      if (truncate_lines_) {
        out += '\n';
      } else {
        for (size_t at = width; at < text.size(); at += width) {
          out += '\n';
          out.append(23, ' ');
          out.append(text.substr(at, width));
        }
      }
      Write(out);
    }
  }

  lines_on_page_ += a_.diag.FlushMessages(source_line_count);
  line_text_.Clear();
  line_start_address_ = enc.location_counter;
}

void Listing::Write(std::string_view text) { WriteRaw(*a_.listing_stream, text); }

void Listing::ListBlankLine() {
  BlankText();
  List(false);
}

void Listing::ListContinuation() {
  if (!a_.state.expand_listing) return;
  BlankText();
  List(true);
}

void Listing::AppendLineEnd() {
  if (line_text_.size() >= LineText::kCapacity) {
    char kept[LineText::kCapacity];
    size_t n = LineText::kCapacity - 1;
    std::memcpy(kept, line_text_.c_str(), n);
    line_text_.Set({kept, n});
  }
  line_text_.Append('\n');
}

void Listing::SetTitle(std::string_view text) {
  title_text_ = std::string(text.substr(0, 132));
  if (a_.state.SecondPass()) --page_length;
}

void Listing::SetSubtitle(std::string_view text) {
  subtitle_text_ = std::string(text.substr(0, 132));
  if (a_.state.SecondPass()) --page_length;
}

void Listing::SetLineWidth(int16_t columns) {
  // The width never drops below one character, so the wrapping always advances.
  source_width = static_cast<int16_t>(std::max(1, std::min<int>(columns, 132) - 23));
}

void Listing::CutLongLines(bool cut) {
  truncate_lines_ = cut || a_.state.output_format == tok::ICE;
}

}  // namespace vorax
