// The output files as a whole: they take their names only when a run completes, a run
// that stops leaves the files it found as they were, a write that fails is reported,
// and no output is ever one of the run's own inputs.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/assembly.h"
#include "driver/outfile.h"
#include "test_support.h"

namespace vorax::test {
namespace {

namespace fs = std::filesystem;

using Entries = std::map<std::string, std::string>;

// Every entry of the folder: a file's content, "-> target" for a symbolic link,
// "<folder>" for a folder. Temporary files left behind show up here too.
Entries Folder(const std::string& dir) {
  Entries entries;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (e.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      entries[name] = "<folder>";
    } else {
      std::ifstream f(e.path(), std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      entries[name] = s.str();
    }
  }
  return entries;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Names(const Entries& entries) {
  std::vector<std::string> names;
  for (const auto& [name, content] : entries) names.push_back(name);
  return names;
}

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text)) {
    if (l == line) return true;
  }
  return false;
}

const std::string kCleanSource = " NOP\n END\n";
// The INHX8M object of kCleanSource: one record with the word 0000 at address 0.
const std::string kCleanObject = ":020000000000FE\r\n:00000001FF\r\n\x1A";

// --- One output file ---

TEST(OutputFile, TakesItsNameOnlyWhenPublished) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "/a.lst", "old");
  {
    OutputFile f;
    ASSERT_TRUE(f.Open(dir + "/a.lst"));
    f << "new\n";
    ASSERT_TRUE(f.Finish());
    EXPECT_EQ(Folder(dir).at("a.lst"), "old");
    EXPECT_EQ(Folder(dir).size(), 2u);  // the old file and the temporary
    ASSERT_TRUE(f.Publish());
  }
  EXPECT_EQ(Folder(dir), (Entries{{"a.lst", "new\n"}}));

  // Discarded, or dropped without being published: the old file stays, no temporary.
  {
    OutputFile discarded, dropped;
    ASSERT_TRUE(discarded.Open(dir + "/a.lst"));
    ASSERT_TRUE(dropped.Open(dir + "/b.lst"));
    discarded << "newer\n";
    dropped << "newer\n";
    discarded.Discard();
  }
  EXPECT_EQ(Folder(dir), (Entries{{"a.lst", "new\n"}}));
}

TEST(OutputFile, RefusesWhatAnOpenForWritingWouldRefuse) {
  std::string dir = MakeTempDir();
  fs::create_directory(dir + "/a.lst");
  OutputFile f;
  errno = 0;
  EXPECT_FALSE(f.Open(dir + "/a.lst"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(f.Open(dir + "/missing/a.lst"));
  EXPECT_EQ(Folder(dir), (Entries{{"a.lst", "<folder>"}}));
}

TEST(OutputFile, PermissionsAreThoseAnOpenWouldGive) {
  std::string dir = MakeTempDir();
  mode_t saved = ::umask(027);
  WriteFile(dir + "/old.lst", "old");
  ::chmod((dir + "/old.lst").c_str(), 0604);
  OutputFile fresh, replacing;
  bool opened = fresh.Open(dir + "/new.lst") && replacing.Open(dir + "/old.lst");
  ::umask(saved);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(fresh.Publish());
  ASSERT_TRUE(replacing.Publish());
  struct stat st;
  ASSERT_EQ(::stat((dir + "/new.lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // 0666 less the umask
  ASSERT_EQ(::stat((dir + "/old.lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);  // the replaced file's own
}

// A device that refuses every write with ENOSPC stands for a full disk.
TEST(OutputFile, FailedWriteIsKeptWithItsReason) {
  int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  int fd2 = ::dup(fd);

  // More than the buffer holds: the write fails on the way, and what follows is dropped.
  FdStreamBuf overflowing(16);
  overflowing.Attach(fd);
  std::ostream out(&overflowing);
  out << std::string(40, 'x');
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(overflowing.error(), ENOSPC);
  EXPECT_FALSE(overflowing.Close());
  EXPECT_EQ(overflowing.error(), ENOSPC);

  // A text that stays in the buffer fails when it is written out at the close.
  FdStreamBuf buffered(16);
  buffered.Attach(fd2);
  std::ostream short_out(&buffered);
  short_out << "x";
  EXPECT_TRUE(short_out.good());
  EXPECT_FALSE(buffered.Close());
  EXPECT_EQ(buffered.error(), ENOSPC);
}

// --- Runs ---

// A run whose source bears the name of one of its outputs stops before writing
// anything, with the exit code of that output's open failure; a name that the run does
// not write with its format is no conflict.
TEST(Outputs, SourceNamedLikeAnOutputIsRefused) {
  struct Case {
    std::vector<std::string> options;
    std::string ext;
    int code;  // 30: the run does not write a file with that extension
  };
  const Case cases[] = {
      {{}, "lst", 4},
      {{}, "obj", 5},
      {{"/F", "inhx8s"}, "obh", 5},
      {{"/F", "inhx8s"}, "obl", 5},
      {{"/F", "ice"}, "map", 6},
      {{}, "erl", 6},  // a clean run would remove it at its end
      {{"/F", "ice"}, "ref", 9},
      {{}, "sym", 9},
      {{"/F", "ice"}, "sym", 30},
      {{}, "ref", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext + (c.options.empty() ? "" : " " + c.options[1]));
    RunResult r;
    r.dir = MakeTempDir();
    std::string source = "prog." + c.ext;
    WriteFile(r.dir + "/" + source, kCleanSource);
    std::vector<std::string> args = c.options;
    args.push_back("{dir}/" + source);
    RunIn(r, args);
    EXPECT_EQ(r.exit_code, c.code);
    if (c.code == 30) {
      EXPECT_EQ(Folder(r.dir).at(source), kCleanSource);
      EXPECT_TRUE(r.Exists("prog.lst"));
      continue;
    }
    std::string path = r.dir + "/" + source;
    EXPECT_TRUE(HasLine(r.err, "Output file " + path + " is the source file " + path)) << r.err;
    EXPECT_EQ(Folder(r.dir), (Entries{{source, kCleanSource}}));
  }
}

// A link to the source, symbolic or hard, is the source too.
TEST(Outputs, OutputLinkedToTheSourceIsRefused) {
  RunResult r;
  r.dir = MakeTempDir();
  WriteFile(r.dir + "/prog.asm", kCleanSource);
  fs::create_symlink("prog.asm", r.dir + "/prog.lst");
  RunIn(r, {"{dir}/prog"});
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_TRUE(HasLine(r.err, "Output file " + r.dir + "/prog.lst is the source file " + r.dir + "/prog.asm"))
      << r.err;
  EXPECT_EQ(Folder(r.dir), (Entries{{"prog.asm", kCleanSource}, {"prog.lst", "-> prog.asm"}}));

  RunResult hard;
  hard.dir = MakeTempDir();
  WriteFile(hard.dir + "/prog.asm", kCleanSource);
  fs::create_hard_link(hard.dir + "/prog.asm", hard.dir + "/prog.sym");
  RunIn(hard, {"{dir}/prog"});
  EXPECT_EQ(hard.exit_code, 9);
  EXPECT_EQ(Folder(hard.dir), (Entries{{"prog.asm", kCleanSource}, {"prog.sym", kCleanSource}}));
}

// An included file named like an output: found before the outputs are opened when the
// first pass read it, and before any is put in place when only the second pass did
// (an IF on a symbol defined further down is false in the first pass).
TEST(Outputs, IncludedFileNamedLikeAnOutputIsRefused) {
  for (bool second_pass_only : {false, true}) {
    SCOPED_TRACE(second_pass_only ? "included in the second pass" : "included in both");
    RunResult r;
    r.dir = MakeTempDir();
    std::string include = " INCLUDE \"" + r.dir + "/prog.erl\"\n";
    std::string source = second_pass_only ? " IF LATER\n" + include + " ENDIF\nLATER EQU 1\n END\n"
                                           : include + " END\n";
    WriteFile(r.dir + "/prog.asm", source);
    WriteFile(r.dir + "/prog.erl", " NOP\n");
    RunIn(r, {"{dir}/prog"});
    EXPECT_EQ(r.exit_code, 6);
    EXPECT_TRUE(HasLine(r.err, "Output file " + r.dir + "/prog.erl is the include file " + r.dir +
                                   "/prog.erl"))
        << r.err;
    EXPECT_EQ(Folder(r.dir), (Entries{{"prog.asm", source}, {"prog.erl", " NOP\n"}}));
  }
}

// A run that completes puts every output in place, replacing a symbolic link of an
// output's name rather than writing through it, and removes the error file of an
// earlier run when it has nothing to report.
TEST(Outputs, CompletedRunReplacesLinksAndOldFiles) {
  RunResult r;
  r.dir = MakeTempDir();
  WriteFile(r.dir + "/prog.asm", kCleanSource);
  WriteFile(r.dir + "/target", "kept");
  fs::create_symlink("target", r.dir + "/prog.obj");
  fs::create_symlink("nowhere/prog.sym", r.dir + "/prog.sym");
  WriteFile(r.dir + "/prog.erl", "an earlier run's messages\n");
  RunIn(r, {"{dir}/prog"});
  EXPECT_EQ(r.exit_code, 30);
  Entries after = Folder(r.dir);
  EXPECT_EQ(Names(after), (std::vector<std::string>{"prog.asm", "prog.lst", "prog.obj", "prog.sym", "target"}));
  EXPECT_EQ(after["target"], "kept");
  EXPECT_EQ(after["prog.obj"], kCleanObject);
  EXPECT_EQ(after["prog.sym"].substr(0, 1), "$");
}

// What is not a file is written to, not replaced: a link to a device stays a link
// (the device gets the output, and a write it refuses stops the run), and so does a
// device named as an output.
TEST(Outputs, DevicesAreWrittenToNotReplaced) {
  struct stat null_before;
  ASSERT_EQ(::stat("/dev/null", &null_before), 0);
  RunResult r;
  r.dir = MakeTempDir();
  WriteFile(r.dir + "/prog.asm", kCleanSource);
  fs::create_symlink("/dev/null", r.dir + "/prog.lst");
  RunIn(r, {"--depfile=/dev/null", "{dir}/prog"});
  EXPECT_EQ(r.exit_code, 30) << r.err;
  EXPECT_TRUE(fs::is_symlink(r.dir + "/prog.lst"));
  struct stat null_after;
  ASSERT_EQ(::stat("/dev/null", &null_after), 0);
  EXPECT_TRUE(S_ISCHR(null_after.st_mode));
  EXPECT_EQ(null_after.st_rdev, null_before.st_rdev);

  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  fs::remove(r.dir + "/prog.sym");
  fs::create_symlink("/dev/full", r.dir + "/prog.sym");
  RunIn(r, {"{dir}/prog"});
  EXPECT_EQ(r.exit_code, 9);
  EXPECT_TRUE(r.err.ends_with("Can't write " + r.dir + "/prog.sym: No space left on device\n")) << r.err;
  EXPECT_TRUE(fs::is_symlink(r.dir + "/prog.sym"));
}

// A stop in the second pass: a line of 254 letters, in a file that only the second
// pass includes, overflows the scanner's buffer. The files of the run before stay as
// they were, and no temporary file is left.
TEST(Outputs, StopInTheSecondPassLeavesTheEarlierRunsFiles) {
  RunResult r;
  r.dir = MakeTempDir();
  WriteFile(r.dir + "/prog.asm", " MOVLW 0x123\n END\n");  // a Warning: the .erl is kept
  RunIn(r, {"{dir}/prog"});
  ASSERT_EQ(r.exit_code, 31);
  WriteFile(r.dir + "/long.inc", std::string(254, 'A') + "\n");
  WriteFile(r.dir + "/prog.asm", " IF LATER\n INCLUDE \"" + r.dir + "/long.inc\"\n ENDIF\nLATER EQU 1\n END\n");
  Entries before = Folder(r.dir);
  EXPECT_EQ(Names(before), (std::vector<std::string>{"long.inc", "prog.asm", "prog.erl", "prog.lst",
                                                      "prog.obj", "prog.sym"}));
  RunIn(r, {"{dir}/prog"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.ends_with("pclex input buffer overflowed\n")) << r.err;
  EXPECT_EQ(Folder(r.dir), before);
}

// Makes a run in a child process (a death test's), its standard error on the child's,
// and ends the process with the run's exit code.
[[noreturn]] void ExitWithRun(const std::vector<std::string>& args) {
  std::ostringstream out;
  int code = RunAssembler(args, out, std::cerr);
  std::cerr.flush();
  std::_Exit(code);
}

// The same in a process whose files cannot grow past limit bytes: a write beyond
// fails with EFBIG.
[[noreturn]] void RunWithFileSizeLimit(const std::vector<std::string>& args, rlim_t limit) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit size_limit = {limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &size_limit);
  ExitWithRun(args);
}

// The same as the user and group `id` (the process must be root's).
[[noreturn]] void RunAsUser(const std::vector<std::string>& args, unsigned id) {
  if (::setgid(id) != 0 || ::setuid(id) != 0) std::_Exit(99);
  ExitWithRun(args);
}

// A write that fails (here: the file size limit, as a full disk would) stops the run
// with the file's name and the system's reason, and puts no output in place.
TEST(Outputs, FailedWriteStopsAndPublishesNothing) {
  RunResult r;
  r.dir = MakeTempDir();
  std::string source;
  for (int i = 0; i < 300; ++i) source += " NOP ; a line of the listing\n";
  source += " END\n";
  WriteFile(r.dir + "/prog.asm", source);
  WriteFile(r.dir + "/prog.lst", "an earlier listing\n");
  const std::vector<std::string> args = {r.dir + "/prog"};
  // The listing grows past 4096 bytes, the object and the symbol file stay below.
  // Standard error: the banner's two lines, then the failure, and no summary.
  EXPECT_EXIT(RunWithFileSizeLimit(args, 4096), testing::ExitedWithCode(4),
              "^[^\n]*\n[^\n]*\nCan't write [^\n]*/prog\\.lst: File too large\n$");
  EXPECT_EQ(Folder(r.dir), (Entries{{"prog.asm", source}, {"prog.lst", "an earlier listing\n"}}));
}

// An output that cannot be opened stops the run with its text and exit code (tested
// with the other open failures in cmdline_test.cpp), and leaves the set of files that
// the run always left: at the second pass's set-up, the outputs opened before it
// appear as empty files, but a file of an earlier run is not emptied; in the output
// phase, the listing, object and error files are complete and put in place.
TEST(Outputs, CannotOpenLeavesEarlierFilesAsTheyWere) {
  RunResult r;
  r.dir = MakeTempDir();
  WriteFile(r.dir + "/prog.asm", kCleanSource);
  WriteFile(r.dir + "/prog.lst", "an earlier listing\n");
  fs::create_directory(r.dir + "/prog.erl");
  RunIn(r, {"{dir}/prog"});
  EXPECT_EQ(r.exit_code, 6);
  EXPECT_EQ(Folder(r.dir), (Entries{{"prog.asm", kCleanSource},
                                    {"prog.erl", "<folder>"},
                                    {"prog.lst", "an earlier listing\n"},
                                    {"prog.obj", ""}}));

  RunResult late;
  late.dir = MakeTempDir();
  WriteFile(late.dir + "/prog.asm", kCleanSource);
  WriteFile(late.dir + "/prog.lst", "an earlier listing\n");
  fs::create_directory(late.dir + "/prog.sym");
  RunIn(late, {"{dir}/prog"});
  EXPECT_EQ(late.exit_code, 9);
  Entries after = Folder(late.dir);
  EXPECT_EQ(Names(after), (std::vector<std::string>{"prog.asm", "prog.erl", "prog.lst", "prog.obj", "prog.sym"}));
  EXPECT_NE(after["prog.lst"].find("Cross-Reference Listing"), std::string::npos);
  EXPECT_EQ(after["prog.obj"], kCleanObject);
  EXPECT_EQ(after["prog.erl"], "");
}

// Where no temporary file can take an output's place, an existing output that may be
// written is written over in place, as before, so that such a run still completes. A
// folder that takes no new file: made immutable (which binds root too).
TEST(Outputs, WrittenInPlaceInAFolderThatTakesNoNewFile) {
  RunResult r;
  r.dir = MakeTempDir();
  WriteFile(r.dir + "/prog.asm", kCleanSource);
  for (const char* ext : {"lst", "obj", "sym", "erl"}) WriteFile(r.dir + "/prog." + ext, "old");
  struct ImmutableFolder {
    int fd, flags = 0;
    bool set = false;
    explicit ImmutableFolder(const std::string& dir) : fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY)) {
      if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return;
      int immutable = flags | FS_IMMUTABLE_FL;
      set = ::ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0;
    }
    ~ImmutableFolder() {
      if (set) ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      if (fd >= 0) ::close(fd);
    }
  };
  {
    ImmutableFolder folder(r.dir);
    if (!folder.set) GTEST_SKIP() << "a folder cannot be made immutable here";
    RunIn(r, {"{dir}/prog"});
  }
  EXPECT_EQ(r.exit_code, 30);
  Entries after = Folder(r.dir);
  EXPECT_EQ(Names(after), (std::vector<std::string>{"prog.asm", "prog.erl", "prog.lst", "prog.obj", "prog.sym"}));
  EXPECT_NE(after["prog.lst"].find("Cross-Reference Listing"), std::string::npos);
  EXPECT_EQ(after["prog.obj"], kCleanObject);
  EXPECT_EQ(after["prog.erl"], "");  // emptied, and the folder refuses its removal
}

// Files of another user, in a folder with the sticky bit (where only their owner may
// replace them): written over in place, so they keep their owner.
TEST(Outputs, WrittenInPlaceForAnotherUsersFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  constexpr unsigned kNobody = 65534;
  std::string dir = MakeTempDir();
  std::string shared = dir + "/shared";
  fs::create_directory(shared);
  ::chmod(dir.c_str(), 0755);
  ::chmod(shared.c_str(), 01777);
  WriteFile(shared + "/prog.asm", kCleanSource);
  for (const char* ext : {"lst", "obj", "sym", "erl"}) {
    WriteFile(shared + "/prog." + ext, "old");
    ::chmod((shared + "/prog." + ext).c_str(), 0666);
  }
  EXPECT_EXIT(RunAsUser({shared + "/prog"}, kNobody), testing::ExitedWithCode(30), "");
  Entries after = Folder(shared);
  EXPECT_EQ(Names(after), (std::vector<std::string>{"prog.asm", "prog.erl", "prog.lst", "prog.obj", "prog.sym"}));
  EXPECT_EQ(after["prog.obj"], kCleanObject);
  struct stat st;
  ASSERT_EQ(::stat((shared + "/prog.lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
}

}  // namespace
}  // namespace vorax::test
