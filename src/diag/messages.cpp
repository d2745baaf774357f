// Every problem found in the source goes through Diagnostics::ReportMessage. A report
// is filtered (by pass, level and suppression), counted, formatted once into the queue,
// and written out after the listing line of the source line that caused it: to the
// listing, to the console once the listing file is open, and to the error file.
// Critical reports are flushed at once, so they precede their own listing line.

#include "diag/messages.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string_view>

#include "driver/assembly.h"
#include "driver/observer.h"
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
  auto number = static_cast<unsigned>(id);
  if (number < 1 || number >= kMessageCount) return;
  const MessageEntry& entry = kMessageTable[number];
  if (a_.state.pass_number == 0 && entry.severity != kCritical) return;
  // Hidden by the user's choice: neither shown nor counted, but known to --status=posix.
  if (suppressed_[number] || static_cast<uint16_t>(entry.severity) < a_.state.error_level) {
    ++hidden_[entry.severity];
    return;
  }

  std::string text = entry.text;
  if (with_system_error) {
    text += ": ";
    text += std::strerror(system_error);
    text += '\n';
  }
  if (a_.observer) a_.observer->OnMessage(a_, id, entry.severity, text);
  Count c = ++counts_[entry.severity];
  const char* name = SeverityName(entry.severity);
  Count key = a_.listing.source_line_count + 1;
  std::string gnu;
  if (a_.state.reporting.gnu_diagnostics) gnu = GnuLines(id, entry.severity, text);
  // "%s: [%s %lld] : line %lld : %s\n", written without parsing a format: a faulty
  // program can have a message on every line.
  std::string line;
  line.reserve(48 + text.size());
  AppendText(line, name, -1, 0);
  line += ": [";
  AppendText(line, name, -1, 0);
  line += ' ';
  AppendDecimal(line, c, 0, 0);
  line += "] : line ";
  AppendDecimal(line, a_.listing.listing_line_number + 1, 0, 0);
  line += " : ";
  AppendText(line, text.c_str(), -1, 0);
  line += '\n';
  queue_.push_back({key, std::move(line), std::move(gnu)});
  if (entry.severity == kCritical) FlushMessages(key);
}

std::string Diagnostics::GnuLines(Msg id, Severity severity, const std::string& text) const {
  static constexpr const char* kGnuNames[] = {"note", "warning", "error", "error"};
  SourcePosition at = a_.sources.Position();
  std::string place = at.path + ":" + std::to_string(at.line) + ": ";
  std::string_view bare = text;
  if (bare.ends_with('\n')) bare.remove_suffix(1);
  std::string lines = place + kGnuNames[severity] + ": " + std::string(bare) + " [" +
                      std::to_string(static_cast<unsigned>(id)) + "]\n";
  // The line read is the call's line; each expansion that leads to it gets its note.
  for (const std::string& macro : a_.macros.ExpansionNames()) {
    lines += place + "note: in expansion of macro '" + macro + "'\n";
  }
  return lines;
}

void Diagnostics::WriteOut(const Pending& p, const std::string& prefix) {
  bool listing_is_file = a_.ListingIsFile();
  if (!a_.state.reporting.gnu_diagnostics) {
    *a_.listing_stream << prefix << p.line;
    if (listing_is_file) a_.err << p.line;
    return;
  }
  // The console shows the gnu lines, on the standard error stream; a listing that is
  // still the console (before the second pass opens the listing file) gets nothing.
  if (listing_is_file) *a_.listing_stream << prefix << p.line;
  a_.err << p.gnu;
}

int Diagnostics::FlushMessages(Count key) {
  int written = 0;
  // One pass: the lines written leave the queue and the others close up behind them in
  // their order, so a flush of many lines at once (after LIST L=0) takes linear time.
  size_t kept = 0;
  for (Pending& p : queue_) {
    if (p.key > key) {
      if (&queue_[kept] != &p) queue_[kept] = std::move(p);
      ++kept;
      continue;
    }
    std::string prefix;
    if (a_.state.output_format == tok::ICE) {
      AppendDecimal(prefix, a_.listing.NextLineNumber(), 4, 4);  // "%-4.4lld"
      prefix += ": ";
    }
    WriteOut(p, prefix);
    WriteToErrorFile(p.line);
    ++written;
  }
  queue_.resize(kept);
  return written;
}

void Diagnostics::FlushAllMessages() {
  for (const Pending& p : queue_) {
    WriteOut(p, "");
    WriteToErrorFile(p.line);
  }
}

void Diagnostics::WriteToErrorFile(const std::string& line) {
  if (!a_.files.error_file.is_open()) return;
  // "%s(%lld,%d);" with the file name, its line pieces read and 0.
  std::string head;
  AppendText(head, a_.sources.file_name().c_str(), -1, 0);
  head += '(';
  AppendDecimal(head, a_.sources.file_line, 0, 0);
  head += ",0);";
  a_.files.error_file << head << line;
}

}  // namespace vorax
