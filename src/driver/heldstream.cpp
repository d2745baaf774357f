/*
 * While holding, writes are appended to held_; otherwise they go straight to target_. Release
 * sends the held text minus its first skip characters, and sync flushes the target only when not
 * holding.
 */
#include "driver/heldstream.h"

namespace vorax {

void HoldingBuffer::Release(size_t skip) {
  if (holding_ && skip < held_.size()) {
    target_.write(held_.data() + skip, static_cast<std::streamsize>(held_.size() - skip));
  }
  held_.clear();
  holding_ = false;
}

HoldingBuffer::int_type HoldingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize HoldingBuffer::xsputn(const char* s, std::streamsize n) {
  if (holding_) {
    held_.append(s, static_cast<size_t>(n));
  } else {
    target_.write(s, n);
  }
  return n;
}

int HoldingBuffer::sync() {
  if (!holding_) target_.flush();
  return 0;
}

}  // namespace vorax
