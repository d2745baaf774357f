// A run context set up as the second pass finds it, without a source: the tests call
// the statements, the encoder and the object writer directly, and read back the words
// from the memory map and the messages from the queue.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "diag/messages.h"
#include "driver/assembly.h"
#include "isa/models.h"
#include "isa/operands.h"
#include "parser/directives.h"
#include "test_support.h"

namespace vorax::test {

class EmissionTest : public AssemblyTest {
 protected:
  void SetUp() override {
    a.state.error_level = 0;  // Comments (8, 56) show too
    a.memory.OrgUnitsInit();
    SelectModel(tok::TZK10);
    Pass(1);
    a.SelectObjectWriter();
  }

  // The model as /P sets it for the second pass (its second size column), or with
  // the given memory size (as a LIST P= leaves it); the map is allocated afresh.
  void SelectModel(int16_t model, uint16_t size = 0) {
    a.state.processor_model = model;
    a.state.memory_size = size != 0 ? size : FindModel(model)->second_pass_size;
    a.memory.Allocate(a.state.memory_size);
  }

  // The numbers of the messages reported since the last call, in order.
  std::vector<int> Messages() {
    a.diag.FlushMessages(0xFFFF);
    std::vector<int> numbers;
    for (const std::string& line : Lines(listing.str())) {
      size_t at = line.find(" : line ");
      if (at == std::string::npos) continue;
      at = line.find(" : ", at + 8);
      std::string text = line.substr(at + 3);
      int number = -1;
      for (int n = 0; n < kMessageCount; ++n) {
        if (text == kMessageTable[n].text) {
          number = n;
          break;
        }
      }
      numbers.push_back(number);
    }
    listing.str("");
    return numbers;
  }

  // The words placed from start up to the location counter.
  std::vector<uint16_t> WordsFrom(uint16_t start) {
    std::vector<uint16_t> words;
    for (uint16_t at = start; at != a.encoder.location_counter; ++at) {
      words.push_back(a.memory.memory_map.at(at));
    }
    return words;
  }

  void Org(int32_t address) { OrgDirective(a, address); }
  void End() { EndDirective(a); }
  void Word(uint16_t word) { a.encoder.EmitInstruction(a.encoder.BindRaw(word)); }
  void Res(uint16_t count) { a.encoder.location_counter = static_cast<uint16_t>(a.encoder.location_counter + count); }
};

using Words = std::vector<uint16_t>;
using Numbers = std::vector<int>;

}  // namespace vorax::test
