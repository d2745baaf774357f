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
      // Room for the whole file at once (and the read's last check), not grown chunk
      // by chunk.
      if (!size_error) text.bytes.reserve(static_cast<size_t>(size) + 1);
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
  const char* data = text.bytes.data();
  size_t size = text.bytes.size();
  text.plain = !std::memchr(data, '\r', size) && !std::memchr(data, 0x1A, size) &&
               !std::memchr(data, '\0', size);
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

int SourceFile::ReadOtherLine(char* dst, int size) {
  // The characters after the text-mode translation (CR LF is one line end, 0x1A ends
  // the file), up to and including a line end, at most size - 1 of them.
  int n = 0;
  int first_nul = -1;
  if (!ended_ && text_ && text_->plain) {
    // Nothing to translate: up to the line end or size - 1 characters, copied at once.
    size_t available = text_->bytes.size() - position_;
    size_t room = size > 1 ? static_cast<size_t>(size - 1) : 0;
    size_t take = available < room ? available : room;
    const char* from = text_->bytes.data() + position_;
    if (const void* end = std::memchr(from, '\n', take)) {
      take = static_cast<size_t>(static_cast<const char*>(end) - from) + 1;
    }
    std::memcpy(dst, from, take);
    position_ += take;
    n = static_cast<int>(take);
  } else if (!ended_ && text_) {
    const char* bytes = text_->bytes.data();
    const size_t end = text_->bytes.size();
    size_t position = position_;
    while (n < size - 1 && position < end) {
      unsigned char c = static_cast<unsigned char>(bytes[position++]);
      if (c == 0x1A) {
        ended_ = true;
        break;
      }
      if (c == '\r' && position < end && bytes[position] == '\n') {
        ++position;
        c = '\n';
      }
      if (c == 0 && first_nul < 0) first_nul = n;
      dst[n++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    position_ = position;
  }
  dst[n] = '\0';
  at_end_ = n == 0;
  // The failure shows where the reading stopped, once the bytes before it are read (a
  // 0x1A before it ends the file first).
  if (n == 0 && text_ && text_->read_failed && !ended_ && position_ >= text_->bytes.size()) return -1;
  // The characters before the first NUL, as strlen would count them.
  return first_nul >= 0 ? first_nul : n;
}

}  // namespace vorax
