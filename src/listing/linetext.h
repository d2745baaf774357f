// The text of the current source line: built by the scanner, read by the parser and
// the macro processor, written out by the listing.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace vorax {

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
  // Append for a source that can be read kPaddedRead bytes far, whatever n is: a short
  // text is copied as one fixed-size block (no library call).
  static constexpr size_t kPaddedRead = 16;
  void AppendPadded(const char* s, size_t n) {
    if (n <= kPaddedRead && length_ + kPaddedRead <= kCapacity) {
      std::memcpy(text_ + length_, s, kPaddedRead);
      length_ += n;
      text_[length_] = '\0';
      return;
    }
    Append(s, n);
  }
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
