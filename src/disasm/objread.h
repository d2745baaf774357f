// The reader of the object files that VORAX writes (src/object/): the three Intel HEX
// variants and the ICE memory image, for one processor model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorax {

struct ProcessorModel;

// Words at consecutive addresses that a source emits after one ORG.
struct WordRun {
  uint16_t start = 0;
  std::vector<uint16_t> words;
};

// The words of an object file, as runs in the order of the file. A hex object's run is
// a chain of records in which every record but the last holds 8 words and the next
// starts where it ends: the records that VORAX's writer makes of words emitted one
// after the other. Any other start of a record (after an ORG, a RES, a shorter record)
// starts a run, so that a source with an ORG at every run start gets the same records.
// A word that an earlier record already gave, with the same value, is taken once.
struct ObjectImage {
  std::vector<WordRun> runs;
};

// A refused object file: the text to show (naming the file, and the line where there is
// one) and the run's exit code.
struct ObjectFault {
  int exit_code;
  std::string text;
};

// Exit codes of a refused object file.
inline constexpr int kObjectUnreadable = 2;  // cannot be opened or read, or no such pair
inline constexpr int kObjectRefused = 1;     // its content is not an object VORAX writes

// The words of a hex object of format (tok::INHX8M or tok::INHX16), text being the
// bytes of the file called name. The words must lie within the model's memory (its
// size with /P). Throws ObjectFault.
ObjectImage ReadHexObject(int16_t format, const std::string& name, const std::string& text,
                          const ProcessorModel& model);

// The words of an INHX8S pair: the high bytes from one file, the low bytes from the
// other, record by record. Throws ObjectFault.
ObjectImage ReadHexPair(const std::string& high_name, const std::string& high_text,
                        const std::string& low_name, const std::string& low_text,
                        const ProcessorModel& model);

// The words of an ICE image: every word but the empty word 0x0FFF, in runs of
// consecutive addresses. Its size must be one the model writes. Throws ObjectFault.
ObjectImage ReadIceImage(const std::string& name, const std::string& bytes,
                         const ProcessorModel& model);

// Reads the object file path of format (a format's token code) whole and gives its
// words; for INHX8S, path names either file of the pair. Throws ObjectFault.
ObjectImage ReadObjectFile(int16_t format, const std::string& path, const ProcessorModel& model);

// The largest object file read: far more than any object of a 16384-word memory.
inline constexpr size_t kObjectByteLimit = size_t{16} << 20;

}  // namespace vorax
