// The spellings of the source writer. The words are written so that no setting of the
// assembler can read them otherwise:
//
// - numbers with the 0x prefix, which is hexadecimal whatever the radix (/R, LIST R=);
//   bit numbers as one digit, the same in every radix;
// - the destination of a byte instruction as W or F (the predefined symbols 0 and 1);
// - only the core's own instructions, never a pseudo-instruction: MOVF f,W rather than
//   MOVFW, MOVF f,F rather than TSTF, BCF 3,0 rather than CLRC, GOTO rather than B;
// - a word that two instructions build (0x000 on the 12-bit core is NOP and TRIS 0) as
//   the instruction without operands (decode.h);
// - a CALL or GOTO target as its label when the image holds a word there, else as the
//   operand field's value alone.
//
// Columns: the label from the first column, the mnemonic from the ninth, the operands
// from the seventeenth and the comment from the forty-first (one blank at least).

#include "disasm/srcwriter.h"

#include <set>

#include "disasm/decode.h"
#include "input/tokens.h"
#include "isa/models.h"
#include "isa/tables.h"
#include "support/format.h"

namespace vorax {
namespace {

constexpr size_t kMnemonicColumn = 8;
constexpr size_t kOperandColumn = 16;
constexpr size_t kCommentColumn = 40;

void PadTo(std::string& line, size_t column) {
  line.append(line.size() < column ? column - line.size() : 1, ' ');
}

// A line of label, statement and operands; comment when not empty.
std::string Line(const std::string& label, const std::string& statement,
                 const std::string& operands, const std::string& comment) {
  std::string line = label;
  PadTo(line, kMnemonicColumn);
  line += statement;
  if (!operands.empty()) {
    PadTo(line, kOperandColumn);
    line += operands;
  }
  if (!comment.empty()) {
    PadTo(line, kCommentColumn);
    line += "; " + comment;
  }
  line += '\n';
  return line;
}

const char* Mnemonic(const ProcessorModel& model, int16_t token) {
  const InstructionRecord* record = LookupInstruction(model.code, token);
  return record != nullptr ? record->mnemonic : "DATA";
}

std::string Operand(OperandKind kind, uint16_t value, const std::string& target_label) {
  switch (kind) {
    case OperandKind::kFileRegister:
    case OperandKind::kLiteral:
      return Format("0x%02X", value);
    case OperandKind::kDestination:
      return value != 0 ? "F" : "W";
    case OperandKind::kBitNumber:
      return Format("%u", value);
    case OperandKind::kAddress:
      return target_label.empty() ? Format("0x%03X", value) : target_label;
  }
  return {};
}

}  // namespace

std::string LabelName(uint16_t address) { return Format("L%04X", address); }

std::string WriteSource(const ObjectImage& image, const ProcessorModel& model,
                        const char* format_name) {
  std::set<uint16_t> filled;
  for (const WordRun& run : image.runs) {
    for (size_t i = 0; i < run.words.size(); ++i) filled.insert(static_cast<uint16_t>(run.start + i));
  }
  // The labels: every CALL or GOTO target that holds a word of the image.
  std::set<uint16_t> labels;
  for (const WordRun& run : image.runs) {
    for (size_t i = 0; i < run.words.size(); ++i) {
      const uint16_t address = static_cast<uint16_t>(run.start + i);
      const DecodedWord d = DecodeWord(model, run.words[i]);
      if (d.operand_count == 1 && d.kinds[0] == OperandKind::kAddress) {
        const uint16_t target = BranchTarget(model, address, d.operands[0]);
        if (filled.count(target) != 0) labels.insert(target);
      }
    }
  }

  std::string text = Format("; VORAX disassembly of an %s object for %s\n", format_name,
                            model.keyword);
  text += Line("", "LIST", std::string("P=") + model.keyword, "");
  for (const WordRun& run : image.runs) {
    text += Line("", "ORG", Format("0x%04X", run.start), "");
    for (size_t i = 0; i < run.words.size(); ++i) {
      const uint16_t address = static_cast<uint16_t>(run.start + i);
      const uint16_t word = run.words[i];
      const DecodedWord d = DecodeWord(model, word);
      std::string operands;
      if (d.token == 0) {
        operands = Format("0x%04X", word);
      }
      for (uint8_t n = 0; n < d.operand_count; ++n) {
        std::string target_label;
        if (d.kinds[n] == OperandKind::kAddress) {
          const uint16_t target = BranchTarget(model, address, d.operands[n]);
          if (labels.count(target) != 0) target_label = LabelName(target);
        }
        if (n > 0) operands += ", ";
        operands += Operand(d.kinds[n], d.operands[n], target_label);
      }
      const std::string label = labels.count(address) != 0 ? LabelName(address) : std::string();
      text += Line(label, d.token == 0 ? "DATA" : Mnemonic(model, d.token), operands,
                   Format("%04X: %04X", address, word));
    }
  }
  text += Line("", "END", "", "");
  return text;
}

}  // namespace vorax
