// The object writers. The encoder calls WriteObject in pass 2 once per word and once
// for each ORG and END; the format is the token code of the selected object format.
//
// The three Intel HEX variants are written record by record as the words arrive. The
// pending record collects up to 8 words as hex digits; it is written when a ninth word
// arrives, when a word does not follow the previous one (after RES), at ORG and at END.
// INHX8M holds bytes, low byte first, and counts and addresses bytes; INHX8S writes the
// high bytes to one file and the low bytes to another, each counting its own bytes at
// byte addresses; INHX16 holds words, high byte first, at word addresses. Every record
// ends in CR LF whatever the host, and each file ends with the end record and a 0x1A.
//
// ICE writes nothing as the words arrive: at END the whole memory image goes out, two
// bytes a word, low byte first.
//
// The memory map receives every data word in every format; a word beyond memory gets
// the model's message and stays out of the map, but still goes to the hex record.

#include "object/hexwriter.h"

#include <cstdio>
#include <cstring>
#include <ostream>

#include "driver/assembly.h"
#include "input/tokens.h"

namespace vorax {
namespace {

constexpr const char kLineEnd[] = "\r\n";
constexpr const char kEndRecord[] = ":00000001FF\r\n\x1A";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The "%2x" conversion of the C library at text: blanks skipped, then a field of at
// most two characters, an optional sign and hex digits. Stores the value (a negative
// one as its unsigned two's complement) and returns true when something converted;
// leaves value alone otherwise.
bool ReadHexField(const char* text, uint32_t& value) {
  while (IsSpace(*text)) ++text;
  int width = 2;
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
    --width;
  }
  uint32_t result = 0;
  int digits = 0;
  for (; digits < width && HexDigit(text[digits]) >= 0; ++digits) {
    result = result * 16 + static_cast<uint32_t>(HexDigit(text[digits]));
  }
  if (digits == 0) return false;
  value = negative ? 0u - result : result;
  return true;
}

}  // namespace

uint16_t RecordChecksum(const char* header, const char* data, bool wide) {
  const uint32_t mask = wide ? 0xFFFF : 0xFF;
  uint32_t sum = 0;
  // Where nothing converts, the value read before is added again; before the first
  // conversion of all, that value is 0.
  uint32_t value = 0;
  for (const char* text : {header, data}) {
    const size_t length = std::strlen(text);
    for (size_t offset = 0; offset < length; offset += 2) {
      ReadHexField(text + offset, value);
      sum = (sum + value) & mask;
    }
  }
  return static_cast<uint16_t>(sum);
}

void ObjectWriter::WriteObject(int16_t format, uint16_t word, uint8_t command) {
  switch (command) {
    case OBJ_DATA: Data(format, word); return;
    case OBJ_ORIGIN: Origin(format); return;
    case OBJ_FLUSH: Flush(format); return;
    case OBJ_END: End(format); return;
    default: break;
  }
  switch (format) {
    case tok::INHX8M: a_.diag.ReportMessage(Msg::kUnknownInhx8mCommand); break;
    case tok::INHX8S: a_.diag.ReportMessage(Msg::kUnknownInhx8sCommand); break;
    case tok::INHX16: a_.diag.ReportMessage(Msg::kUnknownInhx16Command); break;
    case tok::ICE: a_.diag.ReportMessage(Msg::kUnknownIceCommand); break;
    case tok::VEXA: a_.diag.ReportMessage(Msg::kUnknownVexaCommand); break;
    default: a_.diag.ReportMessage(Msg::kUnknownOutputFormat); break;
  }
}

void ObjectWriter::Finish() {
  if (!end_written_) End(a_.state.output_format);
}

uint16_t ObjectWriter::RecordAddressOf(int16_t format, uint16_t location_counter) const {
  if (format == tok::INHX16) return location_counter;
  return static_cast<uint16_t>(2 * location_counter);
}

void ObjectWriter::Data(int16_t format, uint16_t word) {
  if (end_written_) return;
  const uint16_t here = a_.encoder.location_counter;
  if (pending_count_ == 8 || (pending_count_ > 0 && here != next_address_)) Flush(format);
  // A word that starts a record starts it where it lies, also after a RES that came
  // before any ORG or record.
  if (pending_count_ == 0) record_address_ = RecordAddressOf(format, here);

  char digits[8];
  switch (format) {
    case tok::INHX8S:
      std::snprintf(digits, sizeof digits, "%02X", word >> 8);
      std::memcpy(data_ + data_length_, digits, 2);
      data_length_ += 2;
      std::snprintf(digits, sizeof digits, "%02X", word & 0xFF);
      std::memcpy(data_low_ + data_low_length_, digits, 2);
      data_low_length_ += 2;
      break;
    case tok::INHX8M:
      std::snprintf(digits, sizeof digits, "%04X",
                    static_cast<unsigned>(((word & 0xFF) << 8) | (word >> 8)));
      std::memcpy(data_ + data_length_, digits, 4);
      data_length_ += 4;
      break;
    case tok::INHX16:
      std::snprintf(digits, sizeof digits, "%04X", word);
      std::memcpy(data_ + data_length_, digits, 4);
      data_length_ += 4;
      break;
    default:  // ICE: the image is written at the end
      break;
  }
  data_[data_length_] = '\0';
  data_low_[data_low_length_] = '\0';
  ++pending_count_;
  next_address_ = static_cast<uint16_t>(here + 1);
  a_.memory.StoreWord(here, word);
}

void ObjectWriter::Origin(int16_t format) {
  Flush(format);
  const uint16_t here = a_.encoder.location_counter;
  record_address_ = RecordAddressOf(format, here);
  a_.memory.NewOrigin(here);
}

void ObjectWriter::Flush(int16_t format) {
  if (pending_count_ == 0) return;
  switch (format) {
    case tok::INHX8S:
      WriteDataRecord(a_.files.object, pending_count_, data_);
      WriteDataRecord(a_.files.object_low, pending_count_, data_low_);
      break;
    case tok::INHX8M:
      WriteDataRecord(a_.files.object, 2 * pending_count_, data_);
      break;
    case tok::INHX16:
      WriteDataRecord(a_.files.object, pending_count_, data_);
      break;
    default:  // ICE writes its image at the end
      break;
  }
  data_length_ = data_low_length_ = 0;
  data_[0] = data_low_[0] = '\0';
  pending_count_ = 0;
  record_address_ = RecordAddressOf(format, a_.encoder.location_counter);
}

void ObjectWriter::End(int16_t format) {
  if (pending_count_ != 0) Flush(format);
  switch (format) {
    case tok::ICE:
      WriteImage();
      break;
    case tok::INHX8S:
      WriteEndRecord(a_.files.object_low);
      WriteEndRecord(a_.files.object);
      break;
    case tok::INHX8M:
    case tok::INHX16:
      WriteEndRecord(a_.files.object);
      break;
    default:
      break;
  }
  a_.files.object.flush();
  if (a_.files.object_low.is_open()) a_.files.object_low.flush();
  end_written_ = true;
  pending_count_ = 0;
}

void ObjectWriter::WriteDataRecord(std::ostream& file, int count, const char* data) {
  // ":" count (2 digits), address (4 digits), type 00, data, checksum, CR LF. The
  // checksum is the two's complement of the 8-bit sum of the record's bytes.
  char header[16];
  std::snprintf(header, sizeof header, "%02X%04X00", static_cast<unsigned>(count & 0xFF),
                static_cast<unsigned>(record_address_));
  const unsigned checksum = (0x100u - RecordChecksum(header, data, false)) & 0xFFu;
  char line[64];
  int length = std::snprintf(line, sizeof line, ":%s%s%02X%s", header, data, checksum, kLineEnd);
  file.write(line, length);
}

void ObjectWriter::WriteEndRecord(std::ostream& file) {
  file.write(kEndRecord, sizeof kEndRecord - 1);
}

void ObjectWriter::WriteImage() {
  // The memory size in force at the end; words never written read EMPTY_WORD.
  const uint16_t size = a_.state.memory_size;
  a_.memory.EnsureSize(size);
  char bytes[512];
  size_t used = 0;
  for (uint32_t address = 0; address < size; ++address) {
    const uint16_t word = a_.memory.memory_map[address];
    bytes[used++] = static_cast<char>(word & 0xFF);
    bytes[used++] = static_cast<char>(word >> 8);
    if (used == sizeof bytes) {
      a_.files.object.write(bytes, static_cast<std::streamsize>(used));
      used = 0;
    }
  }
  a_.files.object.write(bytes, static_cast<std::streamsize>(used));
}

}  // namespace vorax
