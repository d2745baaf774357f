// The per-line text and flag byte shared by the scanner, the parser, the encoder and
// the listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vorax {

// Bits of line_flags. LF_SYMBOLS, LF_KEYWORDS and LF_OPTION_WORDS are the scanner's
// mode bits; the others belong to the listing of the current line.
enum : uint8_t {
  LF_LISTED = 0x02,
  LF_SYMBOLS = 0x04,
  LF_KEYWORDS = 0x10,
  LF_NO_OPCODE = 0x20,
  LF_NO_ADDRESS = 0x40,
  LF_OPTION_WORDS = 0x80,
};

// The text of the current source line as the listing will show it: up to 255
// characters; what does not fit is dropped.
class LineText {
 public:
  static constexpr size_t kCapacity = 255;

  void Clear() {
    length_ = 0;
    text_[0] = '\0';
  }
  void Append(const char* s, size_t n) {
    size_t room = kCapacity - length_;
    if (n > room) n = room;
    std::memcpy(text_ + length_, s, n);
    length_ += n;
    text_[length_] = '\0';
  }
  void Append(std::string_view s) { Append(s.data(), s.size()); }
  void Append(char c) { Append(&c, 1); }
  void Set(std::string_view s) {
    Clear();
    Append(s);
  }

  const char* c_str() const { return text_; }
  size_t size() const { return length_; }
  std::string_view view() const { return {text_, length_}; }

 private:
  char text_[kCapacity + 1] = {};
  size_t length_ = 0;
};

}  // namespace vorax
