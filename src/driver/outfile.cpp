#include "driver/outfile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorax {

bool SameFile(const std::string& one, const std::string& other) {
  struct stat a, b;
  if (::stat(one.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }
  std::error_code ignored;
  return std::filesystem::absolute(one, ignored).lexically_normal() ==
         std::filesystem::absolute(other, ignored).lexically_normal();
}

FdStreamBuf::FdStreamBuf(size_t buffer_size) : buffer_(buffer_size) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void FdStreamBuf::Attach(int fd) {
  Close();
  fd_ = fd;
  error_ = 0;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool FdStreamBuf::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool FdStreamBuf::Flush() {
  size_t pending = static_cast<size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  // Without a file (never opened, or closed) the text is dropped, as a closed stream
  // drops it; that is no failure of a file.
  if (fd_ < 0 || error_ != 0) return false;
  return pending == 0 || WriteAll(buffer_.data(), pending);
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int FdStreamBuf::sync() { return Flush() ? 0 : -1; }

bool FdStreamBuf::Close() {
  if (fd_ < 0) return error_ == 0;
  Flush();
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  return error_ == 0;
}

unsigned DefaultFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

OutputFile::OutputFile(size_t buffer_size) : std::ostream(&buf_), buf_(buffer_size) {}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& name) {
  Discard();
  clear();
  name_ = name;
  in_place_ = false;
  // What an open for writing would refuse is refused here too, although the file
  // itself is only replaced at the end.
  struct stat target;
  bool exists = ::stat(name.c_str(), &target) == 0;
  if (exists) {
    if (S_ISDIR(target.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (::access(name.c_str(), W_OK) != 0) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  // A file that is replaced keeps its permissions (and its group, where the system
  // allows it), as it would when written over.
  unsigned mode = DefaultFileMode();
  struct stat st;
  bool has_entry = ::lstat(name.c_str(), &st) == 0;
  bool replaces_file = has_entry && S_ISREG(st.st_mode);
  if (replaces_file) mode = st.st_mode & 0777;
  // A file (or link) of another user would change its owner when replaced, or could
  // not be replaced at all in a folder with the sticky bit: unless the run may give it
  // back its owner, it is written over in place.
  bool keep_in_place = has_entry && st.st_uid != ::geteuid() && ::geteuid() != 0;
  // What is not a file (a device such as /dev/null, a FIFO, /dev/stdout, or a link to
  // one) is written to as an ordinary open would: replacing it would put a file where
  // the device or the link was.
  if (exists && !S_ISREG(target.st_mode)) keep_in_place = true;

  // The temporary: the name with six unique characters added, in the same folder (so
  // that the rename stays within one file system); a long file part is shortened so
  // that the temporary's name stays within the file system's limit.
  int fd = -1;
  std::string pattern;
  if (!keep_in_place) {
    size_t slash = name.rfind('/');
    size_t file_start = slash == std::string::npos ? 0 : slash + 1;
    pattern = name.substr(0, file_start) + name.substr(file_start, 200) + ".XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  }
  if (fd < 0) {
    // No temporary (the folder takes no new file, or the file is another user's),
    // but the file exists and may be written: it is written over in place, as an
    // ordinary open would, and so is not protected from a stop of the run.
    if (!exists) return false;
    fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    in_place_ = true;
    buf_.Attach(fd);
    return true;
  }
  if (replaces_file && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    [[maybe_unused]] int ignored = ::fchown(fd, st.st_uid, st.st_gid);
  }
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    int error = errno;
    ::close(fd);
    ::unlink(pattern.c_str());
    errno = error;
    return false;
  }
  temp_ = pattern;
  buf_.Attach(fd);
  return true;
}

bool OutputFile::Finish() {
  if (buf_.Close()) return true;
  setstate(std::ios::badbit);
  return false;
}

bool OutputFile::Publish() {
  if (!pending() && !in_place_) return true;
  if (!Finish()) {
    errno = error();
    return false;
  }
  if (in_place_) return true;
  if (::rename(temp_.c_str(), name_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

void OutputFile::PlaceEmptyIfAbsent() {
  Discard();
  int fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) ::close(fd);
}

void OutputFile::Discard() {
  buf_.Close();
  if (!pending()) return;
  ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace vorax
