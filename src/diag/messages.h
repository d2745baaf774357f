// The numbered messages: their table, filtering by pass, level and suppression,
// counting by severity, and the queue that writes them after their listing line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/count.h"

namespace vorax {

class Assembly;

enum Severity : uint16_t { kComment = 0, kWarning = 1, kFatal = 2, kCritical = 3 };

// Every message by its number: the number is what /W-n takes and what the console shows.
enum class Msg : uint16_t {
  kUndefinedError = 0,
  kDuplicateLabel = 1,
  kMissingFileReg = 2,
  kErrorInFileReg = 3,
  kLeftShiftTooFar = 4,
  kMissingDestination = 5,
  kBadDestination = 6,
  kMissingComma = 7,
  kAssumingDestination1 = 8,
  kBadExpression = 9,
  kMissingLabel = 10,
  kUnknownCharacter = 11,
  kUnexpectedEof = 12,
  kUnmatchedQuote = 13,
  kFilenameTruncated = 14,
  kExtensionTruncated = 15,
  kUnrecognizedArgument = 16,
  kNestingTooDeep = 17,
  kNoMoreFiles = 18,
  kCannotOpenFile = 19,
  kMissingAddress = 20,
  kAddressOver9Bits = 21,
  kUnmatchedEndif = 22,
  kUnmatchedElse = 23,
  kUnmatchedIf = 24,
  kStaticLabelRedefined = 25,
  kBadString = 26,
  kBadLocalArgument = 27,
  kMisplacedInstruction = 28,
  kNestedMacroDefinition = 29,
  kBitNumberOutOfRange = 30,
  kExtraStatements = 31,
  kFileRegMasked = 32,
  kMissingRightParen = 33,
  kRightShiftTooFar = 34,
  kNullObjectRecord = 35,
  kUnknownInstructionType = 36,
  kUnknownInhx8mCommand = 37,
  kUnknownInhx8sCommand = 38,
  kUnknownInhx16Command = 39,
  kUnknownIceCommand = 40,
  kUnknownVexaCommand = 41,
  kUnknownController = 42,
  kUnknownOutputFormat = 43,
  kIllegalTrisRegister = 44,
  kOverTzk10Memory = 45,
  kOverTzk20Memory = 46,
  kOverTzk30Memory = 47,
  kNotInLowerHalfPage = 48,
  kVexaAsInhx8m = 49,
  kBadMacroArgument = 50,
  kTruncatedTo8Bits = 51,
  kIllegalConstant = 52,
  kPageBoundaryCrossed = 53,
  kIllegalErrorLevel = 54,
  kMissingBitNumber = 55,
  kAddressTruncatedTo9Bits = 56,
  kResetVectorOutOfPage0 = 57,
  kUnknownRadix = 58,
  kBadDecimal = 59,
  kBadHex = 60,
  kBadOctal = 61,
  kBadBinary = 62,
  kUndefinedSymbol = 63,
  kRtccMissesCount = 64,
  kUnresolvedInConditional = 65,
  kSymbolRedefined = 66,
  kOverMemoryLimit = 67,
  kTruncatedTo2Bits = 68,
  kVexaAsInhx16 = 69,
  kOrgOverCode = 70,
  kSymbolTruncated = 71,
  kForwardMacroReference = 72,
  kUnknownSymbolFileFormat = 73,
};

inline constexpr int kMessageCount = 74;

struct MessageEntry {
  Msg id;
  Severity severity;
  const char* text;
};

// Row i holds message i (checked below).
inline constexpr std::array<MessageEntry, kMessageCount> kMessageTable{{
    {Msg::kUndefinedError, kComment, "Undefined Error"},
    {Msg::kDuplicateLabel, kFatal, "Duplicate Label"},
    {Msg::kMissingFileReg, kFatal, "Missing FileReg"},
    {Msg::kErrorInFileReg, kFatal, "Error in FileReg"},
    {Msg::kLeftShiftTooFar, kWarning, "Left shift greater than 16 bits"},
    {Msg::kMissingDestination, kFatal, "Missing Destination"},
    {Msg::kBadDestination, kFatal, "Bad Destination"},
    {Msg::kMissingComma, kWarning, "Missing Comma"},
    {Msg::kAssumingDestination1, kComment, "Assuming Destination of 1"},
    {Msg::kBadExpression, kFatal, "Bad Expression"},
    {Msg::kMissingLabel, kFatal, "Missing Label"},
    {Msg::kUnknownCharacter, kWarning, "Unknown Character - Ignored"},
    {Msg::kUnexpectedEof, kCritical, "Unexpected EOF"},
    {Msg::kUnmatchedQuote, kFatal, "Unmatched Quote"},
    {Msg::kFilenameTruncated, kWarning, "Filename truncated"},
    {Msg::kExtensionTruncated, kWarning, "Extension truncated"},
    {Msg::kUnrecognizedArgument, kWarning, "Unrecognized Argument"},
    {Msg::kNestingTooDeep, kFatal, "File Nesting Error - Too Deep"},
    {Msg::kNoMoreFiles, kCritical, "File Nesting Error - No More Files"},
    {Msg::kCannotOpenFile, kFatal, "Cannot Open File"},
    {Msg::kMissingAddress, kFatal, "Missing Address Expression"},
    {Msg::kAddressOver9Bits, kFatal, "Address expression greater than 9 bits"},
    {Msg::kUnmatchedEndif, kFatal, "Unmatched Endif"},
    {Msg::kUnmatchedElse, kFatal, "Unmatched Else"},
    {Msg::kUnmatchedIf, kFatal, "Unmatched If"},
    {Msg::kStaticLabelRedefined, kFatal, "Redefinition of a static label"},
    {Msg::kBadString, kFatal, "Bad string syntax"},
    {Msg::kBadLocalArgument, kFatal, "Bad Local argument"},
    {Msg::kMisplacedInstruction, kFatal, "Bad or misplaced instruction"},
    {Msg::kNestedMacroDefinition, kFatal, "Macro definitions cannot be nested"},
    {Msg::kBitNumberOutOfRange, kFatal, "Bit number out of range"},
    {Msg::kExtraStatements, kWarning, "Extra statements ignored"},
    {Msg::kFileRegMasked, kWarning, "Filereg masked to appropriate number of bits"},
    {Msg::kMissingRightParen, kFatal, "Missing Right Paren"},
    {Msg::kRightShiftTooFar, kWarning, "Right shift greater than 16 bits"},
    {Msg::kNullObjectRecord, kFatal, "Null Object Record"},
    {Msg::kUnknownInstructionType, kFatal, "Unknown instruction type"},
    {Msg::kUnknownInhx8mCommand, kFatal, "Unknown Intel8MDS command"},
    {Msg::kUnknownInhx8sCommand, kFatal, "Unknown Intel8SDS command"},
    {Msg::kUnknownInhx16Command, kFatal, "Unknown Intel16DS command"},
    {Msg::kUnknownIceCommand, kFatal, "Unknown ICE command"},
    {Msg::kUnknownVexaCommand, kFatal, "Unknown ICE command"},
    {Msg::kUnknownController, kFatal, "Unknown controller type"},
    {Msg::kUnknownOutputFormat, kFatal, "Unknown OUTPUT format"},
    {Msg::kIllegalTrisRegister, kFatal, "Illegal TRIS file register for machine type"},
    {Msg::kOverTzk10Memory, kFatal, "Address exceeds  TZK10/11 memory limit"},
    {Msg::kOverTzk20Memory, kFatal, "Address exceeds  TZK20 memory limit"},
    {Msg::kOverTzk30Memory, kFatal, "Address exceeds  TZK30/31 memory limit"},
    {Msg::kNotInLowerHalfPage, kFatal, "Address is not within lower half page"},
    {Msg::kVexaAsInhx8m, kWarning, "VEXA format not supported, setting format to INHX8M"},
    {Msg::kBadMacroArgument, kFatal, "Bad Macro argument type"},
    {Msg::kTruncatedTo8Bits, kWarning, "Value truncated to 8 bits"},
    {Msg::kIllegalConstant, kFatal, "Illegal Constant format"},
    {Msg::kPageBoundaryCrossed, kWarning, "Address change across page boundary, ensure page bits are set"},
    {Msg::kIllegalErrorLevel, kFatal, "Illegal Error Level"},
    {Msg::kMissingBitNumber, kFatal, "Missing Bit Number"},
    {Msg::kAddressTruncatedTo9Bits, kComment, "Address greater than 9 bits, truncated"},
    {Msg::kResetVectorOutOfPage0, kWarning, "Destination from reset vector not in Page 0"},
    {Msg::kUnknownRadix, kFatal, "Unknown radix"},
    {Msg::kBadDecimal, kFatal, "Bad Decimal Format"},
    {Msg::kBadHex, kFatal, "Bad Hex Format"},
    {Msg::kBadOctal, kFatal, "Bad Octal Format"},
    {Msg::kBadBinary, kFatal, "Bad Binary Format"},
    {Msg::kUndefinedSymbol, kFatal, "Undefined Symbol"},
    {Msg::kRtccMissesCount, kWarning, "RTCC will miss at least 1 count"},
    {Msg::kUnresolvedInConditional, kCritical, "Unresolved forward reference in conditional"},
    {Msg::kSymbolRedefined, kWarning, "Symbol redefined"},
    {Msg::kOverMemoryLimit, kFatal, "Address exceeds processor memory limit"},
    {Msg::kTruncatedTo2Bits, kWarning, "Value truncated to 2 bits"},
    {Msg::kVexaAsInhx16, kWarning, "VEXA format not supported, setting format to INHX16"},
    {Msg::kOrgOverCode, kFatal, "ORG over existing code"},
    {Msg::kSymbolTruncated, kWarning, "Symbol exceeds 32 characters, truncated"},
    {Msg::kForwardMacroReference, kFatal, "Illegal forward reference to macro"},
    {Msg::kUnknownSymbolFileFormat, kWarning, "Unknown symbol file format, ignored"},
}};

constexpr bool MessageRowsInOrder() {
  for (int i = 0; i < kMessageCount; ++i) {
    if (static_cast<int>(kMessageTable[i].id) != i) return false;
  }
  return true;
}
static_assert(MessageRowsInOrder(), "row i of the message table must hold message i");

// Returns the printed name of a severity ("Comment", "Warning", "Fatal", "Critical").
const char* SeverityName(Severity severity);

class Diagnostics {
 public:
  explicit Diagnostics(Assembly& a) : a_(a) {}

  // Reports a message: filtered by pass, level and suppression, counted, queued.
  void ReportMessage(Msg id) { Report(id, false); }
  // Reports a message followed by the text of the last failed system call (errno).
  void ReportSystemError(Msg id) { Report(id, true); }
  // True when id is a message from 1 to 73 that is not suppressed.
  bool IsMessageEnabled(Msg id) const;
  // Suppresses message number when it lies in 1..73; false otherwise.
  bool SuppressMessage(int number);
  // Writes every queued line whose key is at most key; returns how many were written.
  int FlushMessages(Count key);
  // Writes every queued line to the listing, the console and the error file.
  void FlushAllMessages();

  Count count(Severity severity) const { return counts_[severity]; }
  size_t pending() const { return queue_.size(); }

 private:
  struct Pending {
    Count key;  // source_line_count + 1 at the report
    std::string line;
  };

  void Report(Msg id, bool with_system_error);
  // The line, after the name of the current file and its line count, in the error file
  // when it is open.
  void WriteToErrorFile(const std::string& line);

  Assembly& a_;
  std::array<Count, 4> counts_{};  // per severity, for the whole run
  std::array<bool, kMessageCount> suppressed_{};
  // Grows beyond the original 20 entries; the order of the lines is kept.
  std::vector<Pending> queue_;
};

}  // namespace vorax
