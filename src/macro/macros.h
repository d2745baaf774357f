// The macro processor: definitions, expansions, parameters and local labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorax {

class Assembly;

class MacroProcessor {
 public:
  explicit MacroProcessor(Assembly& a) : a_(a) {}

  // Each pass starts with no active expansion.
  void BeginPass() {
    macro_depth = 0;
    local_counter = 0;
  }

  // Whether name is a parameter of an active expansion (exact case): its text, with
  // *bound false for a parameter that no argument bound.
  const std::string* FindParameter(std::string_view name, bool* bound) const {
    (void)name;
    (void)bound;
    return nullptr;
  }
  // The generated name of a LOCAL name of an active expansion, or nullptr.
  const std::string* FindLocal(std::string_view name) const {
    (void)name;
    return nullptr;
  }
  // The next substituted body line of the innermost expansion (at most size - 1
  // characters); reads from the file when the last expansion ends.
  int ReadExpansionLine(char* dst, int size);

  uint16_t macro_depth = 0;
  uint32_t local_counter = 0;

 private:
  Assembly& a_;
};

}  // namespace vorax
