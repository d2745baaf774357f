// INCLUDE and the stack of source files: nesting and its limit, files that cannot be
// opened, the file names and line numbers of the error file, and the state that a
// pass leaves behind. Words are those of the 12-bit core (tzk10).

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "driver/assembly.h"
#include "run_output.h"
#include "test_support.h"

namespace vorax::test {
namespace {

constexpr uint16_t kNop = 0x000;
constexpr uint16_t kSleep = 0x003;
constexpr uint16_t kClrwdt = 0x004;
constexpr uint16_t kClrw = 0x040;
constexpr uint16_t kBsf3 = 0x503;  // BSF 3 (message 7, bit 0)

// INCLUDE names files relative to the current directory: the run is made in a fresh
// folder holding the files, as the current directory, with options then "prog".
RunResult RunInFolder(const std::map<std::string, std::string>& files,
                      std::vector<std::string> args = {}) {
  RunResult r;
  r.dir = MakeTempDir();
  for (const auto& [name, content] : files) {
    std::filesystem::path path = r.dir + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(r.dir);
  args.push_back("prog");
  std::ostringstream out, err;
  r.exit_code = RunAssembler(args, out, err);
  std::filesystem::current_path(saved);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The listing's first page below its column heads.
std::string ListingBody(const RunResult& r) {
  std::string lst = r.Read("prog.lst");
  const std::string heads = "Line   PC    Opcode\n\n";
  size_t start = lst.find(heads);
  if (start == std::string::npos) return "<no listing>";
  start += heads.size();
  return lst.substr(start, lst.find('\f', start) - start);
}

// The main file includes inc1.inc, and each incN.inc includes the next one: eight
// levels are read; the ninth INCLUDE, in inc8.inc, is message 17 and is passed over.
TEST(Include, EightLevelsNestAndANinthIsTooDeep) {
  std::map<std::string, std::string> files;
  files["prog.asm"] = " DATA 0\n INCLUDE 'inc1.inc'\n DATA 0x20\n END\n";
  for (int i = 1; i <= 8; ++i) {
    files["inc" + std::to_string(i) + ".inc"] = " DATA " + std::to_string(i) + "\n INCLUDE 'inc" +
                                                std::to_string(i + 1) + ".inc'\n DATA 0x1" +
                                                std::to_string(i) + "\n";
  }
  files["inc9.inc"] = " DATA 9\n";
  RunResult r = RunInFolder(files);
  EXPECT_EQ(ObjectWords(r), (Words{0, 1, 2, 3, 4, 5, 6, 7, 8, 0x18, 0x17, 0x16, 0x15, 0x14, 0x13,
                                   0x12, 0x11, 0x20}));
  // Listing line 18: the INCLUDE of inc8.inc, its file's line 2.
  EXPECT_EQ(r.Read("prog.erl"), "INC8.INC(2,0);Fatal: [Fatal 1] : line 18 : File Nesting Error - Too Deep\n");
  EXPECT_EQ(r.exit_code, 31);
}

// Error lines name the file being read, upper-cased as its INCLUDE wrote it, with its
// own line numbers; after it the including file goes on with its own count.
TEST(Include, ErrorLinesNameTheFileAndLineBeingRead) {
  RunResult r = RunInFolder({{"prog.asm", " BSF 3\n INCLUDE 'sub/Part.inc' ; comment\n BSF 3\n END\n"},
                             {"sub/Part.inc", " NOP\n BSF 3\n"}});
  EXPECT_EQ(r.Read("prog.erl"),
            "PROG.ASM(1,0);Warning: [Warning 1] : line 1 : Missing Comma\n"
            "SUB/PART.INC(2,0);Warning: [Warning 2] : line 4 : Missing Comma\n"
            "PROG.ASM(3,0);Warning: [Warning 3] : line 5 : Missing Comma\n");
  EXPECT_EQ(ObjectWords(r), (Words{kBsf3, kNop, kBsf3, kBsf3}));
}

// A file that cannot be opened: message 19 with the system's reason, a line end of its
// own and so an empty line, in all three places; the including file goes on.
TEST(Include, FileThatCannotBeOpened) {
  struct Case {
    const char* target;
    int error;
  };
  const Case cases[] = {{"nosuch.inc", ENOENT}, {"folder", EISDIR}, {"", ENOENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    RunResult r = RunInFolder({{"prog.asm", std::string(" INCLUDE '") + c.target + "' ; gone\n NOP\n END\n"},
                               {"folder/file.inc", " CLRW\n"}});
    std::string message = std::string("Fatal: [Fatal 1] : line 1 : Cannot Open File: ") +
                          std::strerror(c.error) + "\n\n";
    EXPECT_EQ(r.Read("prog.erl"), "PROG.ASM(1,0);" + message);
    EXPECT_NE(r.err.find("\n" + message + "3 lines compiled"), std::string::npos) << r.err;
    EXPECT_EQ(ListingBody(r), std::string("0001                INCLUDE '") + c.target + "' ; gone\n" + message +
                                  "0002   0000  0000   NOP\n"
                                  "0003         0000   END\n");
    EXPECT_EQ(ObjectWords(r), Words{kNop});
    EXPECT_EQ(r.exit_code, 31);
  }
}

// A string of one character is a character constant, so INCLUDE gets a NUMBER; two
// characters are a file name.
TEST(Include, OneCharacterIsNoFileName) {
  RunResult r = RunInFolder(
      {{"prog.asm", " INCLUDE 'x'\n INCLUDE \"x\"\n INCLUDE 'xy'\n END\n"}, {"x", " NOP\n"}, {"xy", " SLEEP\n"}});
  EXPECT_EQ(Messages(r), (Texts{"Bad string syntax", "Bad string syntax"}));
  EXPECT_EQ(ObjectWords(r), Words{kSleep});
}

// A file that includes itself is read again from its start at every level, until the
// ninth INCLUDE is too deep; then each level goes on after its INCLUDE.
TEST(Include, FileIncludingItselfStopsAtTheDepthLimit) {
  RunResult r = RunInFolder(
      {{"prog.asm", " INCLUDE 'self.inc'\n END\n"}, {"self.inc", " DATA 1\n INCLUDE 'self.inc'\n DATA 2\n"}});
  EXPECT_EQ(ObjectWords(r), (Words{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(Messages(r), Texts{"File Nesting Error - Too Deep"});
}

// END at the eighth level of inclusion ends pass 1 with the stack full. Pass 2 starts
// with an empty stack, in the main file under its own name, and reads the same.
TEST(Include, EndInsideAnIncludedFileLeavesNothingForPass2) {
  RunResult r = RunInFolder(
      {{"prog.asm", " BSF 3\n INCLUDE 'loop.inc'\n CLRW\n"}, {"loop.inc", " DATA 7\n INCLUDE 'loop.inc'\n END\n"}});
  EXPECT_EQ(ObjectWords(r), (Words{kBsf3, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(r.Read("prog.erl"),
            "PROG.ASM(1,0);Warning: [Warning 1] : line 1 : Missing Comma\n"
            "LOOP.INC(2,0);Fatal: [Fatal 1] : line 18 : File Nesting Error - Too Deep\n");
  EXPECT_EQ(r.err.find("Missing END statement"), std::string::npos);
}

// An included file whose last line has no line end: that line still ends there, also
// when it is a comment, and the including file's next line is a line of its own. No
// input has ended, so the cut-off comment is no message 12.
TEST(Include, LastLineWithoutLineEnd) {
  RunResult r = RunInFolder({{"prog.asm", " INCLUDE 'a.inc'\n CLRW\n INCLUDE 'b.inc'\n CLRWDT\n END\n"},
                             {"a.inc", " NOP"},
                             {"b.inc", " SLEEP ; cut"}});
  EXPECT_EQ(ObjectWords(r), (Words{kNop, kClrw, kSleep, kClrwdt}));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ListingBody(r),
            "0001                INCLUDE 'a.inc'\n"
            "0002   0000  0000   NOP\n"
            "0003   0001  0040   CLRW\n"
            "0004                INCLUDE 'b.inc'\n"
            "0005   0002  0003   SLEEP ; cut\n"
            "0006   0003  0004   CLRWDT\n"
            "0007         0000   END\n");
}

// The parser and the skipper see one token stream: a block may begin in an included
// file and end in the including one, and a skip goes on across the file's end.
TEST(Include, ConditionalBlocksSpanFiles) {
  RunResult r = RunInFolder({{"prog.asm", " INCLUDE 'open.inc'\n SLEEP\n ELSE\n CLRWDT\n ENDIF\n CLRW\n END\n"},
                             {"open.inc", " NOP\n IF 0\n NOP\n"}});
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ObjectWords(r), (Words{kNop, kClrwdt, kClrw}));
}

}  // namespace
}  // namespace vorax::test
