// A run context for the tests that drive the parts of a run directly: its own streams,
// the run settings at their defaults, an empty symbol table, and the listing (with the
// messages) written to `listing`, as into a listing file. The pass number is left as
// before the first pass; Pass(n) sets it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "driver/assembly.h"
#include "test_support.h"

namespace vorax::test {

struct AssemblyContext {
  std::ostringstream out, err, listing;
  Assembly a{out, err};

  AssemblyContext() {
    ResetStateAndSymbols();
    a.listing_stream = &listing;
  }

  // The run settings at their defaults and the symbol table emptied.
  void ResetStateAndSymbols() {
    a.state.SetDefaults();
    a.symbols.InitSymbolTable();
  }
  // 0 the first pass, 1 the second.
  void Pass(int n) { a.state.pass_number = static_cast<int16_t>(n); }
  // The listing and the messages on `out`, as before a listing file is opened.
  void ListToOut() { a.listing_stream = &out; }
  // Settings and symbols afresh, then source made the run's source and pass `pass` set
  // up as the driver does it (see StartPass).
  void StartRun(const std::string& source, int pass) {
    ResetStateAndSymbols();
    StartPass(a, source, pass);
  }
};

class AssemblyTest : public ::testing::Test, public AssemblyContext {};

}  // namespace vorax::test
