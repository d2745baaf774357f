// The console pair: the standard output and the standard error, buffered, reach a
// shared file in the order of their writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "driver/console.h"
#include "test_support.h"

namespace vorax::test {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  ::lseek(fd, 0, SEEK_SET);
  char block[4096];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0) text.append(block, static_cast<size_t>(n));
  return text;
}

// Both buffers write to one file, as "2>&1" makes them: the text comes out in the
// order it was written, single characters and long texts alike, and what one stream
// holds is written out before the other's next text.
TEST(Console, PairKeepsTheOrderOfWrites) {
  std::string path = MakeTempDir() + "/console";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string big(100000, 'x');
  {
    ConsoleBuf out_buf(fd), err_buf(fd);
    out_buf.Pair(&err_buf);
    err_buf.Pair(&out_buf);
    std::ostream out(&out_buf), err(&err_buf);
    err << "banner\n";
    out << 'L' << "isting line\n";
    err << "message " << 42 << '\n';
    err << big;
    out << "end\n";
    EXPECT_EQ(ReadAll(fd), "banner\nListing line\nmessage 42\n" + big);  // held: "end\n"
  }
  EXPECT_EQ(ReadAll(fd), "banner\nListing line\nmessage 42\n" + big + "end\n");
  ::close(fd);
}

}  // namespace
}  // namespace vorax::test
