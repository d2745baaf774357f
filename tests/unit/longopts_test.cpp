// The long options: --help and --version, the exit status and the object files of
// --status=posix and --warnings-as-errors, and what --quiet leaves on the console.
// The gnu message lines are checked end to end (tests/e2e/cases/options).

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "test_support.h"
#include "version.h"

namespace vorax::test {
namespace {

const std::string kBannerLine = "tzk1X/tzkXX Cross-Assembler V4.14 Released \n";

// Arguments after --help or --version are not read; options before them are.
TEST(LongOptions, HelpAndVersionPrintOnlyTheirTextToStdout) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"},
                                        {"/I", "--help", "/Fbad", "--nonsense"},
                                        {"--status=posix", "--help"}}) {
    RunResult r = RunArgs(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Usage: vorax [options] program[.asm]\n")) << r.out;
    for (const char* listed : {"--help", "--version", "--status=classic|posix", "--warnings-as-errors",
                               "--diagnostics=classic|gnu", "--quiet", "--include-dir=DIR",
                               "--output-dir=DIR", "--depfile=FILE", "--disassemble=FILE",
                               "--output=FILE", "--lsp", "/F", "/P", "/R", "/W",
                               "/W-n", "/T", "/I", "/D", "/H, /?"}) {
      EXPECT_NE(r.out.find(std::string("  ") + listed + " "), std::string::npos) << listed;
    }
  }

  RunResult v = RunArgs({"--version", "prog"});
  EXPECT_EQ(v.exit_code, 0);
  EXPECT_EQ(v.err, "");
  EXPECT_EQ(v.out, std::string("vorax ") + VORAX_VERSION + "\n");
  EXPECT_TRUE(std::regex_match(VORAX_VERSION, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

// A failing option stops the run before --help is met, after the banner as ever.
TEST(LongOptions, ClassicHelpAndEarlierStopsKeepTheBanner) {
  RunResult h = RunArgs({"--quiet", "/H"});
  EXPECT_EQ(h.exit_code, 0);
  EXPECT_TRUE(h.err.starts_with(kBannerLine)) << h.err;
  RunResult stop = RunArgs({"--quiet", "/P", "tzk50", "--help"});
  EXPECT_EQ(stop.exit_code, 3);
  EXPECT_TRUE(stop.err.starts_with(kBannerLine)) << stop.err;
  EXPECT_TRUE(stop.err.ends_with("Unknown processor: tzk50\n")) << stop.err;
  EXPECT_EQ(stop.out, "");
}

struct StatusCase {
  const char* name;
  std::string source;
  std::vector<std::string> options;
  int exit_code;
  bool objects_kept;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

const std::string kClean = " NOP\n END\n";
const std::string kWarning = " MOVLW 1FFh\n END\n";      // 51 Value truncated to 8 bits
const std::string kFatal = " CALL NOWHERE\n END\n";      // 63 Undefined Symbol
const std::string kHiddenByList = " LIST W=3\n CALL NOWHERE\n END\n";

class ExitStatus : public testing::TestWithParam<StatusCase> {};

// The object files of the format (.obj, or .obh and .obl) are all kept or all gone;
// the listing is always kept.
TEST_P(ExitStatus, AndTheObjectFiles) {
  const StatusCase& c = GetParam();
  RunResult r = Assemble(c.source, c.options);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  bool split = std::ranges::find(c.options, "inhx8s") != c.options.end();
  for (const char* ext : split ? std::vector<const char*>{"obh", "obl"} : std::vector<const char*>{"obj"}) {
    EXPECT_EQ(r.Exists(std::string("prog.") + ext), c.objects_kept) << ext;
  }
  EXPECT_TRUE(r.Exists("prog.lst"));
}

INSTANTIATE_TEST_SUITE_P(
    LongOptions, ExitStatus,
    testing::Values(
        StatusCase{"ClassicCountsProblems", kWarning, {}, 31, true},
        StatusCase{"ClassicIgnoresWarningsAsErrors", kWarning, {"--warnings-as-errors"}, 31, true},
        StatusCase{"ClassicHidden", kFatal, {"/W", "3"}, 30, true},
        StatusCase{"PosixClean", kClean, {"--status=posix"}, 0, true},
        StatusCase{"PosixWarning", kWarning, {"--status", "posix"}, 0, true},
        StatusCase{"PosixWarningAsError", kWarning, {"--status=posix", "--warnings-as-errors"}, 1, false},
        StatusCase{"PosixSuppressedWarningAsError", kWarning,
                   {"--status=posix", "--warnings-as-errors", "/W-51"}, 0, true},
        StatusCase{"PosixLevelHidesWarningAsError", kWarning,
                   {"--warnings-as-errors", "/W", "2", "--status=posix"}, 0, true},
        StatusCase{"PosixFatal", kFatal, {"--status=posix"}, 1, false},
        StatusCase{"PosixFatalHiddenByLevel", kFatal, {"--status=posix", "/W", "3"}, 1, false},
        StatusCase{"PosixFatalSuppressed", kFatal, {"--status=posix", "/W-63"}, 1, false},
        StatusCase{"PosixFatalHiddenByList", kHiddenByList, {"--status=posix"}, 1, false},
        StatusCase{"PosixFatalSplitObject", kFatal, {"--status=posix", "/F", "inhx8s"}, 1, false},
        StatusCase{"PosixFatalIce", kFatal, {"/F", "ice", "--status=posix"}, 1, false},
        StatusCase{"LaterStatusWins", kFatal, {"--status=posix", "--status=classic"}, 31, true}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// The summary stays the classic one; a failure that it cannot show gets its own line.
TEST(LongOptions, PosixNamesTheHiddenErrorsAfterTheSummary) {
  RunResult r = Assemble(" CALL A\n CALL B\n END\n", {"--status=posix", "/W", "3"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.ends_with("No errors were found by the assembler\n2 hidden errors fail the run\n"))
      << r.err;
  RunResult classic = Assemble(" CALL A\n END\n", {"/W", "3"});
  EXPECT_TRUE(classic.err.ends_with("No errors were found by the assembler\n")) << classic.err;
}

// A stop keeps its exit code; with --status=posix it leaves no new object file, and
// an earlier run's object file stays as it was, as every stop leaves existing files.
TEST(LongOptions, PosixStopKeepsItsCodeAndPlacesNoObject) {
  RunResult r = Assemble(" END\n", {"--status=posix", "/F", "ice"}, {{"prog.map/keep", ""}});
  EXPECT_EQ(r.exit_code, 6);
  EXPECT_FALSE(r.Exists("prog.obj"));
  RunResult classic = Assemble(" END\n", {"/F", "ice"}, {{"prog.map/keep", ""}});
  EXPECT_EQ(classic.exit_code, 6);
  EXPECT_TRUE(classic.Exists("prog.obj"));
  RunResult earlier =
      Assemble(" END\n", {"--status=posix", "/F", "ice"}, {{"prog.map/keep", ""}, {"prog.obj", "earlier\n"}});
  EXPECT_EQ(earlier.exit_code, 6);
  EXPECT_EQ(earlier.Read("prog.obj"), "earlier\n");
}

// A failed run removes the object file of an earlier run (make would take it for up to
// date) and puts the listing and the error file in place; a clean run replaces it.
TEST(LongOptions, PosixFailureRemovesAnEarlierObject) {
  const std::map<std::string, std::string> earlier{{"prog.obj", "earlier\n"}, {"prog.lst", "earlier\n"}};
  RunResult failed = Assemble(kFatal, {"--status=posix"}, earlier);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_FALSE(failed.Exists("prog.obj"));
  EXPECT_NE(failed.Read("prog.lst"), "earlier\n");
  EXPECT_NE(failed.Read("prog.erl").find("Undefined Symbol"), std::string::npos);
  RunResult clean = Assemble(kClean, {"--status=posix"}, earlier);
  EXPECT_EQ(clean.exit_code, 0);
  EXPECT_EQ(clean.Read("prog.obj"), ":020000000000FE\r\n:00000001FF\r\n\x1A");
}

// --quiet drops the banner and the summary of a clean run, nothing else: the lines
// that are not problems (a Comment at /W 0, "Missing END statement") still show.
TEST(LongOptions, QuietCleanRunShowsOnlyItsOtherLines) {
  struct Case {
    std::string source;
    std::vector<std::string> options;
    int exit_code;
    std::string err;
  };
  const Case cases[] = {
      {kClean, {"--quiet"}, 30, ""},
      {kClean, {"--quiet", "--status=posix"}, 0, ""},
      {kFatal, {"--quiet", "/W", "3"}, 30, ""},
      {" NOP\n", {"--quiet"}, 30, "Missing END statement\n"},
      {" INCF 10\n END\n", {"--quiet", "/W", "0", "--diagnostics=gnu"}, 30, "{dir}/prog.asm:1: note: Assuming Destination of 1 [8]\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Assemble(c.source, c.options);
    std::string err = c.err;
    if (size_t at = err.find("{dir}"); at != std::string::npos) err.replace(at, 5, r.dir);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, err);
  }
}

// A run with a problem shows everything, the banner first and the summary last.
TEST(LongOptions, QuietFaultyRunShowsBannerMessagesAndSummary) {
  struct Case {
    std::string source;
    std::vector<std::string> options;
    std::string message, last;
  };
  const Case cases[] = {
      {kWarning, {"--quiet"}, "Warning: [Warning 1] : line 1 : Value truncated to 8 bits\n", "   1 Warning\n"},
      {kFatal, {"--quiet", "--status=posix", "/W", "3"}, "", "1 hidden error fails the run\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Assemble(c.source, c.options);
    EXPECT_TRUE(r.err.starts_with(kBannerLine)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.err.ends_with(c.last)) << r.err;
  }
}

// The dependency file's names are written as make reads them: a blank and '#' after a
// backslash, '$' doubled. The includes are found beside the source (--include-dir).
TEST(LongOptions, DepfileQuotesNamesForMake) {
  RunResult r = RunArgs({"--include-dir={dir}", "--depfile={dir}/prog.d", "{dir}/prog"},
                        {{"prog.asm", " INCLUDE \"a b/c#d.inc\"\n INCLUDE \"e$f.inc\"\n END\n"},
                         {"a b/c#d.inc", " NOP\n"},
                         {"e$f.inc", " NOP\n"}});
  EXPECT_EQ(r.exit_code, 30) << r.err;
  const std::string d = r.dir;
  EXPECT_EQ(r.Read("prog.d"), d + "/prog.obj: \\\n " + d + "/prog.asm \\\n " + d + "/a\\ b/c\\#d.inc \\\n " +
                                  d + "/e$$f.inc\n\n" + d + "/a\\ b/c\\#d.inc:\n\n" + d + "/e$$f.inc:\n");
}

}  // namespace
}  // namespace vorax::test
