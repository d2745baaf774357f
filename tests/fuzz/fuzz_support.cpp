#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "driver/assembly.h"

namespace vorax::fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

struct WorkFolder {
  std::string path;
  std::string source;
  std::set<fs::path> kept;  // the source and the files to include: never removed
};

// The folder's name, where the removal at exit still finds it after the statics are gone.
char folder_at_exit[4096];

WorkFolder MakeWorkFolder() {
  // A fixed listing date, so that a run's outputs depend on its input alone.
  setenv("SOURCE_DATE_EPOCH", "0", 1);
  WorkFolder w;
  w.path = (fs::absolute(fs::temp_directory_path()) / "vorax-fuzz-XXXXXX").string();
  if (w.path.size() >= sizeof folder_at_exit || !mkdtemp(w.path.data())) {
    Fail("vorax fuzz: cannot make a temporary folder");
  }
  w.path.copy(folder_at_exit, w.path.size());
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder_at_exit, ignored);
  });
  w.source = w.path + "/fuzz.asm";
  w.kept.insert(w.source);
  if (const char* files = std::getenv("VORAX_FUZZ_FILES"); files && *files) {
    std::error_code ec;
    fs::copy(files, w.path, fs::copy_options::recursive, ec);
    if (ec) Fail("vorax fuzz: cannot copy the files of VORAX_FUZZ_FILES");
    for (const fs::directory_entry& e : fs::directory_iterator(w.path)) w.kept.insert(e.path());
  }
  return w;
}

const WorkFolder& Work() {
  static const WorkFolder work = MakeWorkFolder();
  return work;
}

// Empties the folder but for the source and the files to include.
void RemoveOutputs() {
  std::error_code ec;
  for (fs::directory_iterator it(Work().path, ec), end; !ec && it != end; it.increment(ec)) {
    if (!Work().kept.count(it->path())) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

}  // namespace

const std::string& SourcePath() { return Work().source; }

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
    Fail("vorax fuzz: cannot write the source file");
  }
  std::error_code ec;
  fs::path start = fs::current_path(ec);
  if (ec) Fail("vorax fuzz: cannot read the current directory");
  fs::current_path(Work().path, ec);
  if (ec) Fail("vorax fuzz: cannot enter the temporary folder");
  std::ostringstream out, err;
  int code = RunAssembler(args, out, err);
  fs::current_path(start, ec);
  if (ec) Fail("vorax fuzz: cannot go back to the starting directory");
  return code;
}

}  // namespace vorax::fuzz
