// The stack of source files for INCLUDE: the file being read, its name and line
// count, and up to eight interrupted files to resume.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/srcfile.h"
#include "support/count.h"

namespace vorax {

class Assembly;

inline constexpr int MAX_INCLUDE_DEPTH = 8;

// A place in the source: a file's path as it was opened and a line's number in it.
struct SourcePosition {
  std::string path;
  Count line;
};

class SourceStack {
 public:
  explicit SourceStack(Assembly& a) : a_(a) {}

  // The name that messages give the main file (upper-cased), for the whole run.
  void SetMainFileName(std::string name) { main_file_name_ = std::move(name); }
  // The main file's path as it was opened, for the whole run.
  void SetMainFilePath(std::string path) { main_file_path_ = std::move(path); }
  // Makes main, rewound, the current stream at the start of a pass, with an empty
  // stack and no piece read: files left open by an END inside an include file are
  // closed, and the main file's name is current again.
  void BeginPass(SourceFile& main);

  // Saves the current stream, name and line count and takes name (upper-cased) as the
  // current file name and path as its path; false when MAX_INCLUDE_DEPTH entries are
  // saved already.
  bool PushSourceFile(const std::string& name, const std::string& path);
  // Restores the innermost saved file as the current one; false when none is saved.
  bool PopSourceFile();
  bool SourceStackEmpty() const { return saved_.empty(); }
  // At the end of the current stream: true when all input has ended, false when
  // reading goes on in the including file.
  bool EndOfFile();

  // The INCLUDE statement: switches to the named file at the scanner's next read.
  void Include(const std::string& name);
  // The path an INCLUDE of name opens: name as written when a file of that name exists
  // or no --include-dir is given; otherwise the first that exists of name in the
  // including file's folder and name in each include folder in order (name as written
  // when none does). Found once per including file and name in the run, so that both
  // passes open the same file.
  std::string FindInclude(const std::string& name);

  // Reads the next piece of the current file (at most size - 1 characters) and counts
  // it in file_line; 0 at the end of the file. A failing read stops the run.
  int ReadSourceLine(char* dst, int size) {
    ++file_line;
    int n = current_ ? current_->ReadLine(dst, size) : 0;
    if (n < 0) ReadFailed();
    if (n > 0) {
      if (!mid_line_) ++line_;
      mid_line_ = dst[n - 1] != '\n';
    }
    return n;
  }

  SourceFile* current() const { return current_; }
  // The name of the file being read, as messages give it.
  const std::string& file_name() const { return file_name_; }
  // The line being read: its file's path and its number in that file, counted in lines
  // (a long line comes in several pieces). Right after an INCLUDE switched files,
  // before the new file's first read, still the line of the file read before.
  SourcePosition Position() const;

  Count file_line = 0;  // pieces read from the current file

 private:
  struct Saved {
    SourceFile* stream;
    std::string name;
    Count file_line;
    std::string path;
    Count line;
    bool mid_line;
  };

  // A read failed: the run stops.
  [[noreturn]] void ReadFailed();

  Assembly& a_;
  std::string main_file_name_;  // whole run
  std::string file_name_;
  std::string main_file_path_;  // whole run
  std::string path_;            // of the current file, as opened
  Count line_ = 0;              // lines begun in the current file
  bool mid_line_ = false;       // the latest piece ended without a line end
  SourceFile* current_ = nullptr;
  std::vector<Saved> saved_;
  std::vector<std::unique_ptr<SourceFile>> included_;  // open include files, innermost last
  // Whole run: FindInclude's answers, by the including file's path and the name.
  std::map<std::pair<std::string, std::string>, std::string> found_;
};

}  // namespace vorax
