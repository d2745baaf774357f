// Fuzz target: the input is a command line and a source. The bytes up to the first NUL
// are the arguments, split at blanks and line ends; the bytes after it are the source
// (empty when there is no NUL).
//
// The input argument is always the harness's source file, given first; the fuzzer's
// words follow it. A word of the fuzzer that is not an option or its value is a second
// input name, which stops the run before any file is opened, and words that could name
// a path (a "/" after the first character, a backslash, "/" alone or "..") are dropped,
// so the outputs of every run are named after the source file, and a file or folder
// that an option could name (--output-dir, --depfile, --include-dir) is in the
// harness's folder, where the runs are made. --disassemble with a
// program name, which every run here has, stops before any file is opened, and
// --output without --disassemble stops too: neither reads nor writes a file here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"

namespace {

// A word that could name a place outside the harness's folder, as an option's value
// (--output-dir, --depfile, --include-dir) or a file name: a path ("/" after the first
// character, or a backslash), the root "/" alone, or the parent folder "..".
bool MayNamePath(std::string_view word) {
  return word == "/" || word.find("..") != std::string_view::npos ||
         word.find('/', 1) != std::string_view::npos || word.find('\\') != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string_view words = input.substr(0, nul);
  std::string_view source = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  if (vorax::fuzz::NamesSystemFolder(source)) return -1;

  std::vector<std::string> args{vorax::fuzz::SourcePath()};
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find_first_of(" \t\r\n", at);
    if (end == std::string_view::npos) end = words.size();
    std::string_view word = words.substr(at, end - at);
    if (!word.empty() && !MayNamePath(word)) args.emplace_back(word);
    at = end + 1;
  }
  vorax::fuzz::RunOnSource(args, source);
  return 0;
}
