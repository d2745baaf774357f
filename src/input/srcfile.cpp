#include "input/srcfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vorax {

const SourceText* SourceTexts::Load(const std::string& name) {
  auto [it, first] = entries_.try_emplace(name);
  Entry& entry = it->second;
  if (first) {
    entry.error = Read(name, entry.text);
    if (entry.error != 0) {
      entry.text = SourceText{};
    } else {
      bytes_held_ += entry.text.bytes.size();
      read_order_.push_back(name);
    }
  }
  if (entry.error != 0) {
    errno = entry.error;
    return nullptr;
  }
  return &entry.text;
}


const std::string* SourceTexts::OverlayText(const std::string& name) const {
  if (!overlay_ || overlay_->empty()) return nullptr;
  std::error_code ignored;
  std::string key = std::filesystem::absolute(name, ignored).lexically_normal().string();
  auto it = overlay_->find(key);
  return it == overlay_->end() ? nullptr : &it->second;
}

bool SourceTexts::Exists(const std::string& name) const {
  std::error_code ignored;
  return OverlayText(name) != nullptr || std::filesystem::exists(name, ignored);
}

int SourceTexts::Read(const std::string& name, SourceText& text) const {
  size_t room = byte_limit_ - bytes_held_;
  if (const std::string* overlay = OverlayText(name)) {
    if (overlay->size() > room) return EFBIG;
    text.bytes = *overlay;
    return 0;
  }
  // What the name is decides before it is opened: a directory would open and fail at
  // its first read, and a device would be opened with whatever opening it does and
  // then never end (/dev/zero) or wait for input.
  std::error_code status_error;
  std::filesystem::file_status status = std::filesystem::status(name, status_error);
  if (!status_error) {
    if (std::filesystem::is_directory(status)) return EISDIR;
    if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status)) return ENOTSUP;
    if (std::filesystem::is_regular_file(status)) {
      std::error_code size_error;
      uintmax_t size = std::filesystem::file_size(name, size_error);
      if (!size_error && size > room) return EFBIG;
    }
  }
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) return errno;
  // Read to the end; a pipe or a FIFO ends when its writers have closed it.
  char chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n > room - text.bytes.size()) {
      std::fclose(file);
      return EFBIG;
    }
    text.bytes.append(chunk, n);
    if (n < sizeof chunk) break;
  }
  // What was read before a failure is kept: the scanner reads it, and the failure stops
  // the run where the reading failed.
  text.read_failed = std::ferror(file) != 0;
  std::fclose(file);
  return 0;
}

bool SourceFile::Open(SourceTexts& texts, const std::string& name) {
  text_ = texts.Load(name);
  Rewind();
  return text_ != nullptr;
}

void SourceFile::Close() { text_ = nullptr; }

void SourceFile::Rewind() {
  position_ = 0;
  ended_ = false;
  at_end_ = false;
}

int SourceFile::Get() {
  if (ended_ || !text_ || position_ >= text_->bytes.size()) return EOF;
  const std::string& bytes = text_->bytes;
  unsigned char c = static_cast<unsigned char>(bytes[position_++]);
  if (c == 0x1A) {
    ended_ = true;
    return EOF;
  }
  if (c == '\r' && position_ < bytes.size() && bytes[position_] == '\n') {
    ++position_;
    return '\n';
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
  // The failure shows where the reading stopped, once the bytes before it are read (a
  // 0x1A before it ends the file first).
  if (n == 0 && text_ && text_->read_failed && !ended_ && position_ >= text_->bytes.size()) return -1;
  return static_cast<int>(std::strlen(dst));
}

}  // namespace vorax
