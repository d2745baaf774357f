#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/assembly.h"

namespace vorax::test {
namespace {

std::string MakeDir() {
  char pattern[] = "/tmp/vorax-unit-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

void WriteFiles(const std::string& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) {
    std::filesystem::path path = dir + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f << content;
  }
}

}  // namespace

std::string RunResult::Read(const std::string& name) const {
  std::ifstream f(dir + "/" + name, std::ios::binary);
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
  r.dir = MakeDir();
  WriteFiles(r.dir, files);
  std::vector<std::string> expanded;
  for (std::string arg : args) {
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
  files["prog.asm"] = source;
  std::vector<std::string> args = options;
  args.push_back("{dir}/prog");
  return RunArgs(args, files);
}

void StartPass(Assembly& a, const std::string& source, int pass) {
  std::string path = MakeDir() + "/prog.asm";
  std::ofstream(path, std::ios::binary) << source;
  a.source_file.Open(path);
  a.state.pass_number = static_cast<int16_t>(pass);
  if (a.state.SecondPass()) a.SelectObjectWriter();
  a.ResetPassState();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace vorax::test
