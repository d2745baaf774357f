// The instruction set: tables and lookup, the encoder, the operand checks and rules,
// and the words and messages of every statement form. Expected words are worked out
// by hand from the opcode tables (opcode | (value & mask) << shift).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "emission_fixture.h"
#include "input/keywords.h"
#include "input/tokens.h"
#include "isa/statements.h"
#include "isa/operands.h"
#include "isa/tables.h"
#include "symbols/symtab.h"

namespace vorax::test {
namespace {

using Form = OperandForm;

// For two models, every record found across the instruction token range must name a mnemonic whose
// statement keyword maps back to that same token, so a record filed under the wrong token fails
// here.
TEST(InstructionTables, EveryRecordSitsAtItsMnemonicsToken) {
  // The token is the one the scanner gives the record's mnemonic.
  for (int16_t model : {tok::TZK10, tok::TZK40}) {
    size_t count = 0;
    // Tokens with no record are skipped, so gaps in the range are allowed; the count check that
    // follows catches records that were lost or added.
    for (int16_t token = kFirstInstructionToken; token <= kLastInstructionToken; ++token) {
      const InstructionRecord* record = LookupInstruction(model, token);
      if (record == nullptr) continue;
      ++count;
      const KeywordEntry* keyword = LookupKeyword(statement_words, record->mnemonic);
      ASSERT_NE(keyword, nullptr) << record->mnemonic;
      EXPECT_EQ(keyword->token, token) << record->mnemonic;
    }
    // The difference of five equals the number of tokens that LookupByCore finds only on 14-bit
    // models.
    EXPECT_EQ(count, Is14BitModel(model) ? 38u : 33u);
  }
  // RawRecord is fetched on its own, not through the model lookup; a first-field mask of 0xFFFF
  // lets a whole 16-bit value through.
  const InstructionRecord& raw = RawRecord();
  EXPECT_STREQ(raw.mnemonic, "RAW");
  EXPECT_EQ(raw.operand_fields[0].mask, 0xFFFF);
}

// Over all eight models, five tokens have records exactly when Is14BitModel holds, and MOVWF
// exists on every model with a core-specific opcode.
TEST(InstructionTables, LookupByCore) {
  const int16_t models[] = {tok::TZK10, tok::TZK11, tok::TZK20, tok::TZK30, tok::TZK31,
                            tok::TZK40, tok::TZK41, tok::TZK42};
  for (int16_t model : models) {
    const bool wide = Is14BitModel(model);
    for (int16_t token : {tok::RETURN, tok::RETFIE, tok::ADDLW, tok::SUBLW, tok::SETLAT}) {
      // Comparing presence with the core width catches a missing record on a 14-bit model and a
      // stray one on a 12-bit model alike.
      EXPECT_EQ(LookupInstruction(model, token) != nullptr, wide) << model << " " << token;
    }
    const InstructionRecord* movwf = LookupInstruction(model, tok::MOVWF);
    ASSERT_NE(movwf, nullptr);
    // With the rule opcode | (value & mask) << shift, MOVWF 6 on a 12-bit model is 0x020 | 6 =
    // 0x026, as the statement cases expect.
    EXPECT_EQ(movwf->opcode, wide ? 0x0080 : 0x020);
    // Directives, pseudo-instructions and tokens beyond the mnemonics have no record.
    for (int16_t token : std::initializer_list<int16_t>{tok::ORG, tok::END, tok::DATA,
                                                        tok::LCALL, tok::CLRC, tok::TSTF,
                                                        tok::ERROR, tok::END_OF_INPUT}) {
      EXPECT_EQ(LookupInstruction(model, token), nullptr) << model << " " << token;
    }
  }
}

// Shares EmissionTest's assembly object and its SelectModel, WordsFrom and Messages helpers.
class EncoderTest : public EmissionTest {};

// Emit only masks and shifts. For example, RETLW 0x1AB keeps its low eight bits (0x800 | 0xAB =
// 0x8AB), GOTO 0x7FF on TZK40 is 0x2800 | 0x7FF = 0x2FFF, and NOP drops both operands it is given.
TEST_F(EncoderTest, MasksAndShiftsOnBothCores) {
  struct Case {
    int16_t model;
    int16_t token;
    int32_t op1, op2;
    uint16_t word;
  } cases[] = {
      {tok::TZK10, tok::BCF, 3, 5, 0x4A3},     {tok::TZK40, tok::BCF, 3, 5, 0x1283},
      {tok::TZK10, tok::MOVF, 0x10, 1, 0x230}, {tok::TZK40, tok::MOVF, 0x10, 1, 0x0890},
      {tok::TZK20, tok::GOTO, 0x3FF, 0, 0xBFF}, {tok::TZK20, tok::CALL, 0x1FF, 0, 0x9FF},
      {tok::TZK30, tok::MOVWF, 0x35, 0, 0x035}, {tok::TZK40, tok::BSF, 0x7F, 7, 0x17FF},
      {tok::TZK40, tok::TRIS, 7, 0, 0x0067},   {tok::TZK40, tok::SETLAT, 3, 0, 0x000F},
      {tok::TZK40, tok::GOTO, 0x7FF, 0, 0x2FFF}, {tok::TZK10, tok::RETLW, 0x1AB, 0, 0x8AB},
      {tok::TZK10, tok::NOP, 5, 6, 0x000},     {tok::TZK41, tok::OPTION, 0, 0, 0x0062},
  };
  // Each case rewinds to address 0, so every word overwrites the last one and WordsFrom(0) sees
  // just one word.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    SelectModel(c.model);
    a.encoder.location_counter = 0;
    // Emit binds both operands into a working record and writes the result at the location
    // counter.
    a.encoder.Emit(c.token, c.op1, c.op2);
    EXPECT_EQ(a.encoder.last_word, c.word);
    EXPECT_EQ(WordsFrom(0), Words{c.word});
  }
  // Masking away bits, as for RETLW 0x1AB, raises no message; range reports come only from the
  // operand checks.
  EXPECT_EQ(Messages(), Numbers{});
  // The working record is a copy: the tables keep their zero operand values.
  EXPECT_EQ(LookupInstruction(tok::TZK40, tok::BSF)->operand_values[0], 0);
}

// On the fixture's starting model, RETURN has no record: message 35 is raised, and the counter,
// last word, memory and listing state all stay as they were.
TEST_F(EncoderTest, MissingRecordEmitsNothing) {
  a.encoder.location_counter = 7;
  a.encoder.last_word = 0x123;
  // The word is hidden first, so a later shows_word() of true can only come from a successful
  // emission.
  a.listing.HideWord();
  ImplicitStatement(a, tok::RETURN);
  EXPECT_EQ(Messages(), Numbers{35});
  EXPECT_EQ(a.encoder.location_counter, 7);
  EXPECT_EQ(a.encoder.last_word, 0x123);
  EXPECT_EQ(a.memory.memory_map[7], EMPTY_WORD);
  EXPECT_FALSE(a.listing.shows_word());
  // A model change switches the table for the next lookup.
  SelectModel(tok::TZK40);
  ImplicitStatement(a, tok::RETURN);
  EXPECT_EQ(Messages(), Numbers{});
  EXPECT_EQ(WordsFrom(7), Words{0x0008});
  EXPECT_TRUE(a.listing.shows_word());
}

// The data word keeps all 16 bits, even though that is wider than either core's instruction. A NOP
// bound once and emitted three times gives three zero words, and a null record passed to
// BindOperands comes back null.
TEST_F(EncoderTest, DataKeepsSixteenBitsAndZeroRepeatsOneBinding) {
  Word(0x1234);
  InstructionRecord* nop = a.encoder.BindOperands(a.encoder.LookupInstruction(tok::NOP));
  for (int i = 0; i < 3; ++i) a.encoder.EmitInstruction(nop);
  EXPECT_EQ(WordsFrom(0), (Words{0x1234, 0, 0, 0}));
  EXPECT_EQ(a.encoder.BindOperands(nullptr, 1, 2), nullptr);
}

// In pass 0 each NOP still advances the counter by one (0x100 + 10 = 0x10A), but it neither writes
// memory nor queues object output.
TEST_F(EncoderTest, FirstPassAdvancesAlikeAndWritesNothing) {
  Pass(0);
  Org(0x100);
  for (int i = 0; i < 10; ++i) ImplicitStatement(a, tok::NOP);
  EXPECT_EQ(a.encoder.location_counter, 0x10A);
  EXPECT_EQ(a.memory.memory_map[0x100], EMPTY_WORD);
  EXPECT_EQ(a.object->pending_count(), 0);
  // The same statements in the second pass end at the same address, with words.
  Pass(1);
  // BeginPass resets the encoder before the second pass repeats the same statements.
  a.encoder.BeginPass();
  Org(0x100);
  for (int i = 0; i < 10; ++i) ImplicitStatement(a, tok::NOP);
  EXPECT_EQ(a.encoder.location_counter, 0x10A);
  // The tenth NOP sits at 0x100 + 9.
  EXPECT_EQ(a.memory.memory_map[0x109], 0x000);
  // A further BeginPass returns both the location counter and the last word to zero.
  a.encoder.BeginPass();
  EXPECT_EQ(a.encoder.location_counter, 0);
  EXPECT_EQ(a.encoder.last_word, 0);
}

// The operand checks, by model. Each case gives the value in, the value out, the
// result and the messages.
class CheckTest : public EmissionTest {};

// Each kind calls one check with a value taken by reference. A nonzero size overrides the model's
// memory size, and "at" sets the location counter that the branch checks compare pages against.
TEST_F(CheckTest, ChecksPerModel) {
  enum Kind { kFile, kTris, kLimit, kGoto, kCall, kLcall, kLit8, kLit2 };
  struct Case {
    Kind kind;
    int16_t model;
    uint16_t size;      // 0: the model's second-pass size
    uint16_t at;        // location counter
    int32_t in, out;
    bool accepted;
    Numbers messages;
  } cases[] = {
      {kFile, tok::TZK10, 0, 0, 0x1F, 0x1F, true, {}},
      {kFile, tok::TZK10, 0, 0, 0x20, 0x20, false, {3}},
      {kFile, tok::TZK10, 0, 0, -1, -1, false, {3}},
      {kFile, tok::TZK30, 0, 0, 0x35, 0x35, true, {}},
      {kFile, tok::TZK30, 0, 0, 0x25, 0x25, false, {3}},
      {kFile, tok::TZK30, 0, 0, 0x95, 0x95, false, {3}},
      {kFile, tok::TZK30, 0, 0, 0x10035, 0x35, true, {32}},  // the high half is not looked at
      {kFile, tok::TZK31, 0, 0, 0x35, 0x35, false, {3}},
      {kFile, tok::TZK42, 0, 0, 0x8C, 0x0C, true, {32}},
      {kFile, tok::TZK42, 0, 0, 0xFF, 0x7F, true, {32}},
      {kFile, tok::TZK42, 0, 0, 0x7F, 0x7F, true, {}},
      {kFile, tok::TZK42, 0, 0, 0x100, 0x100, false, {3}},
      {kTris, tok::TZK10, 0, 0, 7, 0, false, {44}},
      {kTris, tok::TZK11, 0, 0, 7, 7, true, {}},
      {kTris, tok::TZK31, 0, 0, 7, 0, false, {44}},
      {kTris, tok::TZK20, 0, 0, 5, 5, true, {}},
      {kTris, tok::TZK42, 0, 0, 4, 0, false, {44}},
      {kTris, tok::TZK42, 0, 0, 7, 7, true, {}},
      {kLimit, tok::TZK10, 0, 0, 0x200, 0x200, true, {}},
      {kLimit, tok::TZK10, 0, 0, 0x201, 0x200, false, {45}},
      {kLimit, tok::TZK20, 0, 0, 0x401, 0x400, false, {46}},
      {kLimit, tok::TZK31, 0, 0, 0x1801, 0x0800, false, {47}},
      {kLimit, tok::TZK41, 1024, 0, 0x900, 0, false, {67}},
      {kLimit, tok::TZK10, 0, 0, -1, 0x200, false, {45}},
      {kCall, tok::TZK10, 0, 0, 0x1FF, 0xFF, false, {48}},
      {kGoto, tok::TZK10, 0, 0, 0x100, 0x100, true, {}},
      {kGoto, tok::TZK30, 0, 0x1F0, 0x210, 0x210, true, {53, 56}},
      {kLcall, tok::TZK30, 0, 0x1F0, 0x210, 0x210, true, {56}},
      {kGoto, tok::TZK10, 0, 0x1FF, 0x200, 0x200, true, {53, 57, 56}},
      {kGoto, tok::TZK41, 8192, 0, 0x900, 0x100, true, {56}},
      {kCall, tok::TZK41, 1024, 0, 0x900, 0, false, {67}},
      {kGoto, tok::TZK40, 0, 0, 0x7FF, 0x7FF, true, {}},
      {kLit8, tok::TZK10, 0, 0, -1, 0xFF, true, {51}},
      {kLit8, tok::TZK10, 0, 0, 0xFF, 0xFF, true, {}},
      {kLit8, tok::TZK10, 0, 0, 0x100, 0, true, {51}},
      {kLit2, tok::TZK40, 0, 0, 5, 1, true, {68}},
      {kLit2, tok::TZK40, 0, 0, 3, 3, true, {}},
  };
  // The trace names kind, model and value, because these repeat across cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " model " << c.model << " value "
                                    << c.in);
    // SelectModel is given the case's size, so the memory-size cases (1024, 8192) change the
    // limit.
    SelectModel(c.model, c.size);
    a.encoder.location_counter = c.at;
    // The check may rewrite v, and the repaired value is compared with out: TZK42 folds 0x8C to
    // 0x0C, TZK10's limit clamps 0x201 and also -1 to 0x200, and a 2-bit literal keeps 5 & 3 = 1.
    int32_t v = c.in;
    // The two literal checks return nothing that is read, so accepted stays true for them.
    bool accepted = true;
    switch (c.kind) {
      case kFile: accepted = CheckFileRegister(a, v); break;
      case kTris: accepted = CheckTrisRegister(a, v); break;
      case kLimit: accepted = CheckAddressLimit(a, v); break;
      // The two flags passed after v distinguish the kinds. GOTO from 0x1F0 to 0x210 raises 53 and
      // 56, the LCALL form raises only 56, and crossing from 0x1FF to 0x200 adds 57.
      case kGoto: accepted = CheckBranchAddress(a, v, false, false); break;
      // A CALL to 0x1FF on TZK10 is cut to 0xFF and rejected, while on TZK41 with 8192 words a
      // target of 0x900 keeps its offset 0x100 and is accepted.
      case kCall: accepted = CheckBranchAddress(a, v, true, false); break;
      case kLcall: accepted = CheckBranchAddress(a, v, true, true); break;
      case kLit8: CheckLiteral8(a, v); break;
      case kLit2: CheckLiteral2(a, v); break;
    }
    EXPECT_EQ(v, c.out);
    EXPECT_EQ(accepted, c.accepted);
    // Each case expects only its own messages, so nothing may carry over from the case before.
    EXPECT_EQ(Messages(), c.messages);
  }
}

// Model number 349 is treated as unknown.
TEST_F(CheckTest, UnknownModelReportsAndZeroes) {
  a.state.processor_model = 349;
  int32_t v = 0x300;
  // With an unknown model the address limit rejects the value and zeroes it.
  EXPECT_FALSE(CheckAddressLimit(a, v));
  EXPECT_EQ(v, 0);
  v = 7;
  // The TRIS check still accepts 7; both calls together leave the single message 42.
  EXPECT_TRUE(CheckTrisRegister(a, v));
  EXPECT_EQ(Messages(), Numbers{42});
}

// Symbols are entered in pass 0 so that pass 1 can mark how each one is used; refer queues names
// as the current operand's references.
TEST_F(CheckTest, OperandRulesRepairAndMarkSymbols) {
  a.symbols.InitSymbolTable();
  Pass(0);
  for (const char* name : {"ADDR", "REG", "BIT", "BAD", "DST"}) {
    a.symbols.InsertSymbol(name, tok::IDENT, 1);
  }
  Pass(1);
  auto sym = [&](const char* name) { return a.symbols.FindSymbol(name, false); };
  auto refer = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) a.parse.AddOperandRef(sym(n));
  };

  refer({"ADDR"});
  // The address rule returns the value unchanged, marks every queued symbol as used for an
  // address, and empties the queue.
  EXPECT_EQ(AddressOperand(a, 0x345), 0x345);
  EXPECT_TRUE(sym("ADDR")->flags & SYM_USED_ADDRESS);
  EXPECT_EQ(a.parse.operand_ref_count, 0);

  refer({"DST"});
  // Destination values other than 0 and 1 (here 2 and -1) become 0.
  EXPECT_EQ(DestinationOperand(a, 2), 0);
  EXPECT_EQ(DestinationOperand(a, -1), 0);
  EXPECT_EQ(DestinationOperand(a, 1), 1);
  // The destination rule sets none of the three use flags on its symbols.
  EXPECT_EQ(sym("DST")->flags & (SYM_USED_BIT | SYM_USED_FILE | SYM_USED_ADDRESS), 0);
  // Clears the line's queued references before the file-register checks begin.
  a.parse.ResetLineState();

  // A rejected file register leaves its symbols to the next operand rule.
  refer({"REG"});
  // 0x40 is out of range on this model, so the file register becomes 0 and REG stays queued and
  // unmarked.
  EXPECT_EQ(FileRegOperand(a, 0x40), 0);
  EXPECT_EQ(a.parse.operand_ref_count, 1);
  EXPECT_FALSE(sym("REG")->flags & SYM_USED_FILE);
  refer({"BAD"});
  // An out-of-range bit number is replaced by 0, and both REG and BAD remain queued.
  EXPECT_EQ(BitNumberOperand(a, 8), 0);  // out of range: nothing marked, nothing kept
  EXPECT_EQ(a.parse.operand_ref_count, 2);
  // The low 16 bits of 0x10003 are 3, which is in range, so the value comes back as given and both
  // queued symbols are marked as bit uses.
  EXPECT_EQ(BitNumberOperand(a, 0x10003), 0x10003);  // only the low 16 bits are tested
  EXPECT_EQ(a.parse.operand_ref_count, 0);
  EXPECT_TRUE(sym("REG")->flags & SYM_USED_BIT);
  EXPECT_TRUE(sym("BAD")->flags & SYM_USED_BIT);
  EXPECT_EQ(Messages(), (Numbers{6, 6, 3, 30}));

  // An accepted file register marks its symbol as a file use and consumes the queue.
  refer({"REG"});
  EXPECT_EQ(FileRegOperand(a, 0x1E), 0x1E);
  EXPECT_TRUE(sym("REG")->flags & SYM_USED_FILE);
  EXPECT_EQ(a.parse.operand_ref_count, 0);
}

// A symbol used as a bit number learns the file register of its statement, but only in pass 1,
// only when its bit number was accepted, and only when the statement is the full form.
TEST_F(CheckTest, BitSymbolsGetTheirFileRegisterInPassTwo) {
  a.symbols.InitSymbolTable();
  Pass(0);
  a.symbols.InsertSymbol("FLAG", tok::IDENT, 3);
  a.symbols.InsertSymbol("OTHER", tok::IDENT, 2);
  SymbolRecord* flag = a.symbols.FindSymbol("FLAG", false);
  SymbolRecord* other = a.symbols.FindSymbol("OTHER", false);

  // Pass 1: the statement gives no bit_file.
  a.parse.AddOperandRef(flag);
  // In pass 0 the statement records nothing on the symbol.
  BitStatement(a, tok::BSF, Form::kFull, 6, BitNumberOperand(a, 3));
  EXPECT_EQ(flag->bit_file, 0);

  Pass(1);
  a.parse.AddOperandRef(flag);
  // 0x106 is stored as given; the file register's own range check does not change what is kept in
  // bit_file.
  BitStatement(a, tok::BSF, Form::kFull, 0x106, BitNumberOperand(a, 3));
  EXPECT_EQ(flag->bit_file, 0x106);  // the file register's low 16 bits, as given
  EXPECT_TRUE(flag->flags & SYM_USED_BIT);

  // A bit number out of range keeps nothing aside; nor does an error form.
  a.parse.AddOperandRef(other);
  // Bit 9 is rejected, so OTHER is never set aside for this statement.
  BitStatement(a, tok::BSF, Form::kFull, 7, BitNumberOperand(a, 9));
  EXPECT_EQ(other->bit_file, 0);
  // Clears OTHER, still queued from the rejected bit number, before the error-form trial.
  a.parse.ResetLineState();
  a.parse.AddOperandRef(other);
  int32_t b = BitNumberOperand(a, 1);
  // The kMissingFirst form stores no file register even though a bit rule ran.
  BitStatement(a, tok::BSF, Form::kMissingFirst, 0, b);
  BitStatement(a, tok::BSF, Form::kFull, 5, 1);  // no operand rule ran for this one
  EXPECT_EQ(other->bit_file, 0);
}

// Statement forms: the words each emits from a given address and its messages.
class StatementTest : public EmissionTest {};

// One statement case: name is the statement's text, used only in the trace; run issues the
// statement; words are expected from at onward, and messages are those raised.
struct StatementCase {
  const char* name;
  int16_t model;
  uint16_t size;  // 0: the model's second-pass size
  uint16_t at;
  std::function<void(Assembly&)> run;
  Words words;
  Numbers messages;
};

// The words follow the table rule. ADDWF 10,1 is 0x1F0, and a missing second operand gives
// destination 0 (0x1D0). A missing comma keeps destination 1 but raises 8, and a missing first
// operand or an error leaves the file register as 0.
TEST_F(StatementTest, EveryFormEmitsItsWords) {
  using A = Assembly;
  const StatementCase cases[] = {
      // Byte-oriented, five forms.
      {"ADDWF 10,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::ADDWF, Form::kFull, 0x10, 1); }, {0x1F0}, {}},
      {"ADDWF 10", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::ADDWF, Form::kMissingComma, 0x10, 0); }, {0x1F0}, {8}},
      {"ADDWF 10,", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::ADDWF, Form::kMissingSecond, 0x10, 0); }, {0x1D0}, {5}},
      {"ADDWF ,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::ADDWF, Form::kMissingFirst, 0, 1); }, {0x1E0}, {2}},
      {"ADDWF )", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::ADDWF, Form::kError, 0, 0); }, {0x1C0}, {2}},
      {"INCFSZ 7F,0 14-bit", tok::TZK40, 0, 0, [](A& a) { ByteStatement(a, tok::INCFSZ, Form::kFull, 0x7F, 0); }, {0x0F7F}, {}},
      {"MOVF 2,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::MOVF, Form::kFull, 2, 1); }, {0x222}, {64}},
      {"MOVF 1,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::MOVF, Form::kFull, 1, 1); }, {0x221}, {}},
      {"MOVF 2", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::MOVF, Form::kMissingComma, 2, 0); }, {0x222}, {8}},
      // Bit-oriented, five forms.
      {"BSF 3,5", tok::TZK10, 0, 0, [](A& a) { BitStatement(a, tok::BSF, Form::kFull, 3, 5); }, {0x5A3}, {}},
      {"BSF 3", tok::TZK10, 0, 0, [](A& a) { BitStatement(a, tok::BSF, Form::kMissingComma, 3, 0); }, {0x503}, {7}},
      {"BSF 3,", tok::TZK10, 0, 0, [](A& a) { BitStatement(a, tok::BSF, Form::kMissingSecond, 3, 0); }, {0x503}, {55}},
      {"BSF ,2", tok::TZK10, 0, 0, [](A& a) { BitStatement(a, tok::BSF, Form::kMissingFirst, 0, 2); }, {0x540}, {2}},
      {"BSF )", tok::TZK10, 0, 0, [](A& a) { BitStatement(a, tok::BSF, Form::kError, 0, 0); }, {0x500}, {2}},
      {"BTFSS 3,2 14-bit", tok::TZK41, 0, 0, [](A& a) { BitStatement(a, tok::BTFSS, Form::kFull, 3, 2); }, {0x1D03}, {}},
      // Two-word pseudo-instructions on a file register.
      {"NEGF 0C", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::NEGF, Form::kMissingComma, 0x0C, 0); }, {0x26C, 0x28C}, {}},
      {"NEGF 0C,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::NEGF, Form::kFull, 0x0C, 1); }, {0x26C, 0x2AC}, {}},
      {"NEGF ,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::NEGF, Form::kMissingFirst, 0, 1); }, {0x260, 0x2A0}, {2}},
      {"NEGF 0C,", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::NEGF, Form::kMissingSecond, 0x0C, 0); }, {0x26C, 0x28C}, {5}},
      {"NEGF )", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::NEGF, Form::kError, 0, 0); }, {0x260, 0x280}, {2}},
      {"ADDCF 0D,1 14-bit", tok::TZK40, 0, 0, [](A& a) { ByteStatement(a, tok::ADDCF, Form::kFull, 0x0D, 1); }, {0x1803, 0x0A8D}, {}},
      {"SUBCF 5,0", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::SUBCF, Form::kFull, 5, 0); }, {0x603, 0x0C5}, {}},
      {"ADDDCF 5,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::ADDDCF, Form::kFull, 5, 1); }, {0x623, 0x2A5}, {}},
      {"SUBDCF 5,1", tok::TZK10, 0, 0, [](A& a) { ByteStatement(a, tok::SUBDCF, Form::kFull, 5, 1); }, {0x623, 0x0E5}, {}},
      // Instructions with one operand.
      {"MOVWF 6", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::MOVWF, 6, true); }, {0x026}, {}},
      {"MOVWF )", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::MOVWF, 0, false); }, {0x020}, {2}},
      {"CLRF 6", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::CLRF, 6, true); }, {0x066}, {}},
      {"TRIS 6", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::TRIS, 6, true); }, {0x006}, {}},
      {"TRIS 7 tzk10", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::TRIS, 7, true); }, {0x000}, {44}},
      {"TRIS 7 tzk11", tok::TZK11, 0, 0, [](A& a) { FileRegStatement(a, tok::TRIS, 7, true); }, {0x007}, {}},
      {"TRIS", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::TRIS, 0, false); }, {0x000}, {2}},
      {"TRIS 14-bit", tok::TZK40, 0, 0, [](A& a) { FileRegStatement(a, tok::TRIS, 0, false); }, {0x0060}, {2}},
      {"TSTF 6", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::TSTF, 6, true); }, {0x226}, {}},
      {"TSTF )", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::TSTF, 0, false); }, {0x200}, {2}},
      {"MOVFW 6", tok::TZK10, 0, 0, [](A& a) { FileRegStatement(a, tok::MOVFW, 6, true); }, {0x206}, {}},
      {"MOVLW 5", tok::TZK10, 0, 0, [](A& a) { LiteralStatement(a, tok::MOVLW, 5, true); }, {0xC05}, {}},
      {"MOVLW -1", tok::TZK10, 0, 0, [](A& a) { LiteralStatement(a, tok::MOVLW, -1, true); }, {0xCFF}, {51}},
      {"RETLW )", tok::TZK10, 0, 0, [](A& a) { LiteralStatement(a, tok::RETLW, 0, false); }, {0x800}, {9}},
      {"XORLW FF", tok::TZK10, 0, 0, [](A& a) { LiteralStatement(a, tok::XORLW, 0xFF, true); }, {0xFFF}, {}},
      {"SUBLW 12 14-bit", tok::TZK42, 0, 0, [](A& a) { LiteralStatement(a, tok::SUBLW, 0x12, true); }, {0x3C12}, {}},
      {"SETLAT 5", tok::TZK40, 0, 0, [](A& a) { LiteralStatement(a, tok::SETLAT, 5, true); }, {0x000D}, {68}},
      {"ADDLW 1FF 12-bit", tok::TZK10, 0, 0, [](A& a) { LiteralStatement(a, tok::ADDLW, 0x1FF, true); }, {}, {51, 35}},
      {"CALL 1FF", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::CALL, 0x1FF, true); }, {0x9FF}, {48}},
      {"CALL )", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::CALL, 0, false); }, {0x900}, {9}},
      {"GOTO 100", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::GOTO, 0x100, true); }, {0xB00}, {}},
      {"GOTO 210 at 1F0", tok::TZK30, 0, 0x1F0, [](A& a) { AddressStatement(a, tok::GOTO, 0x210, true); }, {0xA10}, {53, 56}},
      {"GOTO 200 at 1FF", tok::TZK10, 0, 0x1FF, [](A& a) { AddressStatement(a, tok::GOTO, 0x200, true); }, {0xA00}, {53, 57, 56}},
      {"CALL 900 mem 8192", tok::TZK41, 8192, 0, [](A& a) { AddressStatement(a, tok::CALL, 0x900, true); }, {0x2100}, {56}},
      {"CALL 900 mem 1024", tok::TZK41, 1024, 0, [](A& a) { AddressStatement(a, tok::CALL, 0x900, true); }, {0x2000}, {67}},
      {"GOTO )", tok::TZK40, 0, 0, [](A& a) { AddressStatement(a, tok::GOTO, 0, false); }, {0x2800}, {9}},
      {"B 20", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::B, 0x20, true); }, {0xA20}, {}},
      {"B )", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::B, 0, false); }, {0xA00}, {20}},
      // Two-word conditional branches: the page compared is the skip word's.
      {"BZ 20 at 10", tok::TZK10, 0, 0x10, [](A& a) { AddressStatement(a, tok::BZ, 0x20, true); }, {0x643, 0xA20}, {}},
      {"BNZ 20", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::BNZ, 0x20, true); }, {0x743, 0xA20}, {}},
      {"BC 20", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::BC, 0x20, true); }, {0x603, 0xA20}, {}},
      {"BNC 20", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::BNC, 0x20, true); }, {0x703, 0xA20}, {}},
      {"BDC 20", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::BDC, 0x20, true); }, {0x623, 0xA20}, {}},
      {"BNDC 20", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::BNDC, 0x20, true); }, {0x723, 0xA20}, {}},
      {"BC 200 at 1FF", tok::TZK30, 0, 0x1FF, [](A& a) { AddressStatement(a, tok::BC, 0x200, true); }, {0x603, 0xA00}, {53, 56}},
      {"BZ )", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::BZ, 0, false); }, {0x643, 0xA00}, {20}},
      {"BZ 1020 14-bit", tok::TZK40, 0, 0, [](A& a) { AddressStatement(a, tok::BZ, 0x1020, true); }, {0x1903, 0x2820}, {56}},
      // LCALL on both cores.
      {"LCALL 445 tzk30", tok::TZK30, 0, 0x10, [](A& a) { AddressStatement(a, tok::LCALL, 0x445, true); }, {0x4A3, 0x5C3, 0x945}, {56}},
      {"LCALL 345 tzk30", tok::TZK30, 0, 0x10, [](A& a) { AddressStatement(a, tok::LCALL, 0x345, true); }, {0x4A3, 0x4C3, 0x945}, {56, 48}},
      {"LCALL 600 tzk30", tok::TZK30, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0x600, true); }, {0x5A3, 0x5C3, 0x900}, {56}},
      {"LCALL 210 at 1F0", tok::TZK30, 0, 0x1F0, [](A& a) { AddressStatement(a, tok::LCALL, 0x210, true); }, {0x5A3, 0x4C3, 0x910}, {56}},
      {"LCALL 3FF tzk20", tok::TZK20, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0x3FF, true); }, {0x4A3, 0x4C3, 0x9FF}, {56, 48}},
      {"LCALL 345 tzk10", tok::TZK10, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0x345, true); }, {0x900}, {45}},
      {"LCALL 45 tzk11", tok::TZK11, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0x45, true); }, {0x945}, {}},
      {"LCALL 6BC tzk40", tok::TZK40, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0x6BC, true); }, {0x3001, 0x008A, 0x22BC}, {}},
      {"LCALL 1FFF tzk41", tok::TZK41, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0x1FFF, true); }, {0x3007, 0x008A, 0x23FF}, {}},
      {"LCALL 3000 tzk42 mem 1024", tok::TZK42, 1024, 5, [](A& a) { AddressStatement(a, tok::LCALL, 0x3000, true); }, {}, {67}},
      {"LCALL ) tzk30", tok::TZK30, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0, false); }, {0x900}, {9}},
      {"LCALL ) tzk40", tok::TZK40, 0, 0, [](A& a) { AddressStatement(a, tok::LCALL, 0, false); }, {0x2000}, {9}},
      // Without operands.
      {"NOP", tok::TZK10, 0, 0, [](A& a) { ImplicitStatement(a, tok::NOP); }, {0x000}, {}},
      {"CLRW", tok::TZK10, 0, 0, [](A& a) { ImplicitStatement(a, tok::CLRW); }, {0x040}, {}},
      {"CLRWDT 14-bit", tok::TZK42, 0, 0, [](A& a) { ImplicitStatement(a, tok::CLRWDT); }, {0x0064}, {}},
      {"SLEEP", tok::TZK10, 0, 0, [](A& a) { ImplicitStatement(a, tok::SLEEP); }, {0x003}, {}},
      {"RETFIE 14-bit", tok::TZK40, 0, 0, [](A& a) { ImplicitStatement(a, tok::RETFIE); }, {0x0009}, {}},
      {"RETFIE 12-bit", tok::TZK31, 0, 0, [](A& a) { ImplicitStatement(a, tok::RETFIE); }, {}, {35}},
      {"SETZ 14-bit", tok::TZK40, 0, 0, [](A& a) { ImplicitStatement(a, tok::SETZ); }, {0x1503}, {}},
  };
  // Cases run in order on one assembly; each one sets its own model, size and start address.
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    SelectModel(c.model, c.size);
    a.encoder.location_counter = c.at;
    // BeginPass clears the listed state, so line_listed() afterwards reflects only this statement.
    a.listing.BeginPass();  // the line is not listed yet
    c.run(a);
    // An empty words list means nothing was written at the start address, as when the record is
    // missing on a 12-bit model.
    EXPECT_EQ(WordsFrom(c.at), c.words);
    EXPECT_EQ(Messages(), c.messages);
    // A statement of several words lists its own lines.
    EXPECT_EQ(a.listing.line_listed(), c.words.size() > 1);
  }
}

// Each flag pseudo-instruction is a single bit instruction on register 3. In the layout of the BSF
// 3,5 case (0x5A3 = 0x503 | 5 << 5), SETC's 0x503 is BSF 3,0.
TEST_F(StatementTest, FlagPseudoInstructions) {
  const struct {
    int16_t token;
    uint16_t word;
  } cases[] = {
      {tok::CLRC, 0x403},  {tok::SETC, 0x503},  {tok::CLRDC, 0x423}, {tok::SETDC, 0x523},
      {tok::CLRZ, 0x443},  {tok::SETZ, 0x543},  {tok::SKPC, 0x703},  {tok::SKPNC, 0x603},
      {tok::SKPDC, 0x723}, {tok::SKPNDC, 0x623}, {tok::SKPZ, 0x743}, {tok::SKPNZ, 0x643},
  };
  for (const auto& c : cases) {
    // Every case rewinds to address 0, so WordsFrom(0) holds only the current word.
    a.encoder.location_counter = 0;
    ImplicitStatement(a, c.token);
    EXPECT_EQ(WordsFrom(0), Words{c.word}) << c.token;
  }
  EXPECT_EQ(Messages(), Numbers{});
}

}  // namespace
}  // namespace vorax::test
