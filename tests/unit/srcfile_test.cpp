// Source files read once: a name's bytes as first read serve the whole run; what
// cannot be a source, and why; the bound on the bytes held; the pieces read back the
// way the DOS text mode read them; two passes over files changed between them.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "input/srcfile.h"
#include "parser/actions.h"
#include "test_support.h"

namespace vorax::test {
namespace {

std::string WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A name is read at its first request, and every later request gets the same bytes,
// also after the file changed. A name that could not be read stays so, with its
// reason, also once the file exists: both passes see the same.
TEST(SourceTexts, ANameIsReadOnceForTheRun) {
  std::string dir = MakeTempDir();
  SourceTexts texts;
  const SourceText* first = texts.Load(WriteFile(dir + "/a.inc", "NOP\r\n"));
  ASSERT_NE(first, nullptr);
  WriteFile(dir + "/a.inc", "CHANGED\n");
  EXPECT_EQ(texts.Load(dir + "/a.inc"), first);
  EXPECT_EQ(first->bytes, "NOP\r\n");
  EXPECT_FALSE(first->read_failed);

  errno = 0;
  EXPECT_EQ(texts.Load(dir + "/late.inc"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  WriteFile(dir + "/late.inc", "NOP\n");
  errno = 0;
  EXPECT_EQ(texts.Load(dir + "/late.inc"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(texts.bytes_held(), 5u);
}

// A directory, a device (also behind a symbolic link) and a missing file cannot be
// sources; the device is never read, so /dev/zero does not keep the run busy.
TEST(SourceTexts, WhatCannotBeASource) {
  std::string dir = MakeTempDir();
  std::filesystem::create_directory(dir + "/folder");
  std::filesystem::create_symlink("/dev/zero", dir + "/zero.asm");
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {{dir + "/folder", EISDIR},   {"/dev/zero", ENOTSUP},
                        {"/dev/null", ENOTSUP},      {dir + "/zero.asm", ENOTSUP},
                        {dir + "/missing", ENOENT},  {"", ENOENT}};
  SourceTexts texts;
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(texts.Load(c.name), nullptr) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
  EXPECT_EQ(texts.bytes_held(), 0u);
}

// All the texts of a run together stay within the byte limit: a file that would go
// beyond it is refused (EFBIG), whether its size is known before reading or shows
// only as it is read (a /proc file says it has 0 bytes; so would a FIFO). A file that
// still fits is read after a refused one, up to the limit exactly.
TEST(SourceTexts, BytesHeldStayWithinTheLimit) {
  std::string dir = MakeTempDir();
  SourceTexts texts(10);
  EXPECT_NE(texts.Load(WriteFile(dir + "/six", "123456")), nullptr);
  errno = 0;
  EXPECT_EQ(texts.Load(WriteFile(dir + "/five", "12345")), nullptr);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_NE(texts.Load(WriteFile(dir + "/four", "1234")), nullptr);
  EXPECT_EQ(texts.bytes_held(), 10u);

  SourceTexts small(100);
  errno = 0;
  EXPECT_EQ(small.Load("/proc/self/status"), nullptr);
  EXPECT_EQ(errno, EFBIG);
  SourceTexts roomy;
  const SourceText* status = roomy.Load("/proc/self/status");
  ASSERT_NE(status, nullptr);
  EXPECT_GT(status->bytes.size(), 100u);  // read to its end, whatever its size said
}

// The pieces of a text, read with room for `size` characters, as "piece|piece|...";
// a failed read shows as "FAIL".
std::string Pieces(SourceFile& file, int size) {
  std::string out;
  std::vector<char> buffer(static_cast<size_t>(size));
  for (int guard = 0; guard < 100; ++guard) {
    int n = file.ReadLine(buffer.data(), size);
    if (n < 0) return out + "FAIL";
    if (n == 0 && file.at_end()) return out;
    out += std::string(buffer.data(), static_cast<size_t>(n)) + "|";
  }
  return out + "...";
}

// The bytes are given back as the DOS text mode read them: CR LF is one line end, a
// CR elsewhere is a character, 0x1A ends the file, a piece holds at most size - 1
// characters, and a NUL ends a piece's text. Rewinding gives the same pieces again.
TEST(SourceFileReads, PiecesAsTheTextModeReadThem) {
  struct Case {
    std::string bytes;
    const char* pieces;
  };
  const Case cases[] = {
      {"AB\r\nCD\r\n", "AB\n|CD\n|"},
      {"AB\rCD\n", "AB\rCD\n|"},
      {"AB\r", "AB\r|"},
      {"AB\r\x1A\n", "AB\r|"},
      {"AB\x1A" "CD\n", "AB|"},
      {"\x1A" "AB\n", ""},
      {"ABCDEFGHIJ\n", "ABCDEFG|HIJ\n|"},
      {"ABCDEF\r\nX", "ABCDEF\n|X|"},
      {std::string("A\0B\nC\n", 6), "A|C\n|"},
      {"", ""},
  };
  std::string dir = MakeTempDir();
  SourceTexts texts;
  int i = 0;
  for (const Case& c : cases) {
    SourceFile file;
    ASSERT_TRUE(file.Open(texts, WriteFile(dir + "/" + std::to_string(++i), c.bytes)));
    EXPECT_EQ(Pieces(file, 8), c.pieces) << i;
    file.Rewind();
    EXPECT_EQ(Pieces(file, 8), c.pieces) << i;
  }
}

// A file whose reading fails (the process's own memory file, at offset 0) gives its
// pieces up to the failure, then the failure; the scanner stops the run there.
TEST(SourceFileReads, AFailedReadShowsWhereItFailed) {
  SourceTexts texts;
  SourceFile file;
  ASSERT_TRUE(file.Open(texts, "/proc/self/mem"));
  EXPECT_EQ(Pieces(file, 8), "FAIL");
}

// The main source cannot be a folder or a device: the run ends before the first pass
// as for a file that cannot be opened, and a device is not read (no hang).
TEST(SourceTexts, MainSourceThatCannotBeASource) {
  for (const char* kind : {"folder", "device"}) {
    SCOPED_TRACE(kind);
    std::string dir = MakeTempDir();
    if (std::string(kind) == "folder") {
      std::filesystem::create_directory(dir + "/prog.asm");
    } else {
      std::filesystem::create_symlink("/dev/zero", dir + "/prog.asm");
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunAssembler({dir + "/prog"}, out, err), 2);
    EXPECT_EQ(Lines(err.str()).back(), "Can't open input file");
    EXPECT_FALSE(std::filesystem::exists(dir + "/prog.lst"));
  }
}

// Both passes read the bytes that the first one read, also when the main file and an
// included one change between the passes: the second pass emits the first pass's two
// words, not the four that the changed files hold.
class TwoPasses : public AssemblyTest {};

TEST_F(TwoPasses, FilesChangedBetweenThePassesReadAsBefore) {
  std::string dir = MakeTempDir();
  std::string inc = WriteFile(dir + "/inc.inc", " NOP\n");
  std::string main = WriteFile(dir + "/prog.asm", " INCLUDE '" + inc + "'\n NOP\n END\n");
  ResetStateAndSymbols();
  ASSERT_TRUE(a.source_file.Open(a.source_texts, main));
  for (int pass = 0; pass < 2; ++pass) {
    Pass(pass);
    if (a.state.SecondPass()) a.SelectObjectWriter();
    a.ResetPassState();
    ParseSource(a);
    EXPECT_EQ(a.encoder.location_counter, 2) << "pass " << pass;
    WriteFile(inc, " NOP\n NOP\n");
    WriteFile(main, " INCLUDE '" + inc + "'\n NOP\n NOP\n END\n");
  }
  EXPECT_EQ(a.diag.count(kFatal) + a.diag.count(kCritical), 0);
}

}  // namespace
}  // namespace vorax::test
