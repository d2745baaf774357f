// The source stack behind INCLUDE. The scanner reads from one current stream; an
// INCLUDE saves that stream with the current file name and line count, opens the named
// file as written (relative to the current directory) and makes it current. Nothing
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
}

bool SourceStack::PushSourceFile(const std::string& name) {
  if (static_cast<int>(saved_.size()) >= MAX_INCLUDE_DEPTH) return false;
  saved_.push_back({current_, file_name_, file_line});
  file_line = 0;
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
  saved_.pop_back();
  return true;
}

bool SourceStack::EndOfFile() {
  if (SourceStackEmpty()) return true;
  if (!included_.empty() && included_.back().get() == current_) included_.pop_back();
  PopSourceFile();
  return false;
}

void SourceStack::Include(const std::string& name) {
  if (!PushSourceFile(name)) {
    a_.diag.ReportMessage(Msg::kNestingTooDeep);
    return;
  }
  // The file is read whole at its first INCLUDE in the run; the second pass, and any
  // further INCLUDE of the same name, read the same bytes again. A directory or a
  // device counts as a file that cannot be opened, with the reason the system gives.
  auto file = std::make_unique<SourceFile>();
  if (!file->Open(a_.source_texts, name)) {
    a_.diag.ReportSystemError(Msg::kCannotOpenFile);
    if (!PopSourceFile()) a_.diag.ReportMessage(Msg::kNoMoreFiles);
    return;
  }
  current_ = file.get();
  included_.push_back(std::move(file));
}

int SourceStack::ReadSourceLine(char* dst, int size) {
  ++file_line;
  int n = current_ ? current_->ReadLine(dst, size) : 0;
  if (n < 0) {
    a_.err << "fgets() in pclex scanner failed\n";
    throw RunStop{1};
  }
  return n;
}

}  // namespace vorax
