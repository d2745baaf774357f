// The object output: hex records byte for byte in every format, the ICE image, the
// memory map and the org memory units. Expected records are written out by hand from
// the record layout (the checksum is the two's complement of the sum of the bytes).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/listopts.h"
#include "emission_fixture.h"
#include "input/tokens.h"
#include "isa/statements.h"
#include "object/hexwriter.h"
#include "object/writer.h"

namespace vorax::test {
namespace {

const std::string kEnd = ":00000001FF\r\n\x1A";

class ObjectTest : public EmissionTest {
 protected:
  std::string dir;

  void SetUp() override {
    EmissionTest::SetUp();
    dir = MakeTempDir();
  }
  void TearDown() override {
    a.files.CloseAll();
  }

  // Opens the object files of the format, as the second pass's set-up does.
  void Open(int16_t format) {
    a.state.output_format = format;
    a.SelectObjectWriter();
    if (format == tok::INHX8S) {
      a.files.object.Open(dir + "/p.obh");
      a.files.object_low.Open(dir + "/p.obl");
    } else {
      a.files.object.Open(dir + "/p.obj");
    }
  }
  std::string Read(const std::string& ext) {
    a.files.object.Publish();
    a.files.object_low.Publish();
    std::ifstream f(dir + "/p." + ext, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

// One program in each hex format: the object file (the high-byte file for INHX8S) and
// the low-byte file.
struct FormatCase {
  const char* name;
  int16_t format;
  std::string object;
  std::string low;
};

// Test listings name a case by its format, not by a dump of its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class HexFormatTest : public ObjectTest, public testing::WithParamInterface<FormatCase> {
 protected:
  void ExpectFiles() {
    const FormatCase& c = GetParam();
    if (c.format == tok::INHX8S) {
      EXPECT_EQ(Read("obh"), c.object);
      EXPECT_EQ(Read("obl"), c.low);
    } else {
      EXPECT_EQ(Read("obj"), c.object);
    }
  }
};

class OneWord : public HexFormatTest {};

TEST_P(OneWord, AtAddressZero) {
  Open(GetParam().format);
  LiteralStatement(a, tok::MOVLW, 5, true);
  End();
  ExpectFiles();
  EXPECT_EQ(Messages(), Numbers{});
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OneWord,
    testing::Values(FormatCase{"inhx8m", tok::INHX8M, ":02000000050CED\r\n" + kEnd, ""},
                    FormatCase{"inhx16", tok::INHX16, ":010000000C05EE\r\n" + kEnd, ""},
                    FormatCase{"inhx8s", tok::INHX8S, ":010000000CF3\r\n" + kEnd,
                               ":0100000005FA\r\n" + kEnd}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

class TwoWordsAfterOrg : public HexFormatTest {};

TEST_P(TwoWordsAfterOrg, RecordAtTheOrigin) {
  Open(GetParam().format);
  Org(0x10);
  Word(0x0C05);
  Word(0x0A10);
  End();
  ExpectFiles();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TwoWordsAfterOrg,
    testing::Values(FormatCase{"inhx8m", tok::INHX8M, ":04002000050C100AB1\r\n" + kEnd, ""},
                    FormatCase{"inhx16", tok::INHX16, ":020010000C050A10C3\r\n" + kEnd, ""},
                    FormatCase{"inhx8s", tok::INHX8S, ":020020000C0AC8\r\n" + kEnd,
                               ":020020000510C9\r\n" + kEnd}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST_F(ObjectTest, NinthWordStartsANewRecord) {
  Open(tok::INHX8M);
  for (uint16_t w = 0; w < 9; ++w) Word(w);
  End();
  EXPECT_EQ(Read("obj"),
            ":1000000000000100020003000400050006000700D4\r\n"
            ":020010000800E6\r\n" + kEnd);
}

TEST_F(ObjectTest, GapsBreakTheRecord) {
  Open(tok::INHX16);
  Org(5);
  Word(0x0C05);
  Res(3);
  Word(0x0A10);
  End();
  EXPECT_EQ(Read("obj"), ":010005000C05E9\r\n:010009000A10DC\r\n" + kEnd);
}

TEST_F(ObjectTest, FirstWordAfterResStartsItsRecordWhereItLies) {
  Open(tok::INHX16);
  Res(4);
  Word(0x0C05);
  End();
  EXPECT_EQ(Read("obj"), ":010004000C05EA\r\n" + kEnd);
}

TEST_F(ObjectTest, EndRightAfterOrgWritesOnlyTheEndRecords) {
  Open(tok::INHX8S);
  Org(0x10);
  End();
  EXPECT_EQ(Read("obh"), kEnd);
  EXPECT_EQ(Read("obl"), kEnd);
}

TEST_F(ObjectTest, IceImageOfTheWholeMemory) {
  Open(tok::ICE);
  Word(0x0C05);
  Org(0x1FF);
  Word(0x0A00);
  End();
  std::string image = Read("obj");
  ASSERT_EQ(image.size(), 1024u);
  EXPECT_EQ(image.substr(0, 4), std::string("\x05\x0C\xFF\x0F", 4));
  EXPECT_EQ(image.substr(1020), std::string("\xFF\x0F\x00\x0A", 4));
  EXPECT_EQ(image.find(std::string("\x00\x0A", 2)), 1022u);
}

TEST_F(ObjectTest, IceWritesTheSizeInForceAtEnd) {
  // tzk41 chosen in the source: the map is allocated with 8192 words, and a LIST P= of
  // the second pass leaves 1024 in force.
  SelectModel(tok::TZK41);
  Open(tok::ICE);
  a.state.memory_size = 1024;
  Word(0x3001);
  End();
  EXPECT_EQ(Read("obj").size(), 2048u);
}

TEST_F(ObjectTest, MemorySizeRaisedAfterAllocationStillHoldsTheWords) {
  // The map was allocated for tzk10 (512 words); a later LIST P=tzk30 in the second
  // pass raises the size to 2048. Words up there are stored and written, not lost.
  Open(tok::ICE);
  a.state.processor_model = tok::TZK30;
  a.state.memory_size = 2048;
  Org(0x300);
  Word(0x0A12);
  End();
  EXPECT_EQ(Messages(), Numbers{});
  std::string image = Read("obj");
  ASSERT_EQ(image.size(), 4096u);
  EXPECT_EQ(image.substr(0x600, 4), std::string("\x12\x0A\xFF\x0F", 4));
}

// What the driver has the writer do at the end of a second pass that met no END.
TEST_F(ObjectTest, EndWithoutTheDirectiveWritesThePendingRecordAndTheEnd) {
  Open(tok::INHX16);
  Word(0x0C05);
  a.object->End();
  EXPECT_EQ(Read("obj"), ":010000000C05EE\r\n" + kEnd);
}

TEST_F(ObjectTest, EndWithoutTheDirectiveWritesTheIceImage) {
  Open(tok::ICE);
  Word(0x0C05);
  a.object->End();
  EXPECT_EQ(Read("obj").size(), 1024u);
}

// A LIST F= of the second pass: the pending record goes on under the new format, which
// adds its own digits, writes the record with its own count and keeps the address the
// record's first word gave it.
TEST_F(ObjectTest, FormatChangeContinuesThePendingRecord) {
  Open(tok::INHX16);
  Org(0x10);
  Word(0x0C05);
  ApplyListOption(a, "F", tok::INHX8M);
  Word(0x0A10);
  Org(0x20);
  Word(0x0001);
  End();
  EXPECT_EQ(Read("obj"), ":040010000C05100AC1\r\n:020040000100BD\r\n" + kEnd);
}

TEST_F(ObjectTest, IceImageHoldsTheWordsOfEveryFormat) {
  Open(tok::INHX16);
  Word(0x0C05);
  ApplyListOption(a, "F", tok::ICE);
  Word(0x0A10);
  End();
  // The image alone: the record pending at the end is not written under ICE.
  std::string image = Read("obj");
  ASSERT_EQ(image.size(), 1024u);
  EXPECT_EQ(image.substr(0, 6), std::string("\x05\x0C\x10\x0A\xFF\x0F", 6));
}

TEST_F(ObjectTest, DataAfterEndIsIgnored) {
  Open(tok::INHX8M);
  Word(0x0C05);
  End();
  Word(0x0A10);
  a.object->End();  // the end has been written: nothing more
  EXPECT_EQ(Read("obj"), ":02000000050CED\r\n" + kEnd);
  EXPECT_EQ(a.memory.memory_map[1], EMPTY_WORD);
}

TEST_F(ObjectTest, WordBeyondMemoryReportedAndKeptOutOfTheMap) {
  Open(tok::INHX16);
  Org(0x1FF);
  Word(0x0C05);
  Word(0x0A10);
  End();
  EXPECT_EQ(Messages(), Numbers{45});
  EXPECT_EQ(a.memory.memory_map[0x1FF], 0x0C05);
  EXPECT_EQ(a.memory.memory_map[0x200], EMPTY_WORD);
  // The record still carries it.
  EXPECT_EQ(Read("obj"), ":0201FF000C050A10D3\r\n" + kEnd);
}

TEST_F(ObjectTest, UnwrittenWordsAreEmptyOnBothCores) {
  SelectModel(tok::TZK40);
  ASSERT_EQ(a.memory.memory_map.size(), 16385u);
  EXPECT_EQ(a.memory.memory_map[0], EMPTY_WORD);
  EXPECT_EQ(a.memory.memory_map[16383], EMPTY_WORD);
}

TEST_F(ObjectTest, OrgOverExistingCode) {
  const struct {
    const char* name;
    std::function<void()> run;
    Numbers messages;
  } cases[] = {
      {"into the block", [this] { Org(0); for (int i = 0; i < 10; ++i) Word(0); Org(5); }, {70}},
      {"right after the block", [this] { Org(0); for (int i = 0; i < 10; ++i) Word(0); Org(10); }, {}},
      {"into an earlier unit", [this] { Org(0); for (int i = 0; i < 10; ++i) Word(0); Org(0x20); Word(0); Org(9); }, {70}},
      {"into code before any ORG", [this] { for (int i = 0; i < 3; ++i) Word(0); Org(0); Word(0); }, {}},
      {"same ORG twice", [this] { Org(0x20); Org(0x20); }, {}},
      {"word addresses in INHX8M", [this] { Org(0x100); for (int i = 0; i < 0x20; ++i) Word(0); Org(0x110); }, {70}},
  };
  Open(tok::INHX8M);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a.memory.OrgUnitsInit();
    a.encoder.BeginPass();
    c.run();
    EXPECT_EQ(Messages(), c.messages);
  }
  // The first pass opens no units.
  a.memory.OrgUnitsInit();
  a.encoder.BeginPass();
  Pass(0);
  Org(0);
  for (int i = 0; i < 10; ++i) Word(0);
  Pass(1);
  Org(5);
  EXPECT_EQ(Messages(), Numbers{});
}

TEST(RecordChecksum, ReadsTwoCharacterFieldsAsPercent2x) {
  // Record bytes: the sum of the pairs, reduced to 8 bits.
  EXPECT_EQ(RecordChecksum("02000000", "050C", false), 0x13);
  EXPECT_EQ(RecordChecksum("FFFF", "", false), 0xFE);
  EXPECT_EQ(RecordChecksum("FFFF", "", true), 0x1FE);
  // Symbol-file text: where nothing converts, the previous value counts again.
  //   "3L"=3, "OO" fails (3), "P " fails (3), "00"=0, "5L"=5; then 00 50 10 02 "0"=0.
  EXPECT_EQ(RecordChecksum("3LOOP 005L", "005010020", true), 14 + 0x62);
  // Leading blanks are skipped; a field is at most two digits wide.
  EXPECT_EQ(RecordChecksum("3A 1F", "", true), 0x3A + 0x1F + 0xF);
  // The value carries from the first text into the second.
  EXPECT_EQ(RecordChecksum("12", "ZZ", true), 0x24);
  // A continuation head "+" converts nothing: it adds 0.
  EXPECT_EQ(RecordChecksum("+", "ABC", true), 0xAB + 0x0C);
  // As with "%2x", a sign takes one of the two places.
  EXPECT_EQ(RecordChecksum("+5", "", true), 5);
  EXPECT_EQ(RecordChecksum("-1", "", true), 0xFFFF);
}

// Every short text over blanks, signs, digits of both cases and letters that are no
// digits, read field by field as the rules say, must give the same sum: catches a fast
// path that reads a field otherwise than the general reading.
TEST(RecordChecksum, EveryShortTextReadsFieldByField) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Blanks skipped (past the field's two places), a sign taking one of the two places,
  // then hex digits; a field that converts nothing adds the value before again.
  auto expected = [&](const std::string& header, const std::string& data, bool wide) {
    uint32_t sum = 0, value = 0;
    for (const std::string& text : {header, data}) {
      for (size_t at = 0; at < text.size(); at += 2) {
        size_t p = at;
        while (p < text.size() && std::string(" \t\n\v\f\r").find(text[p]) != std::string::npos) ++p;
        int places = 2;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
          negative = text[p++] == '-';
          --places;
        }
        uint32_t field = 0;
        int digits = 0;
        for (; digits < places && p < text.size() && digit(text[p]) >= 0; ++digits, ++p) {
          field = field * 16 + static_cast<uint32_t>(digit(text[p]));
        }
        if (digits > 0) value = negative ? 0u - field : field;
        sum = (sum + value) & (wide ? 0xFFFFu : 0xFFu);
      }
    }
    return sum;
  };
  const std::string alphabet = "09aFgxL +-\t";
  std::vector<std::string> texts{""};
  for (size_t length = 1; length <= 3; ++length) {
    std::vector<std::string> longer;
    for (const std::string& t : texts) {
      if (t.size() != length - 1) continue;
      for (char c : alphabet) longer.push_back(t + c);
    }
    texts.insert(texts.end(), longer.begin(), longer.end());
  }
  for (const std::string& text : texts) {
    for (bool wide : {false, true}) {
      EXPECT_EQ(RecordChecksum(text.c_str(), "", wide), expected(text, "", wide)) << '"' << text << '"';
      EXPECT_EQ(RecordChecksum("3", text.c_str(), wide), expected("3", text, wide)) << '"' << text << '"';
    }
  }
}

// The symbol file's reference addresses are hex digits only: the short reading must
// give what the general one gives, whatever the head and however many digits.
TEST(RecordChecksum, HexDigitsOnlyDataReadsAsTheGeneralRules) {
  const char* heads[] = {"", "+", "3LOOP 005L", "FZ_LABEL 0FFB", "3A 1F", "-1"};
  const std::string digits = "0123456789ABCDEFfedcba9876543210FF";
  for (const char* head : heads) {
    for (size_t n = 0; n <= digits.size(); ++n) {
      std::string data = digits.substr(0, n);
      for (bool wide : {false, true}) {
        EXPECT_EQ(RecordChecksumOfHexDigits(head, data, wide), RecordChecksum(head, data.c_str(), wide))
            << head << " / " << data << " / " << wide;
      }
    }
  }
}

}  // namespace
}  // namespace vorax::test
