// Every problem found in the source goes through Diagnostics::ReportMessage. A report
// is filtered (by pass, level and suppression), counted, formatted once into the queue,
// and written out after the listing line of the source line that caused it: to the
// listing, to the console once the listing file is open, and to the error file.
// Critical reports are flushed at once, so they precede their own listing line.

#include "diag/messages.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "driver/assembly.h"
#include "support/format.h"

namespace vorax {

const char* SeverityName(Severity severity) {
  static constexpr const char* kNames[] = {"Comment", "Warning", "Fatal", "Critical"};
  return kNames[severity];
}

bool Diagnostics::IsMessageEnabled(Msg id) const {
  auto n = static_cast<unsigned>(id);
  return n >= 1 && n < kMessageCount && !suppressed_[n];
}

bool Diagnostics::SuppressMessage(int number) {
  if (number < 1 || number >= kMessageCount) return false;
  suppressed_[number] = true;
  return true;
}

void Diagnostics::Report(Msg id, bool with_system_error) {
  // The system's error text must be taken before anything below can change errno.
  int system_error = errno;
  if (!IsMessageEnabled(id)) return;
  const MessageEntry& entry = kMessageTable[static_cast<unsigned>(id)];
  if (a_.state.pass_number == 0 && entry.severity != kCritical) return;
  if (static_cast<uint16_t>(entry.severity) < a_.state.error_level) return;

  std::string text = entry.text;
  if (with_system_error) {
    text += ": ";
    text += std::strerror(system_error);
    text += '\n';
  }
  Count c = ++counts_[entry.severity];
  const char* name = SeverityName(entry.severity);
  Count key = a_.listing.source_line_count + 1;
  queue_.push_back({key, Format("%s: [%s %lld] : line %lld : %s\n", name, name, c,
                                a_.listing.listing_line_number + 1, text.c_str())});
  if (entry.severity == kCritical) FlushMessages(key);
}

int Diagnostics::FlushMessages(Count key) {
  int written = 0;
  std::ostream& listing = *a_.listing_stream;
  bool to_console = a_.ListingIsFile();
  // One pass: the lines written leave the queue and the others close up behind them in
  // their order, so a flush of many lines at once (after LIST L=0) takes linear time.
  size_t kept = 0;
  for (Pending& p : queue_) {
    if (p.key > key) {
      if (&queue_[kept] != &p) queue_[kept] = std::move(p);
      ++kept;
      continue;
    }
    if (a_.state.output_format == tok::ICE) {
      listing << Format("%-4.4lld: ", a_.listing.NextLineNumber());
    }
    listing << p.line;
    if (to_console) a_.err << p.line;
    WriteToErrorFile(p.line);
    ++written;
  }
  queue_.resize(kept);
  return written;
}

void Diagnostics::FlushAllMessages() {
  std::ostream& listing = *a_.listing_stream;
  bool to_console = a_.ListingIsFile();
  for (const Pending& p : queue_) {
    listing << p.line;
    if (to_console) a_.err << p.line;
    WriteToErrorFile(p.line);
  }
}

void Diagnostics::WriteToErrorFile(const std::string& line) {
  if (!a_.files.error_file.is_open()) return;
  a_.files.error_file << Format("%s(%lld,%d);", a_.sources.file_name().c_str(),
                                a_.sources.file_line, 0)
                      << line;
}

}  // namespace vorax
