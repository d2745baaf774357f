// The object reader accepts the files that src/object/ writes, and refuses the rest with
// a message that names the file and the line:
//
// - Intel HEX: lines of ":", hex digit pairs (either case) and the checksum, the two's
//   complement of the 8-bit sum of the record's bytes; data records (type 00) and one
//   end record ":00000001FF", after which only the end-of-file byte 0x1A may follow.
//   VORAX ends its lines with CR LF and writes the 0x1A; a file whose lines end with LF
//   alone, or without the 0x1A (an editor or a transfer may have changed both), is read
//   alike. An empty line, another record type, a record of a length or at an address
//   that the variant never writes, a checksum that does not match, anything after the
//   end record or no end record at all are refused.
// - The record layouts: INHX8M counts and addresses bytes (words low byte first, 2 to 16
//   bytes at an even address); INHX16 counts and addresses words (high byte first, 1 to
//   8 words); INHX8S counts bytes and addresses twice the word address, 1 to 8 bytes
//   each, the high-byte file and the low-byte file record by record alike.
// - ICE: the whole memory, two bytes a word, low byte first; 0x0FFF marks an empty word.
//   The size is that of the model's memory: with /P, or for the 14-bit models also the
//   smaller memory that LIST P= selects.
//
// Every word must lie within the model's memory (its size with /P), and two records
// may give the same address only the same word.

#include "disasm/objread.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "input/srcfile.h"
#include "input/tokens.h"
#include "isa/models.h"
#include "object/memimage.h"
#include "support/ascii.h"
#include "support/format.h"

namespace vorax {
namespace {

constexpr size_t kRecordWords = 8;

[[noreturn]] void Refuse(std::string text) {
  throw ObjectFault{kObjectRefused, std::move(text) + "\n"};
}

std::string At(const std::string& name, size_t line) {
  return Format("%s:%zu: ", name.c_str(), line);
}

struct HexRecord {
  size_t line = 0;
  uint8_t type = 0;
  uint16_t address = 0;
  uint8_t count = 0;  // the count field
  std::vector<uint8_t> data;
};

// How a variant lays out its data records.
struct HexLayout {
  const char* name;
  int bytes_per_count;  // data bytes for each unit of the count field
  int min_count;
  int max_count;
  bool even_address;    // the address field is a byte address of a word
  const char* unit;     // what the count field counts
};

constexpr HexLayout kInhx8m{"INHX8M", 1, 2, 16, true, "bytes"};
constexpr HexLayout kInhx16{"INHX16", 2, 1, 8, false, "words"};
constexpr HexLayout kInhx8s{"INHX8S", 1, 1, 8, true, "bytes"};

// The records of one hex file, checked line by line.
std::vector<HexRecord> ParseHexFile(const std::string& name, std::string text,
                                    const HexLayout& layout) {
  // The end-of-file byte that VORAX writes after the end record.
  if (!text.empty() && text.back() == '\x1A') text.pop_back();
  std::vector<HexRecord> records;
  bool ended = false;
  size_t line_number = 0;
  size_t position = 0;
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(position, end - position);
    position = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at = At(name, line_number);
    if (ended) Refuse(at + "text after the end record");

    std::vector<uint8_t> bytes;
    bool well_formed = line.size() >= 11 && line[0] == ':' && line.size() % 2 == 1;
    for (size_t i = 1; well_formed && i < line.size(); i += 2) {
      int high = HexDigitValue(line[i]);
      int low = HexDigitValue(line[i + 1]);
      if (high < 0 || low < 0) well_formed = false;
      bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    if (!well_formed) {
      Refuse(at + "not an Intel HEX record (\":\", then pairs of hex digits: count, address, "
                  "type, data, checksum)");
    }

    HexRecord record;
    record.line = line_number;
    record.count = bytes[0];
    record.address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    record.type = bytes[3];
    record.data.assign(bytes.begin() + 4, bytes.end() - 1);
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    const uint8_t needed = static_cast<uint8_t>(0x100 - sum);
    if (bytes.back() != needed) {
      Refuse(at + Format("checksum %02X, the record's bytes need %02X", bytes.back(), needed));
    }
    if (record.type == 1) {
      if (record.count != 0 || record.address != 0 || !record.data.empty()) {
        Refuse(at + "an end record other than :00000001FF");
      }
      ended = true;
      continue;
    }
    if (record.type != 0) {
      Refuse(at + Format("record type %02X: %s has data records (00) and the end record (01) only",
                         record.type, layout.name));
    }
    const size_t expected_bytes = static_cast<size_t>(record.count) * layout.bytes_per_count;
    if (record.data.size() != expected_bytes) {
      Refuse(at + Format("the count field says %d %s, the record holds %zu data bytes",
                         record.count, layout.unit, record.data.size()));
    }
    if (record.count < layout.min_count || record.count > layout.max_count ||
        (layout.bytes_per_count == 1 && layout.min_count == 2 && record.count % 2 != 0)) {
      Refuse(at + Format("a data record of %d %s: %s data records hold %d to %d %s%s",
                         record.count, layout.unit, layout.name, layout.min_count,
                         layout.max_count, layout.unit, layout.min_count == 2 ? ", whole words" : ""));
    }
    if (layout.even_address && record.address % 2 != 0) {
      Refuse(at + Format("odd address %04X: %s records start at a word, at an even byte address",
                         record.address, layout.name));
    }
    records.push_back(std::move(record));
  }
  if (!ended) Refuse(name + ": no end record (:00000001FF)");
  return records;
}

// A data record as words: the line that gave it and its first word address.
struct WordRecord {
  size_t line = 0;
  uint16_t start = 0;
  std::vector<uint16_t> words;
};

// Gathers the records into runs (objread.h), checking memory and overlaps.
ObjectImage GatherRuns(const std::string& name, const std::vector<WordRecord>& records,
                       const ProcessorModel& model) {
  const uint32_t limit = model.second_pass_size;
  std::map<uint16_t, std::pair<uint16_t, size_t>> seen;  // address -> word, line
  ObjectImage image;
  const WordRecord* previous = nullptr;
  for (const WordRecord& record : records) {
    const uint32_t end = static_cast<uint32_t>(record.start) + record.words.size();
    if (end > limit) {
      const uint32_t first_beyond = record.start >= limit ? record.start : limit;
      Refuse(At(name, record.line) +
             Format("a word at %04X lies beyond the %u words of %s's memory", first_beyond, limit,
                    model.keyword));
    }
    // The record goes on with the run when the writer would have started it for lack
    // of room: the one before is full and it starts where that one ends.
    bool open = previous != nullptr && previous->words.size() == kRecordWords &&
                record.start == previous->start + kRecordWords && !image.runs.empty() &&
                image.runs.back().start + image.runs.back().words.size() == record.start;
    for (size_t i = 0; i < record.words.size(); ++i) {
      const uint16_t address = static_cast<uint16_t>(record.start + i);
      const uint16_t word = record.words[i];
      auto [it, added] = seen.try_emplace(address, word, record.line);
      if (!added) {
        if (it->second.first != word) {
          Refuse(At(name, record.line) +
                 Format("the word at %04X is %04X here but %04X in line %zu", address, word,
                        it->second.first, it->second.second));
        }
        open = false;
        continue;
      }
      if (!open) image.runs.push_back(WordRun{address, {}});
      image.runs.back().words.push_back(word);
      open = true;
    }
    previous = &record;
  }
  return image;
}

[[noreturn]] void Unreadable(std::string text) {
  throw ObjectFault{kObjectUnreadable, std::move(text) + "\n"};
}

std::string ReadWhole(SourceTexts& texts, const std::string& path) {
  const SourceText* text = texts.Load(path);
  if (text == nullptr) {
    Unreadable(Format("Can't open object file %s: %s", path.c_str(), std::strerror(errno)));
  }
  if (text->read_failed) Unreadable(Format("Can't read object file %s", path.c_str()));
  return text->bytes;
}

// The model table's keywords whose memory (with /P or with LIST P=) takes words words.
std::string ModelsOfSize(size_t words) {
  std::string names;
  for (int16_t code = tok::TZK10; code <= tok::TZK42; ++code) {
    const ProcessorModel* m = FindModel(code);
    if (m == nullptr || (m->selected_size != words && m->second_pass_size != words)) continue;
    names += names.empty() ? "" : ", ";
    names += m->keyword;
  }
  return names;
}

}  // namespace

ObjectImage ReadHexObject(int16_t format, const std::string& name, const std::string& text,
                          const ProcessorModel& model) {
  const bool inhx16 = format == tok::INHX16;
  std::vector<WordRecord> words;
  for (const HexRecord& r : ParseHexFile(name, text, inhx16 ? kInhx16 : kInhx8m)) {
    WordRecord w{r.line, static_cast<uint16_t>(inhx16 ? r.address : r.address / 2), {}};
    for (size_t i = 0; i + 1 < r.data.size(); i += 2) {
      const uint16_t first = r.data[i];
      const uint16_t second = r.data[i + 1];
      w.words.push_back(static_cast<uint16_t>(inhx16 ? first << 8 | second : second << 8 | first));
    }
    words.push_back(std::move(w));
  }
  return GatherRuns(name, words, model);
}

ObjectImage ReadHexPair(const std::string& high_name, const std::string& high_text,
                        const std::string& low_name, const std::string& low_text,
                        const ProcessorModel& model) {
  const std::vector<HexRecord> high = ParseHexFile(high_name, high_text, kInhx8s);
  const std::vector<HexRecord> low = ParseHexFile(low_name, low_text, kInhx8s);
  if (high.size() != low.size()) {
    Refuse(Format("%s holds %zu data records, %s %zu: the files are no pair", high_name.c_str(),
                  high.size(), low_name.c_str(), low.size()));
  }
  std::vector<WordRecord> words;
  for (size_t i = 0; i < high.size(); ++i) {
    const HexRecord& h = high[i];
    const HexRecord& l = low[i];
    if (h.address != l.address || h.count != l.count) {
      Refuse(At(high_name, h.line) +
             Format("the record at %04X of %d bytes has no match in line %zu of %s (%04X, %d bytes)",
                    h.address, h.count, l.line, low_name.c_str(), l.address, l.count));
    }
    WordRecord w{h.line, static_cast<uint16_t>(h.address / 2), {}};
    for (size_t j = 0; j < h.data.size(); ++j) {
      w.words.push_back(static_cast<uint16_t>(h.data[j] << 8 | l.data[j]));
    }
    words.push_back(std::move(w));
  }
  return GatherRuns(high_name, words, model);
}

ObjectImage ReadIceImage(const std::string& name, const std::string& bytes,
                         const ProcessorModel& model) {
  const size_t size = bytes.size();
  const bool fits = size % 2 == 0 &&
                    (size / 2 == model.second_pass_size || size / 2 == model.selected_size);
  if (!fits) {
    const std::string others = size % 2 == 0 ? ModelsOfSize(size / 2) : std::string();
    if (others.empty()) {
      Refuse(Format("%s: an ICE image of %zu bytes fits no model (two bytes for each word of a "
                    "model's memory)", name.c_str(), size));
    }
    std::string sizes = Format("%u bytes", 2u * model.second_pass_size);
    if (model.selected_size != model.second_pass_size) {
      sizes = Format("%u bytes with /P, %u with LIST P=", 2u * model.second_pass_size,
                     2u * model.selected_size);
    }
    Refuse(Format("%s: an ICE image of %zu bytes is no image of %s (%s); it fits %s",
                  name.c_str(), size, model.keyword, sizes.c_str(), others.c_str()));
  }
  ObjectImage image;
  bool open = false;
  for (size_t address = 0; address < size / 2; ++address) {
    const uint16_t word = static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * address]) |
                                                static_cast<uint8_t>(bytes[2 * address + 1]) << 8);
    if (word == EMPTY_WORD) {
      open = false;
      continue;
    }
    if (!open) image.runs.push_back(WordRun{static_cast<uint16_t>(address), {}});
    image.runs.back().words.push_back(word);
    open = true;
  }
  return image;
}

ObjectImage ReadObjectFile(int16_t format, const std::string& path, const ProcessorModel& model) {
  SourceTexts texts(kObjectByteLimit);
  if (format == tok::ICE) return ReadIceImage(path, ReadWhole(texts, path), model);
  if (format != tok::INHX8S) return ReadHexObject(format, path, ReadWhole(texts, path), model);
  // The pair: the same name with the other extension, in the same case.
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  const bool high = ext == "obh" || ext == "OBH";
  const bool low = ext == "obl" || ext == "OBL";
  if (!high && !low) {
    Unreadable(Format("%s: an INHX8S object is a pair of files, NAME.obh and NAME.obl; give "
                      "either", path.c_str()));
  }
  std::string other = path;
  const bool upper = ext[0] == 'O';
  other.back() = high ? (upper ? 'L' : 'l') : (upper ? 'H' : 'h');
  const std::string& high_path = high ? path : other;
  const std::string& low_path = high ? other : path;
  const std::string high_text = ReadWhole(texts, high_path);
  const std::string low_text = ReadWhole(texts, low_path);
  return ReadHexPair(high_path, high_text, low_path, low_text, model);
}

}  // namespace vorax
