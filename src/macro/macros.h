// The macro processor: definitions, expansions, parameters and local labels.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

class MacroProcessor {
 public:
  explicit MacroProcessor(Assembly& a) : a_(a) {}

  // Each pass starts with no active expansion.
  void BeginPass() { macro_depth = 0; local_counter = 0; }

  uint16_t macro_depth = 0;
  uint32_t local_counter = 0;

 private:
  [[maybe_unused]] Assembly& a_;
};

}  // namespace vorax
