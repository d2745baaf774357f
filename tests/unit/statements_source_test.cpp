// Instruction statements assembled from source text, with the model chosen by /P (or
// by LIST P=): the words of the object file and the messages of the run.

#include <gtest/gtest.h>

#include "diag/messages.h"
#include "run_output.h"

namespace vorax::test {
namespace {

struct Row {
  const char* model;   // /P argument
  const char* source;  // lines before END
  Words words;
  std::vector<int> messages;
};

std::vector<int> MessageNumbers(const RunResult& r) {
  std::vector<int> numbers;
  for (const std::string& text : Messages(r)) {
    int number = -1;
    for (int n = 1; n < kMessageCount; ++n) {
      if (text == kMessageTable[n].text) number = n;
    }
    numbers.push_back(number);
  }
  return numbers;
}

TEST(StatementsFromSource, WordsAndMessagesPerModel) {
  const Row rows[] = {
      {"tzk10", " BCF 3,5", {0x4A3}, {}},
      {"tzk40", " BCF 3,5", {0x1283}, {}},
      {"tzk10", " MOVF 0x10,1", {0x230}, {}},
      {"tzk41", " MOVF 0x10,1", {0x0890}, {}},
      {"tzk20", " GOTO 0x3FF", {0xBFF}, {53, 56}},
      {"tzk10", " GOTO 0x3FF", {0xA00}, {45}},
      {"tzk10", " RETURN\nL NOP\n DATA L", {0x000, 0x0000}, {35}},
      {"tzk10", " MOVWF 0x1F\n MOVWF 0x20", {0x03F, 0x020}, {3}},
      {"tzk30", " MOVWF 0x35\n MOVWF 0x25", {0x035, 0x020}, {3}},
      {"tzk42", " CLRF 0x8C\n CLRF 0x100", {0x018C, 0x0180}, {32, 3}},
      {"tzk10", " TRIS 7", {0x000}, {44}},
      {"tzk11", " TRIS 7", {0x007}, {}},
      {"tzk10", " CALL 0x1FF", {0x9FF}, {48}},
      {"tzk30", " ORG 0x1F0\n GOTO 0x210", {0xA10}, {53, 56}},
      {"tzk10", " ORG 0x1FF\n GOTO 0x200", {0xA00}, {53, 57, 56}},
      {"tzk41", " CALL 0x900", {0x2100}, {56}},
      {"tzk10", " MOVF 0x10,2\n BSF 0x10,8", {0x210, 0x510}, {6, 30}},
      {"tzk40", " SETLAT 5\n MOVLW -1", {0x000D, 0x30FF}, {68, 51}},
      {"tzk10", " MOVF 2,1\n MOVF 1,1", {0x222, 0x221}, {64}},
      {"tzk10", " ADDWF 0x10\n ADDWF 0x10,\n BSF 3", {0x1F0, 0x1D0, 0x503}, {8, 5, 7}},
      {"tzk10", " NEGF 0x0C", {0x26C, 0x28C}, {}},
      {"tzk40", " ADDCF 0x0D,1", {0x1803, 0x0A8D}, {}},
      {"tzk10", " ORG 0x10\n BZ 0x20", {0x643, 0xA20}, {}},
      {"tzk30", " ORG 0x10\n LCALL 0x445", {0x4A3, 0x5C3, 0x945}, {56}},
      {"tzk30", " LCALL 0x345", {0x4A3, 0x4C3, 0x945}, {56, 48}},
      {"tzk10", " LCALL 0x345", {0x900}, {45}},
      {"tzk40", " LCALL 0x6BC", {0x3001, 0x008A, 0x22BC}, {}},
      {"tzk10", " TRIS", {0x000}, {2}},
      {"tzk40", " TRIS", {0x0060}, {2}},
      // Error forms emit their full number of words, so L keeps its address.
      {"tzk10", " NEGF\nL NOP\n DATA L", {0x260, 0x280, 0x000, 0x0002}, {2}},
      {"tzk10", " BZ )\nL NOP\n DATA L", {0x643, 0xA00, 0x000, 0x0002}, {20}},
  };
  for (const Row& row : rows) {
    RunResult r = Assemble(std::string(row.source) + "\n END\n", {"/P", row.model, "/W", "0"});
    EXPECT_EQ(ObjectWords(r), row.words) << row.model << ":" << row.source;
    EXPECT_EQ(MessageNumbers(r), row.messages) << row.model << ":" << row.source;
  }
}

// LIST P= selects each model by its name: one probe source whose outcome tells every
// model from the others by __PROCESSOR__, TRIS 7, file register 0x30, the LCALL
// expansion, the core's encodings and the memory size with its message (ORG beyond
// 512, 1024 and 2048 words).
TEST(StatementsFromSource, ListPSelectsEachModelByName) {
  const std::string probe =
      " DATA __PROCESSOR__\n TRIS 7\n MOVWF 0x30\n LCALL 0\n"
      " ORG 0x201\n ORG 0x401\n ORG 0x801\n END\n";
  const Words page_bits_call = {0x4A3, 0x4C3, 0x900};    // BCF 3,5; BCF 3,6; CALL 0
  const Words page_register = {0x3000, 0x008A, 0x2000};  // MOVLW 0; MOVWF 10; CALL 0
  struct ModelRow {
    const char* name;
    Words words;  // __PROCESSOR__, TRIS 7, MOVWF 0x30
    Words lcall;
    std::vector<int> messages;
  };
  const ModelRow rows[] = {
      {"tzk10", {10, 0x000, 0x020}, {0x900}, {44, 3, 45, 45, 45}},
      {"tzk11", {11, 0x007, 0x020}, {0x900}, {3, 45, 45, 45}},
      {"tzk20", {20, 0x000, 0x020}, page_bits_call, {44, 3, 46, 46}},
      {"tzk30", {30, 0x007, 0x030}, page_bits_call, {47}},
      {"tzk31", {31, 0x000, 0x020}, page_bits_call, {44, 3, 47}},
      {"tzk40", {40, 0x0067, 0x00B0}, page_register, {67}},
      {"tzk41", {41, 0x0067, 0x00B0}, page_register, {67, 67}},
      {"tzk42", {42, 0x0067, 0x00B0}, page_register, {67, 67}},
  };
  for (const ModelRow& row : rows) {
    SCOPED_TRACE(row.name);
    RunResult r = Assemble(std::string(" LIST P=") + row.name + "\n" + probe, {"/W", "0"});
    Words words = row.words;
    words.insert(words.end(), row.lcall.begin(), row.lcall.end());
    EXPECT_EQ(ObjectWords(r), words);
    EXPECT_EQ(MessageNumbers(r), row.messages);
  }
}

TEST(StatementsFromSource, LcallBeyondTheSizeOfListP) {
  // LIST P= sets the selected size (1024 for tzk42): LCALL 0x3000 is beyond it and
  // emits nothing.
  RunResult r = Assemble(" LIST P=tzk42\n LCALL 0x3000\nL NOP\n DATA L\n END\n");
  EXPECT_EQ(ObjectWords(r), (Words{0x0000, 0x0000}));
  EXPECT_EQ(MessageNumbers(r), (std::vector<int>{67}));
}

}  // namespace
}  // namespace vorax::test
