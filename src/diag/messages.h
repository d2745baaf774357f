// The numbered messages: their table, filtering by pass, level and suppression,
// counting by severity, and the queue that writes them after their listing line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorax {

class Assembly;

enum Severity : uint16_t { kComment = 0, kWarning = 1, kFatal = 2, kCritical = 3 };

struct MessageEntry {
  const char* text;
  Severity severity;
};

inline constexpr int kMessageCount = 74;
// Bit of a message number that appends the description of the last failed system call.
inline constexpr uint16_t kWithSystemError = 0x8000;

extern const std::array<MessageEntry, kMessageCount> kMessageTable;

// Returns the printed name of a severity ("Comment", "Warning", "Fatal", "Critical").
const char* SeverityName(Severity severity);

class Diagnostics {
 public:
  explicit Diagnostics(Assembly& a) : a_(a) {}

  // Reports message number (low 15 bits; bit 15 appends the system's error text).
  void ReportMessage(uint16_t number);
  // True when the low 15 bits name a message from 1 to 73 that is not suppressed.
  bool IsMessageEnabled(uint16_t number) const;
  // Suppresses message number when it lies in 1..73; false otherwise.
  bool SuppressMessage(int number);
  // Writes every queued line whose key is at most key; returns how many were written.
  int FlushMessages(uint16_t key);
  // Writes every queued line to the listing and the console (not the error file).
  void FlushAllMessages();

  uint16_t count(Severity severity) const { return counts_[severity]; }
  size_t pending() const { return queue_.size(); }

 private:
  struct Pending {
    uint16_t key;
    std::string line;
  };

  Assembly& a_;
  std::array<uint16_t, 4> counts_{};
  std::array<bool, kMessageCount> suppressed_{};
  // Grows beyond the original 20 entries; the order of the lines is kept.
  std::vector<Pending> queue_;
};

}  // namespace vorax
