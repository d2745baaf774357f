#include "object/writer.h"

#include "input/tokens.h"
#include "object/hexwriter.h"
#include "object/icewriter.h"

namespace vorax {
namespace {

// For a format code that names no format: the words are gathered like any others and
// nothing is written.
class SilentWriter final : public ObjectWriter {
 private:
  void AppendWord(uint16_t) override {}
  void WriteRecord() override {}
  void WriteEnd() override {}
};

}  // namespace

void ObjectWriter::Data(uint16_t address, uint16_t word) {
  if (ended_) return;
  if (pending_.count == kRecordWords || (pending_.count > 0 && address != pending_.next_address)) {
    Flush();
  }
  // A word that starts a record starts it where it lies, also after a RES that came
  // before any ORG or record.
  if (pending_.count == 0) pending_.address = RecordAddress(address);
  AppendWord(word);
  ++pending_.count;
  pending_.next_address = static_cast<uint16_t>(address + 1);
}

void ObjectWriter::End() {
  if (ended_) return;
  Flush();
  WriteEnd();
  ended_ = true;
}

void ObjectWriter::TakeOver(const ObjectWriter& previous) {
  pending_ = previous.pending_;
  ended_ = previous.ended_;
}

uint16_t ObjectWriter::RecordAddress(uint16_t word_address) const {
  return static_cast<uint16_t>(2 * word_address);
}

void ObjectWriter::Flush() {
  if (pending_.count == 0) return;
  WriteRecord();
  pending_.data.Clear();
  pending_.data_low.Clear();
  pending_.count = 0;
}

std::unique_ptr<ObjectWriter> MakeObjectWriter(int16_t format, std::ostream& object,
                                               std::ostream& object_low, MemoryImage& memory) {
  switch (format) {
    case tok::INHX8M: return std::make_unique<Inhx8mWriter>(object);
    case tok::INHX8S: return std::make_unique<Inhx8sWriter>(object, object_low);
    case tok::INHX16: return std::make_unique<Inhx16Writer>(object);
    case tok::ICE: return std::make_unique<IceImageWriter>(object, memory);
    default: return std::make_unique<SilentWriter>();
  }
}

}  // namespace vorax
