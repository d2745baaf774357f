// Fuzz target: the input is the bytes of a source file, assembled by a whole run with
// a fixed command line (messages of every severity reported).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  if (vorax::fuzz::NamesSystemFolder(source)) return -1;
  vorax::fuzz::RunOnSource({"/W", "0", vorax::fuzz::SourcePath()}, source);
  return 0;
}
