/*
 * Reads LSP messages from a file descriptor into one growing buffer, and writes messages with
 * their Content-Length header. Next finds the empty line that ends a header block, reads
 * Content-Length from it, then calls Fill until the whole content is buffered. start_ marks the
 * unread part, so bytes past one message stay for the next. HasPending looks at that buffer before
 * polling the descriptor.
 */
#include "lsp/transport.h"

#include <cerrno>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

#include "support/ascii.h"

namespace vorax::lsp {

namespace {

// A content larger than this is refused: no editor sends one near it.
constexpr size_t kMaxContent = size_t{256} << 20;

}  // namespace

bool MessageReader::Fill() {
  // Compacts only once the read part is over half the buffer, so the bytes moved are fewer than
  // those dropped.
  if (start_ > 0 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // An end of input (0) and any read error other than EINTR both end the reader.
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

bool MessageReader::HasPending() {
  if (start_ < buffer_.size()) return true;
  pollfd p{fd_, POLLIN, 0};
  // A timeout of 0 polls without waiting.
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool MessageReader::Next(std::string& content) {
  // The header block ends with an empty line.
  size_t end;
  while ((end = buffer_.find("\r\n\r\n", start_)) == std::string::npos) {
    if (!Fill()) return false;
  }
  std::string header = buffer_.substr(start_, end - start_);
  start_ = end + 4;
  long long length = -1;
  size_t at = 0;
  while (at <= header.size()) {
    size_t nl = header.find("\r\n", at);
    std::string line = header.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    size_t colon = line.find(':');
    if (colon != std::string::npos && EqualNoCase(line.substr(0, colon), "Content-Length")) {
      char* stop = nullptr;
      // strtoll skips the blanks after the colon; a later Content-Length line overrides an earlier
      // one.
      length = std::strtoll(line.c_str() + colon + 1, &stop, 10);
      if (stop == line.c_str() + colon + 1) length = -1;
    }
    if (nl == std::string::npos) break;
    at = nl + 2;
  }
  content.clear();
  // The header block is already consumed, so a missing or oversized length gives an empty content
  // and the next call starts right after that block.
  if (length < 0 || static_cast<unsigned long long>(length) > kMaxContent) return true;
  while (buffer_.size() - start_ < static_cast<size_t>(length)) {
    if (!Fill()) return false;
  }
  content = buffer_.substr(start_, static_cast<size_t>(length));
  start_ += static_cast<size_t>(length);
  return true;
}

void WriteMessage(std::ostream& out, const std::string& content) {
  out << "Content-Length: " << content.size() << "\r\n\r\n" << content;
  out.flush();
}

}  // namespace vorax::lsp
