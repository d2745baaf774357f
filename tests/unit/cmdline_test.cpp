// The command line, the file names and the driver's run as a whole.

#include <gtest/gtest.h>

#include <algorithm>

#include "driver/assembly.h"
#include "driver/cmdline.h"
#include "driver/outfiles.h"
#include "run_output.h"
#include "test_support.h"

namespace vorax::test {
namespace {

const std::string kBannerLine = "tzk1X/tzkXX Cross-Assembler V4.14 Released \n";

TEST(CommandLine, NoArgumentAndHelpOptionsPrintHelpAndExitZero) {
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"/h"}, {"/H"}, {"/?"}, {"-?"},
                                        {"/i", "/h", "/Fbad"}}) {
    RunResult r = RunArgs(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err.substr(0, kBannerLine.size()), kBannerLine);
    EXPECT_NE(r.err.find(std::string("\n") + kHelpText), std::string::npos);
    EXPECT_TRUE(r.err.ends_with("/?                                      Display Help Message\n\n\n\n\n\n\n"));
    EXPECT_EQ(r.out, "");
  }
}

struct Failure {
  std::vector<std::string> args;
  std::string text;
  int code;
};

TEST(CommandLine, FailuresPrintTheirTextAndExitCode) {
  const Failure cases[] = {
      {{"/Z", "prog"}, "Unknown option: Z\n", 9},
      {{"-x", "prog"}, "Unknown option: x\n", 9},
      {{"a", "b"}, "Illegal command line argument, appears as multiple input files.  Exiting.\n", 10},
      {{"/I"}, "Missing input file\n", 10},
      {{"/F", "hex", "prog"}, "Unknown format: hex\n", 2},
      {{"/F", "vexb", "prog"}, "Unknown format: vexb\n", 2},
      {{"/F"}, "Unknown format: \n", 2},
      {{"/P", "tzk50", "prog"}, "Unknown processor: tzk50\n", 3},
      {{"/R", "x", "prog"}, "Unknown radix: x\n", 4},
      {{"/R", "", "prog"}, "Unknown radix: \n", 4},
      {{"/W-0", "prog"}, "Unknown error number\n", 4},
      {{"/W-74", "prog"}, "Unknown error number\n", 4},
      {{"/D", "NAME", "prog"}, "Bad command line symbol definition, ignored", 7},
      {{"{dir}/missing"}, "Can't open input file\n", 2},
      {{""}, "Can't parse input file name\n", 3},
  };
  for (const Failure& f : cases) {
    RunResult r = RunArgs(f.args);
    EXPECT_EQ(r.exit_code, f.code) << f.text;
    EXPECT_TRUE(r.err.ends_with(f.text)) << r.err;
    EXPECT_FALSE(r.Exists("missing.lst"));
  }
}

TEST(CommandLine, VexaBecomesInhx16WithANotice) {
  RunResult r = Assemble(" END\n", {"/F", "VEXA"});
  EXPECT_NE(r.err.find("VEXA format is no longer supported, using INHX16\n"), std::string::npos);
  EXPECT_EQ(r.exit_code, 30);
}

// A /D symbol keeps its value against EQU in the first pass, so a use above the EQU
// reads the command-line value; SET stores in the first pass, so a use above the SET
// already reads the SET's value. Below the line both read 9 (the second pass stores).
TEST(CommandLine, DefinedSymbolYieldsToSetButNotToEquInTheFirstPass) {
  struct Case {
    const char* directive;
    Words words;
  };
  const Case cases[] = {
      {"SET", {0xC09, 0xC09}},
      {"EQU", {0xC01, 0xC09}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive);
    RunResult r = Assemble(std::string(" MOVLW CNT\nCNT ") + c.directive + " 9\n MOVLW CNT\n END\n",
                           {"/D", "CNT=1"});
    EXPECT_EQ(Messages(r), Texts{});
    EXPECT_EQ(ObjectWords(r), c.words);
  }
}

// The status is 30 plus the Warning, Fatal and Critical messages, capped at 255 so that
// it never wraps to a small value (226 would read as 0). Each word of ZERO after
// ORG 200h on tzk10 (512 words) is beyond memory: one Fatal message 45 each.
TEST(Driver, ExitStatusIsCappedAt255) {
  struct Case {
    int messages;
    int status;
  };
  const Case cases[] = {{225, 255}, {226, 255}, {1000, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    RunResult r = Assemble(" ORG 200h\n ZERO D'" + std::to_string(c.messages) + "'\n END\n");
    EXPECT_EQ(r.exit_code, c.status);
    const std::string count = std::to_string(c.messages);
    const std::string summary = count + " errors found by the parser\n   " + count + " Fatals\n";
    EXPECT_TRUE(r.err.ends_with(summary))
        << r.err.substr(r.err.size() - std::min<size_t>(r.err.size(), 200));
  }
}

TEST(Driver, CleanRunOnAnySource) {
  RunResult r = Assemble("");
  EXPECT_EQ(r.exit_code, 30);
  EXPECT_NE(r.err.find("Missing END statement\n0 lines compiled in "), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(" seconds\nNo errors were found by the assembler\n")) << r.err;
  EXPECT_TRUE(r.Exists("prog.lst"));
  EXPECT_TRUE(r.Exists("prog.obj"));
  EXPECT_FALSE(r.Exists("prog.erl"));
}

TEST(Driver, FormatsChooseTheirFiles) {
  RunResult s = Assemble("", {"/F", "inhx8s"});
  EXPECT_TRUE(s.Exists("prog.obh"));
  EXPECT_TRUE(s.Exists("prog.obl"));
  EXPECT_FALSE(s.Exists("prog.obj"));
  RunResult i = Assemble("", {"/f", "ICE"});
  EXPECT_TRUE(i.Exists("prog.obj"));
  EXPECT_TRUE(i.Exists("prog.map"));
}

TEST(Driver, TwoRunsInOneProcessDoNotShareState) {
  RunResult first = Assemble("", {"/P", "tzk41", "/F", "ice", "/I"});
  RunResult second = Assemble("");
  RunResult third = Assemble("");
  EXPECT_EQ(first.exit_code, 30);
  EXPECT_FALSE(second.Exists("prog.map"));
  // The console of a run is the same each time, apart from the time it took.
  auto untimed = [](std::string err) {
    size_t from = err.find(" compiled in ");
    size_t to = err.find(" seconds", from);
    if (from != std::string::npos && to != std::string::npos) err.erase(from, to - from);
    return err;
  };
  EXPECT_EQ(untimed(second.err), untimed(third.err));
  EXPECT_NE(untimed(second.err).find("lines seconds"), std::string::npos);
}

TEST(Driver, UnwritableOutputStopsWithItsCode) {
  RunResult r = RunArgs({"{dir}/sub/prog"}, {{"sub", ""}});
  // "sub" is a plain file, so sub/prog.asm cannot be opened.
  EXPECT_EQ(r.exit_code, 2);
}

// An output file that cannot be opened (a folder stands in its place) stops the run at
// the set-up of the second pass with its text and exit code.
struct UnopenableOutput {
  std::vector<std::string> options;
  std::string extension;  // of the output file that a folder stands in for
  int code;
  std::string line;  // a whole line of the standard error stream
};

void PrintTo(const UnopenableOutput& c, std::ostream* os) { *os << "prog." << c.extension; }

class CannotOpenOutput : public testing::TestWithParam<UnopenableOutput> {};

TEST_P(CannotOpenOutput, StopsWithItsTextAndExitCode) {
  const UnopenableOutput& c = GetParam();
  RunResult r = Assemble(" END\n", c.options, {{"prog." + c.extension + "/keep", ""}});
  EXPECT_EQ(r.exit_code, c.code);
  const std::vector<std::string> lines = Lines(r.err);
  EXPECT_TRUE(std::ranges::find(lines, c.line) != lines.end())
      << "no line \"" << c.line << "\" in:\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Driver, CannotOpenOutput,
    testing::Values(UnopenableOutput{{}, "erl", 6, "Can't Open erl file "},
                    UnopenableOutput{{}, "lst", 4, "Can't open listing file"},
                    UnopenableOutput{{"/F", "ice"}, "map", 6, "Can't open map file"},
                    UnopenableOutput{{"/F", "inhx8s"}, "obh", 5, "Can't open high byte object file"},
                    UnopenableOutput{{}, "obj", 5, "Can't open object file"},
                    UnopenableOutput{{"/F", "inhx8s"}, "obl", 5, "Can't open low byte object file"}),
    [](const testing::TestParamInfo<UnopenableOutput>& info) { return info.param.extension; });

TEST(FileNames, SplitAndBuild) {
  struct Case {
    std::string argument, source, listing;
  };
  const Case cases[] = {
      {"prog", "prog.asm", "prog.lst"},
      {"src/prog.s", "src/prog.s", "src/prog.lst"},
      {"src\\prog.s", "src/prog.s", "src/prog.lst"},
      {"../prog", "../prog.asm", "../prog.lst"},
      {"/prog.asm", "/prog.asm", "/prog.lst"},
      {"prog.", "prog.", "prog.lst"},
      {"verylongname.asm", "verylongname.asm", "verylongname.lst"},
  };
  for (const Case& c : cases) {
    auto name = SplitInputName(c.argument);
    ASSERT_TRUE(name);
    EXPECT_EQ(BuildFileName(name->dir, name->base, name->ext, "asm"), c.source);
    EXPECT_EQ(BuildFileName(name->dir, name->base, std::nullopt, "lst"), c.listing);
  }
  EXPECT_FALSE(SplitInputName(""));
}

TEST(FileNames, AbsolutePathAndDoubleDashAreFileNames) {
  RunResult abs = Assemble(" END\n");  // Assemble passes an absolute path
  EXPECT_EQ(abs.exit_code, 30);
  RunResult dashed = RunArgs({"--", "{dir}/-prog"}, {{"-prog.asm", " END\n"}});
  EXPECT_EQ(dashed.exit_code, 30);
  EXPECT_TRUE(dashed.Exists("-prog.lst"));
}

}  // namespace
}  // namespace vorax::test
