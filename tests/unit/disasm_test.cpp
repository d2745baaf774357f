// The disassembler: the decoding of single words by model, the source lines written for
// them, the reading of the object layouts into runs, and every word value of each core
// assembled again on every model of that core. Expected words and lines come from the
// instruction tables of docs/manual.md (sections 4.2 and 4.3); the hex records are
// written out by hand (the checksum is the two's complement of the sum of the bytes).
// The refusals of faulty object files are end-to-end cases (tests/e2e/cases/disasm).

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disasm/decode.h"
#include "disasm/disasm.h"
#include "disasm/objread.h"
#include "disasm/srcwriter.h"
#include "driver/runstate.h"
#include "input/keywords.h"
#include "input/tokens.h"
#include "isa/models.h"
#include "support/format.h"
#include "test_support.h"

namespace vorax::test {
namespace {

const ProcessorModel& Model(int16_t code) { return *FindModel(code); }

const std::string kEnd = ":00000001FF\r\n\x1A";

// The line written for one word at address, without its comment and padding: label,
// mnemonic and operands separated by single blanks.
std::string Statement(const ProcessorModel& model, uint16_t address, uint16_t word,
                      std::vector<WordRun> more = {}) {
  ObjectImage image;
  image.runs.push_back(WordRun{address, {word}});
  for (WordRun& run : more) image.runs.push_back(std::move(run));
  const std::string source = WriteSource(image, model, "inhx8m");
  const std::string marker = Format("; %04X: ", address);
  for (const std::string& line : Lines(source)) {
    if (line.find(marker) == std::string::npos) continue;
    std::string text = line.substr(0, line.find(';'));
    std::string squeezed;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
      squeezed += text[i];
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    return squeezed;
  }
  return "<no line for the word>";
}

struct DecodeCase {
  int16_t model;
  uint16_t word;
  const char* statement;
};

// Words of both cores, each with the statement that encodes it by the manual's tables:
// the operand fields, the words that two instructions build, the TRIS registers of each
// model, the instructions that one core lacks, and words that are no instruction.
TEST(Disassembler, DecodesWordsAsTheTablesEncodeThem) {
  const DecodeCase cases[] = {
      // 12-bit core: f in bits 0-4, d in bit 5, b in bits 5-7.
      {tok::TZK10, 0x000, "NOP"},          // also TRIS 0, which no model accepts
      {tok::TZK10, 0x002, "OPTION"},
      {tok::TZK10, 0x003, "SLEEP"},
      {tok::TZK10, 0x004, "CLRWDT"},
      {tok::TZK10, 0x001, "DATA 0x0001"},  // TRIS 1
      {tok::TZK10, 0x006, "TRIS 0x06"},
      {tok::TZK10, 0x007, "DATA 0x0007"},  // tzk10 has TRIS 5 and 6 only
      {tok::TZK11, 0x007, "TRIS 0x07"},
      {tok::TZK30, 0x007, "TRIS 0x07"},
      {tok::TZK31, 0x007, "DATA 0x0007"},
      {tok::TZK10, 0x008, "DATA 0x0008"},  // RETURN on the 14-bit core
      {tok::TZK10, 0x03F, "MOVWF 0x1F"},
      {tok::TZK10, 0x040, "CLRW"},
      {tok::TZK10, 0x041, "DATA 0x0041"},
      {tok::TZK10, 0x065, "CLRF 0x05"},
      {tok::TZK10, 0x0A3, "SUBWF 0x03, F"},
      {tok::TZK10, 0x1C9, "ADDWF 0x09, W"},
      {tok::TZK10, 0x222, "MOVF 0x02, F"},
      {tok::TZK10, 0x3FF, "INCFSZ 0x1F, F"},
      {tok::TZK10, 0x4A3, "BCF 0x03, 5"},
      {tok::TZK10, 0x729, "BTFSS 0x09, 1"},
      {tok::TZK10, 0x7FF, "BTFSS 0x1F, 7"},
      {tok::TZK10, 0x8FF, "RETLW 0xFF"},
      {tok::TZK10, 0xC05, "MOVLW 0x05"},
      {tok::TZK10, 0xD80, "IORLW 0x80"},
      {tok::TZK10, 0xE01, "ANDLW 0x01"},
      {tok::TZK10, 0xF00, "XORLW 0x00"},
      {tok::TZK10, 0x1000, "DATA 0x1000"},  // wider than the 12-bit word
      {tok::TZK20, 0xFFFF, "DATA 0xFFFF"},
      {tok::TZK10, 0x90F, "CALL 0x00F"},    // no word of the image there: the field
      {tok::TZK10, 0xBFF, "GOTO 0x1FF"},
      // 14-bit core: f in bits 0-6, d in bit 7, b in bits 7-9.
      {tok::TZK40, 0x0000, "NOP"},
      {tok::TZK40, 0x0008, "RETURN"},
      {tok::TZK40, 0x0009, "RETFIE"},
      {tok::TZK40, 0x000A, "DATA 0x000A"},
      {tok::TZK40, 0x000D, "SETLAT 0x01"},
      {tok::TZK40, 0x0060, "DATA 0x0060"},  // TRIS 0
      {tok::TZK40, 0x0062, "OPTION"},       // also TRIS 2
      {tok::TZK41, 0x0063, "SLEEP"},
      {tok::TZK42, 0x0064, "CLRWDT"},
      {tok::TZK40, 0x0065, "TRIS 0x05"},
      {tok::TZK42, 0x0067, "TRIS 0x07"},
      {tok::TZK40, 0x00FF, "MOVWF 0x7F"},
      {tok::TZK40, 0x0100, "CLRW"},
      {tok::TZK40, 0x0101, "DATA 0x0101"},
      {tok::TZK40, 0x0180, "CLRF 0x00"},
      {tok::TZK40, 0x0709, "ADDWF 0x09, W"},
      {tok::TZK40, 0x0890, "MOVF 0x10, F"},
      {tok::TZK40, 0x1283, "BCF 0x03, 5"},
      {tok::TZK40, 0x1FFF, "BTFSS 0x7F, 7"},
      {tok::TZK40, 0x27FF, "CALL 0x7FF"},
      {tok::TZK40, 0x2810, "GOTO 0x010"},
      {tok::TZK40, 0x30FF, "MOVLW 0xFF"},
      {tok::TZK40, 0x3100, "DATA 0x3100"},
      {tok::TZK40, 0x3400, "RETLW 0x00"},
      {tok::TZK40, 0x3A0F, "XORLW 0x0F"},
      {tok::TZK40, 0x3C0A, "SUBLW 0x0A"},
      {tok::TZK40, 0x3E0A, "ADDLW 0x0A"},
      {tok::TZK40, 0x3FFF, "DATA 0x3FFF"},
      {tok::TZK40, 0x4000, "DATA 0x4000"},
  };
  for (const DecodeCase& c : cases) {
    const ProcessorModel& m = Model(c.model);
    EXPECT_EQ(Statement(m, 0x100, c.word), c.statement) << m.keyword << " " << std::hex << c.word;
  }
}

struct BranchCase {
  int16_t model;
  uint16_t address;  // of the branch
  uint16_t word;
  uint16_t target;   // a word of the image there gets the label
  const char* statement;
};

// A branch reaches its target within its own page: 512 words on the 12-bit core (CALL
// reaching the lower half only), 2048 on the 14-bit core.
TEST(Disassembler, LabelsBranchTargetsWithinThePage) {
  const BranchCase cases[] = {
      {tok::TZK10, 0x000, 0xA05, 0x005, "GOTO L0005"},
      {tok::TZK20, 0x210, 0xA05, 0x205, "GOTO L0205"},
      {tok::TZK30, 0x7FF, 0x9FF, 0x6FF, "CALL L06FF"},
      {tok::TZK40, 0x000, 0x2FFF, 0x7FF, "GOTO L07FF"},
      {tok::TZK40, 0x1803, 0x2003, 0x1803, "L1803 CALL L1803"},
      {tok::TZK40, 0x3FFF, 0x2801, 0x3801, "GOTO L3801"},
  };
  for (const BranchCase& c : cases) {
    const ProcessorModel& m = Model(c.model);
    std::vector<WordRun> target;
    if (c.target != c.address) target.push_back(WordRun{c.target, {0}});
    EXPECT_EQ(Statement(m, c.address, c.word, target), c.statement) << m.keyword;
  }
  // No word there: the operand field as it is.
  EXPECT_EQ(Statement(Model(tok::TZK20), 0x210, 0xA05), "GOTO 0x005");
}

// The label form L and four hex digits is no keyword and no predefined symbol (W, w, F, f,
// __PROCESSOR__), with or without regard to case.
TEST(Disassembler, LabelNamesCannotMeanAnythingElse) {
  EXPECT_EQ(LabelName(0x01AF), "L01AF");
  auto label_like = [](const std::string& s) {
    if (s.size() != 5 || (s[0] != 'L' && s[0] != 'l')) return false;
    for (size_t i = 1; i < 5; ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
  };
  for (const KeywordEntry& k : statement_words) EXPECT_FALSE(label_like(k.spelling)) << k.spelling;
  for (const KeywordEntry& k : option_words) EXPECT_FALSE(label_like(k.spelling)) << k.spelling;
}

// The same three words at word address 0x10 in each hex layout: INHX8M low byte first at
// byte address 0x20, INHX16 high byte first at word address 0x10, INHX8S split in two.
TEST(Disassembler, ReadsEachHexLayout) {
  const std::vector<uint16_t> words = {0x0C05, 0x0A00, 0x1234};
  const ProcessorModel& m = Model(tok::TZK10);
  for (const ObjectImage& image :
       {ReadHexObject(tok::INHX8M, "p.obj", ":06002000050C000A341279\r\n" + kEnd, m),
        ReadHexObject(tok::INHX16, "p.obj", ":030010000C050A0012348C\r\n" + kEnd, m),
        ReadHexPair("p.obh", ":030020000C0A12B5\r\n" + kEnd, "p.obl",
                    ":03002000050034A4\r\n" + kEnd, m)}) {
    ASSERT_EQ(image.runs.size(), 1u);
    EXPECT_EQ(image.runs[0].start, 0x10);
    EXPECT_EQ(image.runs[0].words, words);
  }
  // LF line ends and no 0x1A byte: the same.
  ObjectImage lf = ReadHexObject(tok::INHX8M, "p.obj", ":06002000050C000A341279\n:00000001FF\n", m);
  ASSERT_EQ(lf.runs.size(), 1u);
  EXPECT_EQ(lf.runs[0].words, words);
}

// A full record (8 words) followed by one that starts where it ends continues the run,
// as the writer splits words emitted one after the other; a shorter record followed by
// a consecutive one ends its run (an ORG stood there). A word given again with the same
// value is taken once, and the run goes on after it under a new ORG.
TEST(Disassembler, ReadsRecordsIntoRunsAsTheWriterMadeThem) {
  const std::string text =
      ":10000000000C010C020C030C040C050C060C070C74\r\n"  // 0-7
      ":02001000080CDA\r\n"                              // 8: continues
      ":02001200090CD7\r\n"                              // 9: after a short record
      ":02000200010CEF\r\n" + kEnd;                      // 1 again, same word
  ObjectImage image = ReadHexObject(tok::INHX8M, "p.obj", text, Model(tok::TZK10));
  ASSERT_EQ(image.runs.size(), 2u);
  EXPECT_EQ(image.runs[0].start, 0);
  EXPECT_EQ(image.runs[0].words.size(), 9u);
  EXPECT_EQ(image.runs[1].start, 9);
  EXPECT_EQ(image.runs[1].words, std::vector<uint16_t>{0x0C09});
}

// The ICE image: runs between the empty words 0x0FFF, low byte first.
TEST(Disassembler, ReadsIceImagesOfTheModelsSizes) {
  std::string bytes;
  for (int i = 0; i < 512; ++i) bytes += "\xFF\x0F";
  bytes[6] = '\x05';
  bytes[7] = '\x0C';
  bytes[1022] = '\x00';
  bytes[1023] = '\x0A';
  ObjectImage image = ReadIceImage("p.obj", bytes, Model(tok::TZK11));
  ASSERT_EQ(image.runs.size(), 2u);
  EXPECT_EQ(image.runs[0].start, 3);
  EXPECT_EQ(image.runs[0].words, std::vector<uint16_t>{0x0C05});
  EXPECT_EQ(image.runs[1].start, 0x1FF);
  EXPECT_EQ(image.runs[1].words, std::vector<uint16_t>{0x0A00});
  // The 14-bit models: the memory with /P and the one with LIST P=.
  EXPECT_NO_THROW(ReadIceImage("p.obj", std::string(2 * 8192, '\xFF'), Model(tok::TZK41)));
  EXPECT_NO_THROW(ReadIceImage("p.obj", std::string(2 * 1024, '\xFF'), Model(tok::TZK41)));
  EXPECT_THROW(ReadIceImage("p.obj", std::string(2 * 2048, '\xFF'), Model(tok::TZK41)), ObjectFault);
}

// Every word value of a core written as a source for each model of that core and
// assembled again with /P of the model: the ICE image holds the same words. The core's
// words are placed from address 0 in blocks of the model's memory, so that every branch
// target holds a word and gets a label. The instructions that the model has are written
// as such: the count of DATA lines is that of the words no instruction of the manual's
// table builds (12-bit: 0x001, 0x007 without TRIS 7, 0x008-0x01F, 0x041-0x05F; 14-bit:
// 0x0001-0x0007, 0x000A, 0x000B, 0x0010-0x0061, 0x0068-0x007F, 0x0101-0x017F and the
// nine unused pages of 0x3000-0x3FFF).
TEST(Disassembler, EveryWordOfEachCoreAssemblesBackOnEveryModel) {
  struct CoreCase {
    int16_t model;
    uint32_t words;
    size_t data_words;
  };
  const CoreCase cases[] = {
      {tok::TZK10, 0x1000, 57}, {tok::TZK11, 0x1000, 56}, {tok::TZK20, 0x1000, 57},
      {tok::TZK30, 0x1000, 56}, {tok::TZK31, 0x1000, 57}, {tok::TZK40, 0x4000, 2546},
      {tok::TZK41, 0x4000, 2546}, {tok::TZK42, 0x4000, 2546},
  };
  for (const CoreCase& c : cases) {
    const ProcessorModel& m = Model(c.model);
    const uint32_t block = m.second_pass_size;
    size_t data_lines = 0;
    for (uint32_t first = 0; first < c.words; first += block) {
      ObjectImage image;
      image.runs.push_back(WordRun{0, {}});
      for (uint32_t w = first; w < first + block && w < c.words; ++w) {
        image.runs[0].words.push_back(static_cast<uint16_t>(w));
      }
      const std::string source = WriteSource(image, m, "ice");
      for (const std::string& line : Lines(source)) {
        if (line.size() > 13 && line.compare(8, 5, "DATA ") == 0) ++data_lines;
      }
      RunResult r = Assemble(source, {"/P", m.keyword, "/F", "ice", "--status=posix"});
      ASSERT_EQ(r.exit_code, 0) << m.keyword << " from " << first << "\n" << r.err;
      const std::string ice = r.Read("prog.obj");
      ASSERT_EQ(ice.size(), 2u * block) << m.keyword;
      for (size_t i = 0; i < image.runs[0].words.size(); ++i) {
        const uint16_t got = static_cast<uint16_t>(static_cast<uint8_t>(ice[2 * i]) |
                                                   static_cast<uint8_t>(ice[2 * i + 1]) << 8);
        ASSERT_EQ(got, image.runs[0].words[i]) << m.keyword << " at " << i;
      }
    }
    EXPECT_EQ(data_lines, c.data_words) << m.keyword;
  }
}

// A standard output that takes no byte (a full disk, a closed pipe) fails the run with
// exit code 5; the source is written nowhere else.
TEST(Disassembler, FailedWriteOfTheStandardOutputIsReported) {
  const std::string dir = MakeTempDir();
  {
    std::ofstream f(dir + "/p.obj", std::ios::binary);
    f << ":02000000050CED\r\n:00000001FF\r\n\x1A";
  }
  RunState state;
  state.disassembly.requested = true;
  state.disassembly.object_file = dir + "/p.obj";
  std::ostringstream good;
  std::ostringstream err;
  EXPECT_EQ(RunDisassembler(state, good, err), 0) << err.str();
  EXPECT_NE(good.str().find("MOVLW   0x05"), std::string::npos) << good.str();

  std::ostream failing(nullptr);  // no buffer: every write fails
  EXPECT_EQ(RunDisassembler(state, failing, err), 5);
  EXPECT_EQ(err.str(), "Can't write the standard output\n");
}

}  // namespace
}  // namespace vorax::test
