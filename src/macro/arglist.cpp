#include "macro/arglist.h"

#include <utility>

namespace vorax {
namespace {

int32_t Low16(int32_t number) { return number & 0xFFFF; }

}  // namespace

void ArgList::Add(bool prepend, ArgValue item) {
  if (prepend && next_ > 0) {
    // The items before next_ have been read: the slot just before the unread ones
    // takes the new item, which is then the next one read.
    items_[--next_] = std::move(item);
  } else if (prepend) {
    items_.push_front(std::move(item));
  } else {
    items_.push_back(std::move(item));
  }
}

void ArgList::AddText(bool prepend, std::string_view text) {
  Add(prepend, {ARG_TEXT, -1, std::string(text)});
}

void ArgList::AddNumber(bool prepend, int32_t number) {
  Add(prepend, {ARG_NUMBER, Low16(number), std::string()});
}

void ArgList::AddNamedNumber(bool prepend, const std::string& name, int32_t number) {
  Add(prepend, {ARG_NAMED_NUMBER, Low16(number), name});
}

void ArgList::AddNamedText(bool prepend, const std::string& name) {
  Add(prepend, {ARG_NAMED_TEXT, -1, name});
}

ArgValue ArgList::NextArg() {
  if (next_ == items_.size()) return {};
  return items_[next_++];
}

}  // namespace vorax
