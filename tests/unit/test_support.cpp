/*
 * Runs the assembler in-process for unit tests, each run in a fresh temporary folder. MakeTempDir
 * creates each folder and records it in a global gtest environment, which deletes every recorded
 * folder after all tests end. RunArgs writes the given files and puts the folder path in place of
 * {dir} in the arguments. It then calls RunAssembler with string streams and stores the exit code
 * and both outputs. Assemble and StartPass build on these helpers; StartPass prepares an Assembly
 * for one pass without going through the driver.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "driver/assembly.h"

namespace vorax::test {
namespace {

// The folders the tests made, removed once every test has run.
class TempFolders : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing during teardown; remaining
    // folders are still tried.
    for (const std::string& dir : made) std::filesystem::remove_all(dir, ignored);
    made.clear();
  }
  std::vector<std::string> made;
};

// Registered during static initialisation so it exists before any test runs; gtest owns the
// object, and this pointer lets MakeTempDir add to its list.
TempFolders* const temp_folders =
    static_cast<TempFolders*>(::testing::AddGlobalTestEnvironment(new TempFolders));

void WriteFiles(const std::string& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) {
    std::filesystem::path path = dir + "/" + name;
    // Names may contain subfolders, so "prog.ref/x" first creates the folder prog.ref.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f << content;
  }
}

}  // namespace

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorax-unit-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place in the string's buffer, so pattern becomes the real path
  // of the new folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  temp_folders->made.push_back(pattern);
  return pattern;
}

std::string RunResult::Read(const std::string& name) const {
  std::ifstream f(dir + "/" + name, std::ios::binary);
  // Returning a marker instead of throwing lets tests compare the content directly, even when the
  // file was never written.
  if (!f) return "<missing>";
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool RunResult::Exists(const std::string& name) const {
  return std::filesystem::exists(dir + "/" + name);
}

RunResult RunArgs(const std::vector<std::string>& args, const std::map<std::string, std::string>& files) {
  RunResult r;
  r.dir = MakeTempDir();
  WriteFiles(r.dir, files);
  std::vector<std::string> expanded;
  for (std::string arg : args) {
    // Only the first {dir} in each argument is replaced, e.g. "{dir}/prog" becomes
    // "/tmp/vorax-unit-ab12cd/prog".
    if (size_t at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, r.dir);
    expanded.push_back(arg);
  }
  std::ostringstream out, err;
  r.exit_code = RunAssembler(expanded, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

RunResult Assemble(const std::string& source, const std::vector<std::string>& options,
                   const std::map<std::string, std::string>& extra_files) {
  std::map<std::string, std::string> files = extra_files;
  // The source overwrites any extra file also named prog.asm.
  files["prog.asm"] = source;
  std::vector<std::string> args = options;
  args.push_back("{dir}/prog");
  return RunArgs(args, files);
}

void StartPass(Assembly& a, const std::string& source, int pass) {
  std::string path = MakeTempDir() + "/prog.asm";
  // The temporary stream is flushed and closed at the end of this statement, before Open reads the
  // file.
  std::ofstream(path, std::ios::binary) << source;
  a.source_file.Open(a.source_texts, path);
  a.state.pass_number = static_cast<int16_t>(pass);
  // The object writer is selected only for the second pass, and this happens before
  // ResetPassState.
  if (a.state.SecondPass()) a.SelectObjectWriter();
  a.ResetPassState();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // getline drops each line end, and a trailing newline adds no empty last line: "a\nb\n" gives
  // {"a", "b"}.
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace vorax::test
