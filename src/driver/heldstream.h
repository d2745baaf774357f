// A stream buffer for the standard error stream that can hold back what is written and
// let it through later: the banner is written first, but whether it shows is known only
// once the command line is read (--help, --version) or the run has ended (--quiet).
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace vorax {

class HoldingBuffer : public std::streambuf {
 public:
  explicit HoldingBuffer(std::ostream& target) : target_(target) {}

  // Collects what is written from now on.
  void Hold() { holding_ = true; }
  // Writes what was collected, except its first skip characters, and lets everything
  // through from now on.
  void Release(size_t skip = 0);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  std::ostream& target_;
  bool holding_ = false;
  std::string held_;
};

}  // namespace vorax
