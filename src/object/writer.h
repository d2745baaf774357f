// The object writer: the second pass hands it every word with its address, each new
// origin and the end. One implementation per kind of object output writes the files:
// hexwriter.h (the Intel HEX variants) and icewriter.h (the ICE memory image).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "support/format.h"

namespace vorax {

class MemoryImage;

// Every kind gathers the words into a pending record of up to eight consecutive words,
// in the same way: a word starts a new record when the pending one is full or when the
// word does not follow the last one (after RES), and a new origin and the end write the
// pending record out. The kinds differ in the digits a word adds to the record, in what
// writing a record and the end puts into the files, and in the unit of the record's
// address. The ICE image keeps the records too but writes none of them.
class ObjectWriter {
 public:
  virtual ~ObjectWriter() = default;

  // One word at its word address; ignored once the end is written.
  void Data(uint16_t address, uint16_t word);
  // A new origin: the pending record is written; the next word starts a record where it
  // lies.
  void Origin() { Flush(); }
  // The pending record, then what closes the object output. Only the first call acts.
  void End();

  bool ended() const { return ended_; }
  // Words in the pending record (0 to 8).
  int pending_count() const { return pending_.count; }

  // Carries on where previous, the writer this one replaces, stopped: with its pending
  // record and its end. A format change in the middle of the second pass (LIST F=) thus
  // goes on with the same record under the new format.
  void TakeOver(const ObjectWriter& previous);

 protected:
  // A record holds at most this many words.
  static constexpr int kRecordWords = 8;

  // A record's data as text, upper-case hex digits: at most four for each word.
  class RecordDigits {
   public:
    void Clear() { size_ = 0; }
    // Appends value's four or two digits (value fits them).
    void AppendHex4(uint16_t value) {
      WriteHex4(text_ + size_, value);
      size_ += 4;
    }
    void AppendHex2(uint8_t value) {
      WriteHex2(text_ + size_, value);
      size_ += 2;
    }
    std::string_view view() const { return {text_, size_}; }

   private:
    char text_[4 * kRecordWords];
    size_t size_ = 0;
  };

  // The record being gathered: the text of the object file's data (the high-byte file
  // with INHX8S) and that of INHX8S's low-byte file.
  struct PendingRecord {
    RecordDigits data;
    RecordDigits data_low;
    int count = 0;              // words
    uint16_t address = 0;       // the address field, set by the record's first word
    uint16_t next_address = 0;  // the word address that continues the record
  };

  // The address field of a record whose first word lies at word_address: byte
  // addresses (twice the word address) unless the kind counts in words.
  virtual uint16_t RecordAddress(uint16_t word_address) const;
  // Adds the word's digits to the pending data.
  virtual void AppendWord(uint16_t word) = 0;
  // Writes the pending record (pending_.count words).
  virtual void WriteRecord() = 0;
  // Closes the object output; the pending record has been written.
  virtual void WriteEnd() = 0;

  PendingRecord pending_;

 private:
  // Writes the pending record, if it holds a word, and empties it.
  void Flush();

  bool ended_ = false;
};

// The writer of format (a format's token code): INHX8M, INHX8S, INHX16 or ICE. object
// is the object file (the high-byte file with INHX8S), object_low INHX8S's low-byte file,
// memory the image that ICE writes out. Any other code, which only a LIST F= value can
// give, has a writer that writes nothing.
std::unique_ptr<ObjectWriter> MakeObjectWriter(int16_t format, std::ostream& object,
                                               std::ostream& object_low, MemoryImage& memory);

}  // namespace vorax
