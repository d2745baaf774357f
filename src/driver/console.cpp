/*
 * Each write to one stream of the pair first makes the other stream write out its held text, then
 * adds the new text to this stream's own held text; that text goes out with write(2) once it
 * reaches 64 KiB, on sync or on destruction.
 */
#include "driver/console.h"

#include <cerrno>

#include <unistd.h>

namespace vorax {

ConsoleBuf::int_type ConsoleBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ConsoleBuf::xsputn(const char* s, std::streamsize n) {
  if (other_ != nullptr && !other_->held_.empty()) other_->WriteOut();
  held_.append(s, static_cast<size_t>(n));
  if (held_.size() >= kLimit) WriteOut();
  return n;
}

bool ConsoleBuf::WriteOut() {
  size_t done = 0;
  bool ok = true;
  while (done < held_.size()) {
    ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
    // An interrupted write is retried; a failed or zero-byte write ends the loop, and the rest of
    // the text is dropped with the held text.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  held_.clear();
  return ok;
}

}  // namespace vorax
