// A source file read the way the DOS text mode read it: CR LF is one line end and a
// byte 0x1A ends the file.
#pragma once

#include <cstdio>
#include <string>

namespace vorax {

class SourceFile {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile() { Close(); }

  // Opens name for reading; false (errno set) when it cannot be opened.
  bool Open(const std::string& name);
  void Close();
  bool is_open() const { return file_ != nullptr; }
  // Starts reading again from the first byte.
  void Rewind();

  // Reads like fgets into dst (room for size characters with the terminator): at most
  // size - 1 characters, up to and including a line end. Returns the number of
  // characters before the first NUL of what was read (0 at the end of the file), or
  // -1 when the read failed.
  int ReadLine(char* dst, int size);
  // True once a ReadLine found no character left: the end of the file (or a 0x1A).
  // Tells the end of the file from a line piece that begins with a NUL.
  bool at_end() const { return at_end_; }

 private:
  // Next character after the text-mode translation, or EOF.
  int Get();

  std::FILE* file_ = nullptr;
  bool ended_ = false;  // a 0x1A was met
  bool at_end_ = false;  // the latest ReadLine read nothing
};

}  // namespace vorax
