// The language server's transport: JSON-RPC messages framed by a Content-Length header,
// read from a file descriptor and written to a stream.
#pragma once

#include <ostream>
#include <string>

namespace vorax::lsp {

class MessageReader {
 public:
  explicit MessageReader(int fd) : fd_(fd) {}

  // The next message's content; false at the end of the input. A header block without
  // a usable Content-Length is skipped and gives an empty content (the caller answers
  // with a parse error).
  bool Next(std::string& content);
  // True when more input is at hand at once (buffered or readable without waiting).
  bool HasPending();

 private:
  // Reads more bytes into the buffer; false at the end of the input.
  bool Fill();

  int fd_;
  std::string buffer_;
  size_t start_ = 0;  // the unread part begins here
};

// Writes content with its header and flushes.
void WriteMessage(std::ostream& out, const std::string& content);

}  // namespace vorax::lsp
