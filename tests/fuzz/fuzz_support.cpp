#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "driver/assembly.h"

namespace vorax::fuzz {
namespace {

namespace fs = std::filesystem;

// The folder's name, where the removal at exit still finds it after the static strings
// are gone.
char folder_at_exit[4096];

std::string MakeWorkFolder() {
  // A fixed listing date, so that a run's outputs depend on its input alone.
  setenv("SOURCE_DATE_EPOCH", "0", 1);
  std::string pattern = (fs::absolute(fs::temp_directory_path()) / "vorax-fuzz-XXXXXX").string();
  if (pattern.size() >= sizeof folder_at_exit || !mkdtemp(pattern.data())) {
    std::perror("vorax fuzz: cannot make a temporary folder");
    std::abort();
  }
  pattern.copy(folder_at_exit, pattern.size());
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder_at_exit, ignored);
  });
  return pattern;
}

// Empties the work folder but for the source file.
void RemoveOutputs() {
  std::error_code ec;
  for (fs::directory_iterator it(WorkFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path() != SourcePath()) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

}  // namespace

const std::string& WorkFolder() {
  static const std::string folder = MakeWorkFolder();
  return folder;
}

const std::string& SourcePath() {
  static const std::string path = WorkFolder() + "/fuzz.asm";
  return path;
}

bool NamesSystemFolder(std::string_view source) {
  for (std::string_view folder : {"dev/", "proc/", "sys/"}) {
    if (source.find(folder) != std::string_view::npos) return true;
  }
  return false;
}

int RunOnSource(const std::vector<std::string>& args, std::string_view source) {
  RemoveOutputs();
  std::FILE* f = std::fopen(SourcePath().c_str(), "wb");
  if (!f || std::fwrite(source.data(), 1, source.size(), f) != source.size() || std::fclose(f) != 0) {
    std::perror("vorax fuzz: cannot write the source file");
    std::abort();
  }
  std::ostringstream out, err;
  return RunAssembler(args, out, err);
}

}  // namespace vorax::fuzz
