#include "input/srcstack.h"

#include <cctype>
#include <ostream>

#include "driver/assembly.h"
#include "support/runstop.h"

namespace vorax {

void SourceStack::BeginPass(SourceFile* main) {
  saved_.clear();
  included_.clear();
  current_ = main;
}

bool SourceStack::PushSourceFile(const std::string& name) {
  if (static_cast<int>(saved_.size()) >= MAX_INCLUDE_DEPTH) return false;
  saved_.push_back({current_, a_.state.current_file_name, file_line});
  file_line = 0;
  std::string upper = name.substr(0, 255);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  a_.state.current_file_name = upper;
  return true;
}

bool SourceStack::PopSourceFile() {
  if (saved_.empty()) return false;
  current_ = saved_.back().stream;
  file_line = saved_.back().file_line;
  a_.state.current_file_name = saved_.back().name;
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
    a_.diag.ReportMessage(17);
    return;
  }
  auto file = std::make_unique<SourceFile>();
  if (!file->Open(name)) {
    a_.diag.ReportMessage(19 | 0x8000);
    if (!PopSourceFile()) a_.diag.ReportMessage(18);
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
