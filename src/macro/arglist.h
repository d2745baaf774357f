// Argument lists: typed items that carry the operands of DATA, LIST, MACRO, LOCAL and
// macro calls from where they are parsed to where they are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vorax {

enum : uint16_t {
  ARG_TEXT = 256,
  ARG_NUMBER = 257,
  ARG_NAMED_NUMBER = 258,
  ARG_NAMED_TEXT = 260,
};

// One item, as NextArg hands it out.
struct ArgValue {
  uint16_t kind = 0;   // 0 when every item has been read
  int32_t value = -1;  // a number, kept as its low 16 bits (zero-extended)
  std::string text;    // the text, or the option name of a named item
};

// Items are added at either end and read once each, front to back, in constant time.
// An item prepended after reading has begun is the next one read.
class ArgList {
 public:
  // Adds an item at the front (prepend) or the end.
  void AddText(bool prepend, std::string_view text);
  void AddNumber(bool prepend, int32_t number);
  void AddNamedNumber(bool prepend, const std::string& name, int32_t number);
  // A named option whose value is a text: only the name is kept, nothing reads the text.
  void AddNamedText(bool prepend, const std::string& name);

  // Returns the first item not read yet and marks it read; kind 0 when none is left.
  ArgValue NextArg();
  // NextArg without the copy: the item, valid until the list changes, or nullptr when
  // none is left.
  const ArgValue* TakeNextArg() { return next_ == items_.size() ? nullptr : &items_[next_++]; }
  // Drops every item.
  void FreeArgList() {
    // Every line end calls this, and most lines leave the list empty: clearing an empty
    // deque would still walk its nodes.
    if (!items_.empty()) items_.clear();
    next_ = 0;
  }
  bool empty() const { return items_.empty(); }

 private:
  void Add(bool prepend, ArgValue item);

  std::deque<ArgValue> items_;
  size_t next_ = 0;  // the first item not read yet
};

}  // namespace vorax
