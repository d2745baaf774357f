#include "input/srcfile.h"

#include <cstring>

namespace vorax {

bool SourceFile::Open(const std::string& name) {
  Close();
  file_ = std::fopen(name.c_str(), "rb");
  ended_ = false;
  at_end_ = false;
  return file_ != nullptr;
}

void SourceFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void SourceFile::Rewind() {
  if (file_) std::rewind(file_);
  ended_ = false;
  at_end_ = false;
}

int SourceFile::Get() {
  if (ended_ || !file_) return EOF;
  int c = std::getc(file_);
  if (c == 0x1A) {
    ended_ = true;
    return EOF;
  }
  if (c == '\r') {
    int next = std::getc(file_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file_);
  }
  return c;
}

int SourceFile::ReadLine(char* dst, int size) {
  int n = 0;
  while (n < size - 1) {
    int c = Get();
    if (c == EOF) break;
    dst[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  dst[n] = '\0';
  at_end_ = n == 0;
  if (n == 0 && file_ && std::ferror(file_)) return -1;
  return static_cast<int>(std::strlen(dst));
}

}  // namespace vorax
