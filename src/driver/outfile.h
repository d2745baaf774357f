// One output file of a run, written to a temporary file in the folder where it goes and
// put in place under its name by a rename once the run has completed. Until then the
// file of that name (a previous run's, or something else that bears the name) stays as
// it was; a run that stops removes its temporary files and leaves nothing half written.
#pragma once

#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace vorax {

// True when the two names lead to the same file: the same device and inode (through
// symbolic and hard links), or the same path when one of them does not exist. An
// output must never be one of the run's inputs.
bool SameFile(const std::string& one, const std::string& other);

// A stream buffer that writes to a file descriptor. Every write(2) and the close(2) are
// checked: the first failure is kept (its errno) and everything written after it is
// dropped, so that the failure can be reported once, naming its cause.
class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(size_t buffer_size);
  FdStreamBuf(const FdStreamBuf&) = delete;
  FdStreamBuf& operator=(const FdStreamBuf&) = delete;
  ~FdStreamBuf() override { Close(); }

  // Writes to fd from now on (the buffer takes it over and closes it); the failure of
  // an earlier file is forgotten.
  void Attach(int fd);
  bool attached() const { return fd_ >= 0; }
  // Writes out what is buffered; false when this or an earlier write failed.
  bool Flush();
  // Flushes and closes the descriptor; false when a write or the close failed.
  bool Close();
  // errno of the first failure, 0 when none.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  // A text that fits the buffer is copied at once; a longer one goes the general way.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n <= epptr() - pptr()) {
      std::memcpy(pptr(), s, static_cast<size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    return std::streambuf::xsputn(s, n);
  }

 private:
  bool WriteAll(const char* data, size_t size);

  int fd_ = -1;
  int error_ = 0;
  std::vector<char> buffer_;
};

// An output file: a std::ostream over a temporary file beside `name`. The temporary is
// created with a unique name (mkstemp) and the permissions that an ordinary open would
// give the file (0666 less the umask, or the mode of the file it replaces). Where no
// temporary can take the file's place (a folder that takes no new file, a file of
// another user), an existing file that may be written is written over in place, as an
// ordinary open would.
class OutputFile : public std::ostream {
 public:
  explicit OutputFile(size_t buffer_size = 8192);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file when it was not put in place.
  ~OutputFile() override;

  // Makes the temporary for name. False (errno set) when name could not be written as
  // an ordinary open would find it (a folder, a file without write permission, a path
  // that does not resolve) or when the temporary cannot be created.
  bool Open(const std::string& name);
  // True from Open until Finish or Discard: writes go to the temporary.
  bool is_open() const { return buf_.attached(); }
  // True while a temporary file exists (from Open until Publish or Discard).
  bool pending() const { return !temp_.empty(); }
  const std::string& name() const { return name_; }

  // Flushes and closes the temporary; false when a write or the close failed (error()).
  bool Finish();
  int error() const { return buf_.error(); }
  // Finishes the file and renames the temporary to the name, replacing the file (or
  // the symbolic link) of that name; false (errno set) when a write or the rename
  // fails.
  bool Publish();
  // Drops the temporary and, when nothing bears the name, leaves an empty file there
  // (never replacing what exists). A file written in place stays as it is.
  void PlaceEmptyIfAbsent();
  // Closes and removes the temporary.
  void Discard();

 private:
  FdStreamBuf buf_;
  std::string name_;
  std::string temp_;
  bool in_place_ = false;  // writing name itself, not a temporary
};

// The permission bits (0666 less the process's umask) that a file created by an
// ordinary open gets.
unsigned DefaultFileMode();

}  // namespace vorax
