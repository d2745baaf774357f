// The encoder: every word and object command passes through EmitInstruction.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

class Encoder {
 public:
  explicit Encoder(Assembly& a) : a_(a) {}

  // Location counter 0 and last_word 0, at the start of each pass.
  void ResetAssemblyState() {
    location_counter = 0;
    last_word = 0;
  }

  uint16_t location_counter = 0;
  uint16_t last_word = 0;

 private:
  [[maybe_unused]] Assembly& a_;
};

}  // namespace vorax
