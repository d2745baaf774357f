/*
 * Formats printf-style text into a std::string: Format returns a new one, and AppendFormat adds to
 * an existing one. AppendV first formats into a 256-byte stack buffer, and formats again straight
 * into the string when the text is longer.
 */
#include "support/format.h"

#include <cstdio>

namespace vorax {
namespace {

void AppendV(std::string& out, const char* fmt, va_list args) {
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given, so the first try takes a copy and leaves args for the
  // second call.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  // A formatting error appends nothing.
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  size_t old = out.size();
  // The extra byte holds vsnprintf's terminating null, which the next resize trims.
  out.resize(old + static_cast<size_t>(n) + 1);
  std::vsnprintf(out.data() + old, static_cast<size_t>(n) + 1, fmt, args);
  out.resize(old + static_cast<size_t>(n));
}

}  // namespace

std::string Format(const char* fmt, ...) {
  std::string out;
  va_list args;
  va_start(args, fmt);
  AppendV(out, fmt, args);
  va_end(args);
  return out;
}

void AppendFormat(std::string& out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  AppendV(out, fmt, args);
  va_end(args);
}

}  // namespace vorax
