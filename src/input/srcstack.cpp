// The source stack behind INCLUDE. The scanner reads from one current stream; an
// INCLUDE saves that stream with the current file name and line count, opens the named
// file as written (relative to the current directory; with --include-dir, a file not
// found so is looked for in further folders, FindInclude) and makes it current. Nothing
// else changes at that moment: the rest of the INCLUDE line is already in the
// scanner's buffer and is scanned first, and the new file is read from the scanner's
// next read on. When a stream ends, EndOfFile closes it and makes the including file
// current again, with its name and the line count where it stopped, so that error lines
// name the file and line being read.
//
// Every file is read once, at its first opening in the run (input/srcfile.h): the
// second pass reads the bytes the first one read.
//
// At most eight files are saved. Each pass starts with an empty stack in the main file
// (an END inside an included file leaves entries behind, whose files are closed then).

#include "input/srcstack.h"

#include <filesystem>
#include <ostream>

#include "driver/assembly.h"
#include "support/ascii.h"
#include "support/runstop.h"

namespace vorax {

void SourceStack::BeginPass(SourceFile& main) {
  // An END inside an included file ends the pass with entries saved; their files are
  // closed here, and the messages of the next pass name the main file again.
  saved_.clear();
  included_.clear();
  main.Rewind();
  current_ = &main;
  file_name_ = main_file_name_;
  file_line = 0;
  path_ = main_file_path_;
  line_ = 0;
  mid_line_ = false;
}

bool SourceStack::PushSourceFile(const std::string& name, const std::string& path) {
  if (static_cast<int>(saved_.size()) >= MAX_INCLUDE_DEPTH) return false;
  saved_.push_back({current_, file_name_, file_line, path_, line_, mid_line_});
  file_line = 0;
  path_ = path;
  line_ = 0;
  mid_line_ = false;
  std::string upper = name.substr(0, 255);
  UppercaseAscii(upper);
  file_name_ = upper;
  return true;
}

bool SourceStack::PopSourceFile() {
  if (saved_.empty()) return false;
  current_ = saved_.back().stream;
  file_line = saved_.back().file_line;
  file_name_ = saved_.back().name;
  path_ = saved_.back().path;
  line_ = saved_.back().line;
  mid_line_ = saved_.back().mid_line;
  saved_.pop_back();
  return true;
}

bool SourceStack::EndOfFile() {
  if (SourceStackEmpty()) return true;
  if (!included_.empty() && included_.back().get() == current_) included_.pop_back();
  PopSourceFile();
  return false;
}

std::string SourceStack::FindInclude(const std::string& name) {
  const std::vector<std::string>& dirs = a_.state.places.include_dirs;
  if (dirs.empty()) return name;
  auto [it, first] = found_.try_emplace({path_, name}, name);
  if (!first) return it->second;
  std::filesystem::path written(name);
  if (written.is_absolute() || a_.source_texts.Exists(name)) return name;
  std::vector<std::filesystem::path> candidates;
  candidates.push_back(std::filesystem::path(path_).parent_path() / written);
  for (const std::string& dir : dirs) candidates.push_back(std::filesystem::path(dir) / written);
  for (const std::filesystem::path& candidate : candidates) {
    if (a_.source_texts.Exists(candidate.string())) {
      it->second = candidate.string();
      break;
    }
  }
  return it->second;
}

void SourceStack::Include(const std::string& name) {
  // Found before the push: the including file is still the current one.
  std::string path = FindInclude(name);
  if (!PushSourceFile(name, path)) {
    a_.diag.ReportMessage(Msg::kNestingTooDeep);
    return;
  }
  // The file is read whole at its first INCLUDE in the run; the second pass, and any
  // further INCLUDE of the same name, read the same bytes again. A directory or a
  // device counts as a file that cannot be opened, with the reason the system gives.
  auto file = std::make_unique<SourceFile>();
  if (!file->Open(a_.source_texts, path)) {
    a_.diag.ReportSystemError(Msg::kCannotOpenFile);
    if (!PopSourceFile()) a_.diag.ReportMessage(Msg::kNoMoreFiles);
    return;
  }
  current_ = file.get();
  included_.push_back(std::move(file));
}

void SourceStack::ReadFailed() {
  a_.err << "fgets() in pclex scanner failed\n";
  throw RunStop{1};
}

SourcePosition SourceStack::Position() const {
  // Files that INCLUDE switched to but nothing was read from yet (several, when the
  // INCLUDEs come from a macro expansion) do not hold the line being read.
  if (line_ == 0) {
    for (auto s = saved_.rbegin(); s != saved_.rend(); ++s) {
      if (s->line != 0) return {s->path, s->line};
    }
  }
  return {path_, line_};
}

}  // namespace vorax
