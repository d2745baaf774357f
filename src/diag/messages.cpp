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

const std::array<MessageEntry, kMessageCount> kMessageTable{{
    {"Undefined Error", kComment},
    {"Duplicate Label", kFatal},
    {"Missing FileReg", kFatal},
    {"Error in FileReg", kFatal},
    {"Left shift greater than 16 bits", kWarning},
    {"Missing Destination", kFatal},
    {"Bad Destination", kFatal},
    {"Missing Comma", kWarning},
    {"Assuming Destination of 1", kComment},
    {"Bad Expression", kFatal},
    {"Missing Label", kFatal},
    {"Unknown Character - Ignored", kWarning},
    {"Unexpected EOF", kCritical},
    {"Unmatched Quote", kFatal},
    {"Filename truncated", kWarning},
    {"Extension truncated", kWarning},
    {"Unrecognized Argument", kWarning},
    {"File Nesting Error - Too Deep", kFatal},
    {"File Nesting Error - No More Files", kCritical},
    {"Cannot Open File", kFatal},
    {"Missing Address Expression", kFatal},
    {"Address expression greater than 9 bits", kFatal},
    {"Unmatched Endif", kFatal},
    {"Unmatched Else", kFatal},
    {"Unmatched If", kFatal},
    {"Redefinition of a static label", kFatal},
    {"Bad string syntax", kFatal},
    {"Bad Local argument", kFatal},
    {"Bad or misplaced instruction", kFatal},
    {"Macro definitions cannot be nested", kFatal},
    {"Bit number out of range", kFatal},
    {"Extra statements ignored", kWarning},
    {"Filereg masked to appropriate number of bits", kWarning},
    {"Missing Right Paren", kFatal},
    {"Right shift greater than 16 bits", kWarning},
    {"Null Object Record", kFatal},
    {"Unknown instruction type", kFatal},
    {"Unknown Intel8MDS command", kFatal},
    {"Unknown Intel8SDS command", kFatal},
    {"Unknown Intel16DS command", kFatal},
    {"Unknown ICE command", kFatal},
    {"Unknown ICE command", kFatal},
    {"Unknown controller type", kFatal},
    {"Unknown OUTPUT format", kFatal},
    {"Illegal TRIS file register for machine type", kFatal},
    {"Address exceeds  TZK10/11 memory limit", kFatal},
    {"Address exceeds  TZK20 memory limit", kFatal},
    {"Address exceeds  TZK30/31 memory limit", kFatal},
    {"Address is not within lower half page", kFatal},
    {"VEXA format not supported, setting format to INHX8M", kWarning},
    {"Bad Macro argument type", kFatal},
    {"Value truncated to 8 bits", kWarning},
    {"Illegal Constant format", kFatal},
    {"Address change across page boundary, ensure page bits are set", kWarning},
    {"Illegal Error Level", kFatal},
    {"Missing Bit Number", kFatal},
    {"Address greater than 9 bits, truncated", kComment},
    {"Destination from reset vector not in Page 0", kWarning},
    {"Unknown radix", kFatal},
    {"Bad Decimal Format", kFatal},
    {"Bad Hex Format", kFatal},
    {"Bad Octal Format", kFatal},
    {"Bad Binary Format", kFatal},
    {"Undefined Symbol", kFatal},
    {"RTCC will miss at least 1 count", kWarning},
    {"Unresolved forward reference in conditional", kCritical},
    {"Symbol redefined", kWarning},
    {"Address exceeds processor memory limit", kFatal},
    {"Value truncated to 2 bits", kWarning},
    {"VEXA format not supported, setting format to INHX16", kWarning},
    {"ORG over existing code", kFatal},
    {"Symbol exceeds 32 characters, truncated", kWarning},
    {"Illegal forward reference to macro", kFatal},
    {"Unknown symbol file format, ignored", kWarning},
}};

const char* SeverityName(Severity severity) {
  static constexpr const char* kNames[] = {"Comment", "Warning", "Fatal", "Critical"};
  return kNames[severity];
}

bool Diagnostics::IsMessageEnabled(uint16_t number) const {
  unsigned n = number & 0x7FFF;
  return n >= 1 && n < kMessageCount && !suppressed_[n];
}

bool Diagnostics::SuppressMessage(int number) {
  if (number < 1 || number >= kMessageCount) return false;
  suppressed_[number] = true;
  return true;
}

void Diagnostics::ReportMessage(uint16_t number) {
  // The system's error text must be taken before anything below can change errno.
  int system_error = errno;
  if (!IsMessageEnabled(number)) return;
  const MessageEntry& entry = kMessageTable[number & 0x7FFF];
  if (a_.state.pass_number == 0 && entry.severity != kCritical) return;
  if (static_cast<uint16_t>(entry.severity) < a_.state.error_level) return;

  std::string text = entry.text;
  if (number & kWithSystemError) {
    text += ": ";
    text += std::strerror(system_error);
    text += '\n';
  }
  uint16_t c = ++counts_[entry.severity];
  const char* name = SeverityName(entry.severity);
  uint16_t key = static_cast<uint16_t>(a_.listing.source_line_count + 1);
  queue_.push_back({key, Format("%s: [%s %d] : line %d : %s\n", name, name, c,
                                a_.listing.listing_line_number + 1, text.c_str())});
  if (entry.severity == kCritical) FlushMessages(key);
}

int Diagnostics::FlushMessages(uint16_t key) {
  int written = 0;
  std::ostream& listing = *a_.listing_stream;
  bool to_console = a_.ListingIsFile();
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->key > key) {
      ++it;
      continue;
    }
    if (a_.state.output_format == tok::ICE) {
      ++a_.listing.listing_line_number;
      listing << Format("%-4.4d: ", a_.listing.listing_line_number);
    }
    listing << it->line;
    if (to_console) a_.err << it->line;
    if (a_.files.error_file.is_open()) {
      a_.files.error_file << Format("%s(%d,%d);", a_.state.current_file_name.c_str(),
                                    a_.sources.file_line, 0)
                          << it->line;
    }
    it = queue_.erase(it);
    ++written;
  }
  return written;
}

void Diagnostics::FlushAllMessages() {
  std::ostream& listing = *a_.listing_stream;
  bool to_console = a_.ListingIsFile();
  for (const Pending& p : queue_) {
    listing << p.line;
    if (to_console) a_.err << p.line;
  }
}

}  // namespace vorax
