// Reading what an in-process run produced: the program words of its INHX8M object file
// and the texts of the message lines it printed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

namespace vorax::test {

// The data words of an INHX8M object file (low byte first), in the order of their
// records; records are written in address order for straight-line code.
inline std::vector<uint16_t> ObjectWords(const RunResult& r) {
  std::vector<uint16_t> words;
  for (const std::string& line : Lines(r.Read("prog.obj"))) {
    if (line.size() < 11 || line[0] != ':' || line.compare(7, 2, "00") != 0) continue;
    size_t count = std::stoul(line.substr(1, 2), nullptr, 16);
    for (size_t i = 0; i + 1 < count; i += 2) {
      unsigned low = std::stoul(line.substr(9 + 2 * i, 2), nullptr, 16);
      unsigned high = std::stoul(line.substr(11 + 2 * i, 2), nullptr, 16);
      words.push_back(static_cast<uint16_t>(high << 8 | low));
    }
  }
  return words;
}

// The texts of the message lines on the standard error stream, in order: the part
// after "Severity: [Severity n] : line m : ".
inline std::vector<std::string> Messages(const RunResult& r) {
  std::vector<std::string> texts;
  for (const std::string& line : Lines(r.err)) {
    size_t bracket = line.find(": [");
    size_t at = line.find("] : line ");
    if (bracket == std::string::npos || at == std::string::npos) continue;
    size_t text = line.find(" : ", at + 9);
    if (text != std::string::npos) texts.push_back(line.substr(text + 3));
  }
  return texts;
}

using Words = std::vector<uint16_t>;
using Texts = std::vector<std::string>;

// Assembles source with a CLRW line after it and checks the run's messages and words:
// the source's own words, then the CLRW, which shows that the line after the source
// still parses normally.
inline void ExpectThenClrw(const std::string& source, const Texts& messages, Words words,
                           const std::vector<std::string>& options = {}) {
  constexpr uint16_t kClrwWord = 0x040;
  RunResult r = Assemble(source + "CLRW\n", options);
  EXPECT_EQ(Messages(r), messages);
  words.push_back(kClrwWord);
  EXPECT_EQ(ObjectWords(r), words);
}

}  // namespace vorax::test
