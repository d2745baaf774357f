// The process's standard output and standard error, buffered as a pair that keeps the
// order of their writes: before one stream takes new text, the other writes out what
// it holds. A shared file or terminal gets the two streams interleaved exactly as if
// each write went out at once, with one write(2) per switch between the streams (or
// per full buffer) instead of one per message line.
#pragma once

#include <streambuf>
#include <string>

namespace vorax {

class ConsoleBuf : public std::streambuf {
 public:
  explicit ConsoleBuf(int fd) : fd_(fd) {}
  ConsoleBuf(const ConsoleBuf&) = delete;
  ConsoleBuf& operator=(const ConsoleBuf&) = delete;
  ~ConsoleBuf() override { WriteOut(); }

  // The stream whose text is written out before this one takes any.
  void Pair(ConsoleBuf* other) { other_ = other; }

 protected:
  // No put area: every character and every text comes through these two, so that the
  // other stream is written out first.
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  // Writes out the held text; false when the write fails (the text is dropped then,
  // as an unbuffered stream would have lost it, and the stream goes on).
  bool WriteOut();

  static constexpr size_t kLimit = 64 * 1024;
  int fd_;
  ConsoleBuf* other_ = nullptr;
  std::string held_;
};

}  // namespace vorax
