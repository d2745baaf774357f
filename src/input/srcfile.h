// The source files of a run: each is read once, whole, into memory when the run first
// opens it, and every later opening of the same name (the second pass, or a second
// INCLUDE of the file) reads those bytes again. Both passes thus see the same text, also
// from a pipe or a FIFO (which can be read only once) or from a file changed during the
// run.
//
// The bytes are handed out the way the DOS text mode read them: CR LF is one line end
// and a byte 0x1A ends the file.
#pragma once

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vorax {

// One source file's bytes as read, from its start to its end.
struct SourceText {
  std::string bytes;
  bool read_failed = false;  // the reading ended with an error before the end of the file
  // No CR, 0x1A or NUL in bytes: the lines are handed out as they are, each found with
  // one search for its line end.
  bool plain = false;
};

// The files read so far in a run, by the name they were opened with.
class SourceTexts {
 public:
  // All the sources of a run together hold at most this many bytes. A program memory
  // holds at most 16384 words, so real sources are far smaller; a file that would go
  // beyond it is refused like one that cannot be opened ("File too large").
  static constexpr size_t kDefaultByteLimit = size_t{256} << 20;

  explicit SourceTexts(size_t byte_limit = kDefaultByteLimit) : byte_limit_(byte_limit) {}
  SourceTexts(const SourceTexts&) = delete;
  SourceTexts& operator=(const SourceTexts&) = delete;

  // The text of the file that name names (as written: relative to the current
  // directory unless it holds a path), read at the first request for that name; later
  // requests get the same text, or the same failure. nullptr, with errno set to the
  // reason, when the file cannot be a source: it cannot be opened, it is a directory
  // (EISDIR) or a device (ENOTSUP: a device such as /dev/zero never ends), or it would
  // take the sources beyond the byte limit (EFBIG). A pipe or FIFO is read to its end.
  const SourceText* Load(const std::string& name);

  // Texts that stand in for files (an editor's unsaved buffers), by the file's absolute,
  // normalised path: a name that leads there reads the overlay's text instead of the
  // file, which need not exist. overlay must outlive the run; nullptr for none (the
  // default).
  void SetOverlay(const std::map<std::string, std::string>* overlay) { overlay_ = overlay; }
  // Whether name can be found: a file of that name exists or the overlay holds it.
  bool Exists(const std::string& name) const;

  // Bytes held by the texts read so far.
  size_t bytes_held() const { return bytes_held_; }
  // The names of the files read so far (not those that could not be sources), in the
  // order in which they were first read.
  const std::vector<std::string>& NamesRead() const { return read_order_; }

 private:
  struct Entry {
    SourceText text;
    int error = 0;  // the reason it could not be read, or 0
  };
  // Reads name whole into text; 0, or the reason it cannot be a source.
  int Read(const std::string& name, SourceText& text) const;

  // The overlay's text for name, or nullptr.
  const std::string* OverlayText(const std::string& name) const;

  std::map<std::string, Entry> entries_;
  const std::map<std::string, std::string>* overlay_ = nullptr;
  std::vector<std::string> read_order_;
  size_t byte_limit_;
  size_t bytes_held_ = 0;
};

// Reads one source text, line piece by line piece.
class SourceFile {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // Makes name's text from texts (read now unless the run read it already) the one to
  // read, from its start; false (errno set) when it cannot be a source.
  bool Open(SourceTexts& texts, const std::string& name);
  void Close();
  bool is_open() const { return text_ != nullptr; }
  // Starts reading again from the first byte.
  void Rewind();

  // Reads like fgets into dst (room for size characters with the terminator): at most
  // size - 1 characters, up to and including a line end. Returns the number of
  // characters before the first NUL of what was read (0 at the end of the file), or
  // -1 at the point where reading the file failed.
  int ReadLine(char* dst, int size) {
    // A plain text (nothing to translate) with more to read, inline: up to the line end
    // or size - 1 characters, copied at once.
    if (ended_ || !text_ || !text_->plain || position_ >= text_->bytes.size() || size <= 1) {
      return ReadOtherLine(dst, size);
    }
    size_t available = text_->bytes.size() - position_;
    size_t room = static_cast<size_t>(size - 1);
    size_t take = available < room ? available : room;
    const char* from = text_->bytes.data() + position_;
    if (const void* end = std::memchr(from, '\n', take)) {
      take = static_cast<size_t>(static_cast<const char*>(end) - from) + 1;
    }
    std::memcpy(dst, from, take);
    dst[take] = '\0';
    position_ += take;
    at_end_ = false;
    return static_cast<int>(take);
  }
  // True once a ReadLine found no character left: the end of the file (or a 0x1A).
  // Tells the end of the file from a line piece that begins with a NUL.
  bool at_end() const { return at_end_; }

 private:
  // ReadLine's other cases: a text to translate, the end of the text, no room.
  int ReadOtherLine(char* dst, int size);

  const SourceText* text_ = nullptr;
  size_t position_ = 0;
  bool ended_ = false;  // a 0x1A was met
  bool at_end_ = false;  // the latest ReadLine read nothing
};

}  // namespace vorax
