/*
 * The statement grammar and its actions: the input of byacc.
 *
 * Every source line is one `line`: an optional label, at most one statement and the
 * end of the line. The actions do the assembler's work as the rules are reduced; they
 * are kept to a call or two of the helper units (actions, expr, the directives and
 * the instruction statements), so this file reads as the grammar.
 *
 * How tokens and actions meet. A mnemonic reaches the parser as the terminal of its
 * operand class, with its own token code as the value (yylex, at the end); every other
 * terminal has the value 0. The scanner leaves the data of the latest token beside the
 * stream: token_value for a NUMBER, token_text for an IDENT or STRING. An action reads
 * them at the reduction that consumes the token, which works because each state
 * entered by NUMBER, IDENT or STRING has a single reduction and no shift: the engine
 * takes such a reduction without fetching a lookahead. The only place that looks one
 * token further is a LIST option value that is a name, where a "." chooses a file
 * name; a "." leaves token_text alone. The states after MACRO_NAME, after ELSE and
 * after the error token of IF reduce at once as well, so the macro-call reader and the
 * conditional skipper start with the very next token; actions that read tokens with
 * the scanner themselves drop the parser's lookahead (yyclearin).
 *
 * The mnemonics of one operand class share one rule group and so one set of states,
 * the very states that a group of its own gives each of them: where an error is found,
 * which error form takes it and how the line recovers are the same for all of them.
 *
 * The engine is byacc's, with these settings and two additions:
 *  - the stack holds at most 200 entries; when a push would need more, the parse stops
 *    and ParseSource stops the run ("pcyacc internal stack overflow", exit code 1);
 *  - a stop thrown while yyparse runs (by the scanner, or by an action's resource)
 *    unwinds through it: ParserStackGuard, which the build declares in yyparse, frees
 *    the parser's two stacks then, as byacc's own return paths do (runs are made again
 *    and again in one process, so a stop must leave nothing behind);
 *  - ParseErrorHook (yyerror) writes nothing: syntax errors show only through the
 *    error rules below, whose actions report numbered messages. It counts them.
 *  - A state whose reductions all use one rule reduces by that rule on any lookahead
 *    that it cannot shift, also a lookahead that cannot follow (byacc alone would
 *    report the error in that state). The error is then found in a later state, after
 *    the complete operand or statement has been reduced: RETLW 1 2 emits RETLW 1 and
 *    reports the 2 as an extra token (byacc alone would take RETLW's error form), and
 *    ADDWF 0x10 foo reduces the file register and takes the form "ADDWF file_reg
 *    error". The build inserts this test before byacc's error handling (SoleReduction,
 *    below; src/parser/byacc_edits.cmake).
 *  - the reductions by unit rules without an action (expr: land_expr, and the other
 *    levels that an operand climbs) are made by one loop at the top of the parse loop
 *    (FollowUnitRules, below), which decides as byacc's loop would and leaves every
 *    other step to it; the states such a chain ends in are cached per yyparse.
 *  - the common line shapes (an optional label, then nothing, or an instruction, EQU or
 *    macro call whose operands are single numbers or names) are parsed by a fast path
 *    (FastLines, below), called where byacc's loop has reduced a line and read the next
 *    one's first token, outside error recovery. It makes the actions' calls in the order
 *    and between the token reads that byacc's loop would, and at a token that does not
 *    fit it pushes the states that loop would hold at that point and leaves the rest
 *    of the line to it. The states are read from byacc's tables and each shape is
 *    checked there, by the texts of the rules reduced, the first time yyparse starts
 *    (MakeLineShapes; the tables are constants, so once per process); a shape that
 *    does not check out turns the fast path off.
 * Error recovery is byacc's, the classic three-token rule: after an error, three
 * terminals must be shifted before another error counts as new; until then an
 * unexpected token right after the error token is dropped. yyerrok marks the rules
 * after which the next error counts at once.
 *
 * Conflicts, all resolved by shifting: DATA items may follow each other without a
 * comma, so after a complete expression '+' and '-' could continue it or start a new
 * item; they continue it (DATA 1 -2 is one item). The lists of LIST options and of
 * MACRO parameters are ambiguous in their grouping, which does not matter since the
 * entries are appended by the rules below them, in source order.
 */

%{
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>
#include <ostream>

#include "driver/assembly.h"
#include "input/tokens.h"
#include "isa/operands.h"
#include "isa/statements.h"
#include "macro/macrocalls.h"
#include "parser/actions.h"
#include "parser/cond.h"
#include "parser/directives.h"
#include "parser/expr.h"
#include "support/runstop.h"

using namespace vorax;

#define YYSTYPE int32_t
#define YYMAXDEPTH 200
#define YYINITSTACKSIZE 200

/* The states that FollowUnitRules (below) ended in, by state below, state on top and
   lookahead: a direct-mapped cache, local to one yyparse (the build declares it there,
   byacc_edits.cmake). An entry holds its key (in the bits above 16) and the state. */
struct UnitRuleCache {
  static constexpr int kBits = 10;
  std::array<uint64_t, size_t{1} << kBits> entries{};
};

/* The fast path for the common line shapes (FastLines, below): a line of an optional
   label and an instruction, EQU or macro call whose operands are single numbers or
   names, or a line with no statement. LineShapes holds the states that byacc's stack
   would hold at each point where such a line's next token is read; MakeLineShapes
   takes them from byacc's tables and checks there that each shape is parsed as
   FastLines parses it. */
enum class LineShape { kImplicit, kFileReg, kLiteral, kAddress, kByte, kBit, kMacroCall, kEqu, kCount };

struct LineShapes {
  // The states above the line start at each point where the next token is read.
  struct Points {
    int word = 0;      // the statement's first token shifted (or, for kImplicit and
                       // kMacroCall, reduced to a statement)
    int first = 0;     // its first operand reduced as far as it goes without a lookahead
    int register_ = 0; // the first operand reduced to a file register (two operands)
    int comma = 0;     // the comma shifted
    int second = 0;    // the second operand, as the first
  };
  bool usable = false;  // every shape checked; otherwise byacc parses every line
  int label = 0;        // the states after a label: its IDENT and label_def
  int label_def = 0;
  // By context (0: no label, 1: after a label) and shape.
  std::array<std::array<Points, static_cast<size_t>(LineShape::kCount)>, 2> points{};
};
static LineShapes MakeLineShapes();

enum class FastLinesEnd { kHandOver, kAbort, kAccept };
static FastLinesEnd FastLines(vorax::Assembly& a, const LineShapes& shapes, auto& stack, int& lookahead,
                              int32_t& lookahead_value);

/* Frees byacc's stacks however yyparse is left. The build declares one in yyparse,
   right after the stack record is emptied (byacc_edits.cmake); free_stack is byacc's
   yyfreestack, which empties the record, so after byacc's own return path has freed
   the stacks the guard frees nothing. */
template <class Stack>
class ParserStackGuard {
 public:
  ParserStackGuard(Stack* stack, void (*free_stack)(Stack*)) : stack_(stack), free_stack_(free_stack) {}
  ParserStackGuard(const ParserStackGuard&) = delete;
  ParserStackGuard& operator=(const ParserStackGuard&) = delete;
  ~ParserStackGuard() { free_stack_(stack_); }

 private:
  Stack* stack_;
  void (*free_stack_)(Stack*);
};
%}

%pure-parser
%parse-param { vorax::Assembly& a }
%lex-param { vorax::Assembly& a }

%expect 8
%expect-rr 0

/* The terminals and their codes. They are the codes of vorax::tok as well (the build
   writes grammar_tokens.h from these lines; input/tokens.h), which the scanner, the
   keyword tables and the run state use. Every terminal has its code here. */

/* Instruction mnemonics and pseudo-instructions: the scanner's codes, which yylex
   turns into the terminals of their operand classes. */
%token NOP 257 CLRW 258 OPTION 259 SLEEP 260 CLRWDT 261 SETLAT 262
%token RETURN 263 RETFIE 264 MOVWF 265 CLRF 266 TRIS 267 RETLW 268
%token CALL 269 GOTO 270 MOVLW 271 IORLW 272 ANDLW 273 XORLW 274
%token ADDLW 275 SUBLW 276 SUBWF 277 DECF 278 IORWF 279 ANDWF 280
%token XORWF 281 ADDWF 282 MOVF 283 COMF 284 INCF 285 DECFSZ 286
%token RRF 287 RLF 288 SWAPF 289 INCFSZ 290 BCF 291 BSF 292
%token BTFSC 293 BTFSS 294 CLRC 295 SETC 296 CLRDC 297 SETDC 298
%token CLRZ 299 SETZ 300 SKPC 301 SKPNC 302 SKPDC 303 SKPNDC 304
%token SKPZ 305 SKPNZ 306 TSTF 307 MOVFW 308 NEGF 309 ADDCF 310
%token SUBCF 311 ADDDCF 312 SUBDCF 313 B 314 BC 315 BNC 316
%token BDC 317 BNDC 318 BZ 319 BNZ 320 LCALL 321

/* The terminals the parser sees in place of the mnemonics, one per operand class
   (yylex); never produced by the scanner. */
%token IMPLICIT_MNEMONIC 404 FILE_REG_MNEMONIC 405 LITERAL_MNEMONIC 406
%token ADDRESS_MNEMONIC 407 BYTE_MNEMONIC 408 BIT_MNEMONIC 409

/* Directives and the macro statements; 324 is declared but never produced. */
%token DATA 322 ELSE 323 UNUSED_324 324 END 325 ENDIF 326 ENDM 327
%token EQU 328 EXITM 329 IF 330 INCLUDE 331 LIST 332 LOCAL 333
%token MACRO 334 MACRO_NAME 335 ORG 336 PAGE 337 RES 338 SET 339
%token SPAC 340 SUBTITL 341 TITLE 342 ZERO 343

/* Option words of LIST. Processor models (also the values of processor_model). */
%token TZK10 344 TZK11 345 TZK20 346 TZK30 347 TZK31 348
%token TZK40 350 TZK41 351 TZK42 352
/* Object formats (also the values of output_format) and the symbol-file format. */
%token VEXA 353 ICE 354 INHX8S 355 INHX8M 356 INHX16 357 VEXB 358
/* Option values. */
%token ON 397 OFF 398 RADIX_OCT 400 RADIX_HEX 401 RADIX_DEC 402

/* Values, names, operators and the end of a line. */
%token NUMBER 360 IDENT 361 STRING 362
%token COMMA 363 LPAREN 365 RPAREN 366
%token PLUS 367 MINUS 368 STAR 369 SLASH 370 PERCENT 371
%token SHR 372 LT 373 GT 374 GE 375 LE 376 EQ 377 NE 378
%token AMP 379 BAR 380 CARET 381 OROR 382 ANDAND 383
%token TILDE 384 BANG 385 PERIOD 386 EOL 387 SHL 403

%start program

%%

/* Lines. */

program
    : /* empty */
    | program line
    ;

line
    : IDENT label_def line_body       { if (EndOfLine(a)) YYABORT; }
    | line_body                       { if (EndOfLine(a)) YYABORT; }
    ;

/* Reduced as soon as the label's IDENT is shifted: the label exists before the rest
   of the line is scanned. */
label_def
    : /* empty */                     { DefineLineLabel(a, a.scanner.token_view()); }
    ;

line_body
    : statement EOL                   { a.parse.forward_reference = false; }
    | statement error EOL             { yyerrok; a.diag.ReportMessage(Msg::kExtraStatements); }
    | EOL
    | error EOL                       { yyerrok; a.diag.ReportMessage(Msg::kMisplacedInstruction); }
    ;


/* Macro statements. */

macro_statement
    : MACRO macro_def_start macro_param_list  { if (MacroStatement(a)) yyclearin; }
    | MACRO_NAME                      { MacroCallStatement(a); yyclearin; }
    | ENDM                            { a.diag.ReportMessage(Msg::kMisplacedInstruction); }
    | LOCAL                           { a.diag.ReportMessage(Msg::kMisplacedInstruction); }
    | EXITM                           { ExitmStatement(a); }
    ;

macro_def_start
    : /* empty */                     { BeginMacroParameters(a); }
    ;

macro_param_list
    : IDENT                           { a.parse.statement_args.AddText(false, a.scanner.token_view()); }
    | error                           { yyerrok; }
    | macro_param_list COMMA macro_param_list
    ;

/* Directives. */

directive
    : DATA data_list                  { DataDirective(a); }
    | DATA error                      { yyerrok; DataError(a); }
    | ELSE                            { if (ElseDirective(a)) yyclearin; }
    | END                             { EndDirective(a); }
    | ENDIF                           { EndifDirective(a); }
    | EQU expr                        { AssignDirective(a, $2, true); }
    | EQU error                       { AssignError(a); }
    | IF expr                         { if (IfDirective(a, $2)) yyclearin; }
    | IF error                        { yyerrok; if (IfError(a)) yyclearin; }
    | INCLUDE STRING                  { a.sources.Include(a.scanner.token_text); }
    | INCLUDE error                   { a.diag.ReportMessage(Msg::kBadString); }
    | LIST list_start list_options    { EndListOptions(a); }
    | ORG expr                        { OrgDirective(a, $2); }
    | ORG error                       { OrgError(a); }
    | PAGE                            { PageDirective(a); }
    | RES expr                        { ResDirective(a, $2); }
    | RES error                       { yyerrok; a.diag.ReportMessage(Msg::kBadExpression); }
    | SET expr                        { AssignDirective(a, $2, false); }
    | SET error                       { AssignError(a); }
    | SPAC expr                       { SpacDirective(a, $2); }
    | SPAC error                      { a.diag.ReportMessage(Msg::kBadExpression); }
    | TITLE STRING                    { TitleDirective(a, false); }
    | TITLE error                     { a.diag.ReportMessage(Msg::kBadString); }
    | SUBTITL STRING                  { TitleDirective(a, true); }
    | SUBTITL error                   { a.diag.ReportMessage(Msg::kBadString); }
    | ZERO expr                       { ZeroDirective(a, $2); }
    | ZERO error                      { a.diag.ReportMessage(Msg::kBadExpression); }
    ;

data_list
    : data_item
    | data_list COMMA data_item
    | data_list data_item             { yyerrok; a.diag.ReportMessage(Msg::kMissingComma); }
    ;

data_item
    : expr                            { a.parse.statement_args.AddNumber(false, $1); }
    | STRING                          { a.parse.statement_args.AddText(false, a.scanner.token_view()); }
    ;

/* LIST options. */

list_start
    : /* empty */                     { BeginListOptions(a); }
    ;

list_options
    : IDENT list_option_start list_option_value
    | list_options COMMA list_options
    ;

list_option_start
    : /* empty */                     { a.parse.option_name = a.scanner.token_text; }
    ;

list_option_value
    : /* empty */                     { AddListOption(a); }
    | EQ processor_name               { AddListOptionNumber(a, $2); }
    | EQ vexb_format                  { AddListOptionNumber(a, $2); }
    | EQ object_format                { AddListOptionNumber(a, $2); }
    | EQ radix_name                   { AddListOptionNumber(a, $2); }
    | EQ IDENT                        { AddListOptionText(a); }
    | EQ ON                           { AddListOptionNumber(a, 1); }
    | EQ OFF                          { AddListOptionNumber(a, 0); }
    | EQ NUMBER                       { AddListOptionNumber(a, a.scanner.token_value); }
    | EQ file_name                    { a.diag.ReportMessage(Msg::kUnrecognizedArgument); }
    | EQ error                        { a.diag.ReportMessage(Msg::kUnrecognizedArgument); }
    ;

processor_name
    : TZK10                           { $$ = TZK10; }
    | TZK11                           { $$ = TZK11; }
    | TZK20                           { $$ = TZK20; }
    | TZK30                           { $$ = TZK30; }
    | TZK31                           { $$ = TZK31; }
    | TZK40                           { $$ = TZK40; }
    | TZK41                           { $$ = TZK41; }
    | TZK42                           { $$ = TZK42; }
    ;

object_format
    : VEXA                            { $$ = VEXA; }
    | ICE                             { $$ = ICE; }
    | INHX8S                          { $$ = INHX8S; }
    | INHX8M                          { $$ = INHX8M; }
    | INHX16                          { $$ = INHX16; }
    ;

vexb_format
    : VEXB                            { $$ = VEXB; }
    ;

radix_name
    : RADIX_DEC                       { $$ = RADIX_DEC; }
    | RADIX_HEX                       { $$ = RADIX_HEX; }
    | RADIX_OCT                       { $$ = RADIX_OCT; }
    ;

/* The part before the period is in token_text when this is reduced. */
file_name_start
    : /* empty */                     { CheckFileNamePart(a, 8, Msg::kFilenameTruncated); }
    ;

file_name
    : IDENT file_name_start PERIOD IDENT  { CheckFileNamePart(a, 3, Msg::kExtensionTruncated); }
    ;

/* Instructions. Each operand class has one terminal (yylex gives it in place of the
   mnemonic, with the mnemonic's token code as its value, $1) and one rule group; the
   forms with the error token are the class's error forms. What sets the mnemonics of a
   class apart (the words they emit, their operand checks, the message for a missing
   operand, how they are listed) is the statement functions' business. */

statement
    : directive
    | macro_statement
    | implicit_instruction
    | file_reg_statement
    | literal_statement
    | address_statement
    | byte_statement
    | bit_statement
    ;

implicit_instruction
    : IMPLICIT_MNEMONIC               { ImplicitStatement(a, $1); }
    ;

file_reg_statement
    : FILE_REG_MNEMONIC file_reg      { FileRegStatement(a, $1, $2, true); }
    | FILE_REG_MNEMONIC error         { FileRegStatement(a, $1, 0, false); }
    ;

literal_statement
    : LITERAL_MNEMONIC expr           { LiteralStatement(a, $1, $2, true); }
    | LITERAL_MNEMONIC error          { LiteralStatement(a, $1, 0, false); }
    ;

address_statement
    : ADDRESS_MNEMONIC address        { AddressStatement(a, $1, $2, true); }
    | ADDRESS_MNEMONIC error          { AddressStatement(a, $1, 0, false); }
    ;

byte_statement
    : BYTE_MNEMONIC file_reg COMMA destination  { ByteStatement(a, $1, OperandForm::kFull, $2, $4); }
    | BYTE_MNEMONIC error COMMA destination     { ByteStatement(a, $1, OperandForm::kMissingFirst, 0, $4); }
    | BYTE_MNEMONIC file_reg error              { yyerrok; ByteStatement(a, $1, OperandForm::kMissingComma, $2, 0); }
    | BYTE_MNEMONIC file_reg COMMA error        { ByteStatement(a, $1, OperandForm::kMissingSecond, $2, 0); }
    | BYTE_MNEMONIC error                       { ByteStatement(a, $1, OperandForm::kError, 0, 0); }
    ;

bit_statement
    : BIT_MNEMONIC file_reg COMMA bit_number    { BitStatement(a, $1, OperandForm::kFull, $2, $4); }
    | BIT_MNEMONIC error COMMA bit_number       { BitStatement(a, $1, OperandForm::kMissingFirst, 0, $4); }
    | BIT_MNEMONIC file_reg error               { yyerrok; BitStatement(a, $1, OperandForm::kMissingComma, $2, 0); }
    | BIT_MNEMONIC file_reg COMMA error         { BitStatement(a, $1, OperandForm::kMissingSecond, $2, 0); }
    | BIT_MNEMONIC error                        { BitStatement(a, $1, OperandForm::kError, 0, 0); }
    ;


/* Operands. */

address
    : expr                            { $$ = AddressOperand(a, $1); }
    ;

file_reg
    : expr                            { $$ = FileRegOperand(a, $1); }
    ;

destination
    : expr                            { $$ = DestinationOperand(a, $1); }
    ;

bit_number
    : expr                            { $$ = BitNumberOperand(a, $1); }
    ;

/* Expressions, from the lowest precedence to the highest. */

expr
    : land_expr
    | expr OROR land_expr             { $$ = BinaryOperation(a, OROR, $1, $3); }
    ;

land_expr
    : or_expr
    | land_expr ANDAND or_expr        { $$ = BinaryOperation(a, ANDAND, $1, $3); }
    ;

or_expr
    : xor_expr
    | or_expr BAR xor_expr            { $$ = BinaryOperation(a, BAR, $1, $3); }
    ;

xor_expr
    : and_expr
    | xor_expr CARET and_expr         { $$ = BinaryOperation(a, CARET, $1, $3); }
    ;

and_expr
    : eq_expr
    | and_expr AMP eq_expr            { $$ = BinaryOperation(a, AMP, $1, $3); }
    ;

eq_expr
    : rel_expr
    | eq_expr EQ rel_expr             { $$ = BinaryOperation(a, EQ, $1, $3); }
    | eq_expr NE rel_expr             { $$ = BinaryOperation(a, NE, $1, $3); }
    ;

rel_expr
    : shift_expr
    | rel_expr LT shift_expr          { $$ = BinaryOperation(a, LT, $1, $3); }
    | rel_expr GT shift_expr          { $$ = BinaryOperation(a, GT, $1, $3); }
    | rel_expr LE shift_expr          { $$ = BinaryOperation(a, LE, $1, $3); }
    | rel_expr GE shift_expr          { $$ = BinaryOperation(a, GE, $1, $3); }
    ;

shift_expr
    : add_expr
    | shift_expr SHL add_expr         { $$ = BinaryOperation(a, SHL, $1, $3); }
    | shift_expr SHR add_expr         { $$ = BinaryOperation(a, SHR, $1, $3); }
    ;

/* A leading sign applies to the whole first term: -A*B is -(A*B). */
add_expr
    : mul_expr
    | add_expr PLUS mul_expr          { $$ = BinaryOperation(a, PLUS, $1, $3); }
    | add_expr MINUS mul_expr         { $$ = BinaryOperation(a, MINUS, $1, $3); }
    | MINUS mul_expr                  { $$ = UnaryOperation(MINUS, $2); }
    | PLUS mul_expr                   { $$ = $2; }
    ;

mul_expr
    : unary_expr
    | mul_expr STAR unary_expr        { $$ = BinaryOperation(a, STAR, $1, $3); }
    | mul_expr SLASH unary_expr       { $$ = BinaryOperation(a, SLASH, $1, $3); }
    | mul_expr PERCENT unary_expr     { $$ = BinaryOperation(a, PERCENT, $1, $3); }
    ;

/* ~ and ! apply to a primary only: ~~X and ~-X are syntax errors. */
unary_expr
    : primary
    | TILDE primary                   { $$ = UnaryOperation(TILDE, $2); }
    | BANG primary                    { $$ = UnaryOperation(BANG, $2); }
    ;

primary
    : NUMBER                          { $$ = a.scanner.token_value; }
    | IDENT                           { $$ = SymbolValue(a); }
    | LPAREN expr RPAREN              { $$ = $2; }
    ;

%%

/* The operand class of each mnemonic, indexed by its token code less NOP: the terminal
   that stands for it in the grammar. */
static constexpr auto kMnemonicClass = [] {
  std::array<int, LCALL - NOP + 1> table{};
  auto put = [&table](int terminal, std::initializer_list<int> mnemonics) {
    for (int mnemonic : mnemonics) table[mnemonic - NOP] = terminal;
  };
  put(IMPLICIT_MNEMONIC, {NOP, CLRW, OPTION, SLEEP, CLRWDT, RETURN, RETFIE, CLRC, SETC,
                          CLRDC, SETDC, CLRZ, SETZ, SKPC, SKPNC, SKPDC, SKPNDC, SKPZ, SKPNZ});
  put(FILE_REG_MNEMONIC, {MOVWF, CLRF, TRIS, TSTF, MOVFW});
  put(LITERAL_MNEMONIC, {RETLW, MOVLW, IORLW, ANDLW, XORLW, ADDLW, SUBLW, SETLAT});
  put(ADDRESS_MNEMONIC, {CALL, GOTO, LCALL, B, BC, BNC, BDC, BNDC, BZ, BNZ});
  put(BYTE_MNEMONIC, {SUBWF, DECF, IORWF, ANDWF, XORWF, ADDWF, MOVF, COMF, INCF, DECFSZ,
                      RRF, RLF, SWAPF, INCFSZ, NEGF, ADDCF, SUBCF, ADDDCF, SUBDCF});
  put(BIT_MNEMONIC, {BCF, BSF, BTFSC, BTFSS});
  return table;
}();
static_assert(std::find(kMnemonicClass.begin(), kMnemonicClass.end(), 0) == kMnemonicClass.end(),
              "every mnemonic belongs to an operand class");

/* The codes of the other terminals come from the %token lines above (grammar_tokens.h);
   these two are byacc's own. */
static_assert(vorax::tok::END_OF_INPUT == 0 && vorax::tok::ERROR == YYERRCODE);

/* The scanner's tokens; a negative code counts as the end of input. A mnemonic becomes
   the terminal of its operand class, with its own code as the value; every other
   terminal has the value 0. */
static int yylex(YYSTYPE* value, vorax::Assembly& a) {
  *value = 0;
  int token = a.scanner.NextToken();
  if (token >= NOP && token <= LCALL) {
    *value = token;
    return kMnemonicClass[token - NOP];
  }
  return token < 0 ? 0 : token;
}

/* byacc's decisions, read from its tables as its loop reads them: the state that
   state shifts token to (-1: none), the rule it reduces by on token (0: none, the
   default reduction aside) and the state after a reduction to lhs over below. */
static int TableShift(int state, int token) {
  int at = yysindex[state];
  if (at != 0 && (at += token) >= 0 && at <= YYTABLESIZE && yycheck[at] == token) return yytable[at];
  return -1;
}

static int TableReduction(int state, int token) {
  int at = yyrindex[state];
  if (at != 0 && (at += token) >= 0 && at <= YYTABLESIZE && yycheck[at] == token) return yytable[at];
  return 0;
}

static int TableGoto(int below, int lhs) {
  int at = yygindex[lhs];
  return (at != 0 && (at += below) >= 0 && at <= YYTABLESIZE && yycheck[at] == below) ? yytable[at] : yydgoto[lhs];
}

/* ParseErrorHook: called for each new syntax error and at a stack overflow. The error
   rules give the messages, so nothing is written here; an overflow is noted, and
   ParseSource stops the run once yyparse has freed its stacks. */
static void yyerror(vorax::Assembly& a, const char* text) {
  if (std::strcmp(text, "syntax error") == 0) {
    ++a.parse.error_count;
  } else {
    a.parse.stack_overflow = true;
  }
}

/* The rule by which a state reduces on a lookahead it can neither shift nor reduce
   on: its only reduction rule, or 0 when it has none or several. Consulted only on
   that error path, so the scan of the state's row costs nothing in correct input. */
static int SoleReduction(int state) {
  if (yyrindex[state] == 0) return 0;
  int rule = 0;
  for (int token = 0; token <= YYMAXTOKEN; ++token) {
    int reduction = TableReduction(state, token);
    if (reduction == 0) continue;
    if (rule != 0 && reduction != rule) return 0;
    rule = reduction;
  }
  return rule;
}

/* The unit-rule loop, called at the top of byacc's parse loop (the build inserts the
   call; byacc_edits.cmake) with the state on top of the stack and the lookahead
   (negative when none has been read). While the state reduces by a rule of one symbol
   that has no action (expr: land_expr and the other levels an operand climbs), the
   reduction is made here: such a reduction keeps the stack's depth and the value on
   top, and only the state on top changes, to the goto of the state below it on the
   rule's left side. Which rule a state reduces by is decided as byacc's loop decides
   it: its default reduction, else, with a lookahead that the state does not shift,
   the reduction for that lookahead. Anything else (a shift, another rule, a state that
   needs a lookahead not yet read, an error) is left to byacc's loop. Returns the state
   on top, which the loop goes on from. */
static int FollowUnitRules(int state, int lookahead, YYINT* top, const YYINT* base,
                           const unsigned char* rule_action, UnitRuleCache& cache) {
  // The bottom state has nothing below it and reduces by no unit rule.
  if (top <= base) return state;
  // The reductions made depend on nothing but the state below, the state on top and
  // the lookahead, so the state they end in is kept in the cache under those three.
  const int below = top[-1];
  uint64_t* entry = nullptr;
  uint64_t key = 0;
  if (below < 1024 && state < 1024 && lookahead >= -1 && lookahead < 1023) {
    key = (static_cast<uint64_t>(below) << 20 | static_cast<uint64_t>(state) << 10 |
           static_cast<uint64_t>(lookahead + 1)) + 1;
    entry = &cache.entries[(key * 0x9E3779B97F4A7C15ull) >> (64 - UnitRuleCache::kBits)];
    if ((*entry >> 16) == key) {
      state = static_cast<int>(*entry & 0xFFFF);
      *top = static_cast<YYINT>(state);
      return state;
    }
  }
  for (;;) {
    int rule = yydefred[state];
    if (rule == 0) {
      if (lookahead < 0 || TableShift(state, lookahead) >= 0) break;
      rule = TableReduction(state, lookahead);
      if (rule == 0) break;
    }
    int lhs = yylhs[rule];
    if (yylen[rule] != 1 || rule_action[rule] != 0 || lhs == 0) break;
    state = TableGoto(below, lhs);
    *top = static_cast<YYINT>(state);
  }
  if (entry != nullptr && state >= 0 && state <= 0xFFFF) *entry = key << 16 | static_cast<uint64_t>(state);
  return state;
}

/* The number of the rule with this text, as byacc's debugging output writes it
   ("line_body : statement EOL"), or -1. */
static int RuleNumber(const char* text) {
  for (size_t rule = 0; rule < std::size(yyrulenames); ++rule) {
    if (std::strcmp(yyrulenames[rule], text) == 0) return static_cast<int>(rule);
  }
  return -1;
}

/* byacc's loop run on token codes alone, without actions and with no error: what the
   line shapes are checked with. It starts where a parse starts and keeps the states of
   the stack and the rules with an action that it reduced since the last Feed. */
class TableRun {
 public:
  TableRun() { ReduceWithoutLookahead(); }

  // One token: the reductions byacc makes with it as the lookahead, its shift, then
  // the reductions that need no lookahead. False where byacc would find an error.
  bool Feed(int token) {
    reduced.clear();
    for (int steps = 0;; ++steps) {
      if (steps > 100 || states.empty()) return false;
      int state = states.back();
      int rule = yydefred[state];
      if (rule == 0) {
        if (TableShift(state, token) >= 0) break;
        rule = TableReduction(state, token);
        if (rule == 0) return false;
      }
      if (!Reduce(rule)) return false;
    }
    states.push_back(TableShift(states.back(), token));
    return ReduceWithoutLookahead();
  }

  std::vector<int> states{0};
  std::vector<int> reduced;  // the rules with an action, in order

 private:
  bool ReduceWithoutLookahead() {
    for (int steps = 0; states.back() != YYFINAL && yydefred[states.back()] != 0; ++steps) {
      if (steps > 100 || !Reduce(yydefred[states.back()])) return false;
    }
    return true;
  }

  bool Reduce(int rule) {
    if (rule <= 0 || rule >= static_cast<int>(std::size(yylen)) || states.size() <= static_cast<size_t>(yylen[rule])) {
      return false;
    }
    if (yyruleaction[rule] != 0) reduced.push_back(rule);
    states.resize(states.size() - static_cast<size_t>(yylen[rule]));
    int lhs = yylhs[rule];
    states.push_back(states.back() == 0 && lhs == 0 ? YYFINAL : TableGoto(states.back(), lhs));
    return true;
  }
};

/* What FastLines expects of each shape: its terminal, its operands and the rules with
   an action reduced when its first token is shifted and at its line end (before the
   line's own rules). */
struct ShapeRules {
  LineShape shape;
  int token;
  int operands;
  const char* at_word;
  std::array<const char*, 2> at_end;
};
static constexpr std::array<ShapeRules, static_cast<size_t>(LineShape::kCount)> kShapeRules{{
    {LineShape::kImplicit, IMPLICIT_MNEMONIC, 0, "implicit_instruction : IMPLICIT_MNEMONIC", {}},
    {LineShape::kFileReg, FILE_REG_MNEMONIC, 1, nullptr,
     {"file_reg : expr", "file_reg_statement : FILE_REG_MNEMONIC file_reg"}},
    {LineShape::kLiteral, LITERAL_MNEMONIC, 1, nullptr, {"literal_statement : LITERAL_MNEMONIC expr"}},
    {LineShape::kAddress, ADDRESS_MNEMONIC, 1, nullptr,
     {"address : expr", "address_statement : ADDRESS_MNEMONIC address"}},
    {LineShape::kByte, BYTE_MNEMONIC, 2, nullptr,
     {"destination : expr", "byte_statement : BYTE_MNEMONIC file_reg COMMA destination"}},
    {LineShape::kBit, BIT_MNEMONIC, 2, nullptr,
     {"bit_number : expr", "bit_statement : BIT_MNEMONIC file_reg COMMA bit_number"}},
    {LineShape::kMacroCall, MACRO_NAME, 0, "macro_statement : MACRO_NAME", {}},
    {LineShape::kEqu, EQU, 1, nullptr, {"directive : EQU expr"}},
}};

/* Feeds token to run and checks that the rules reduced are exactly these texts (null
   entries are none) and that the stack then holds depth states above the line start
   (2 entries: the bottom state and YYFINAL). */
static bool FeedAndCheck(TableRun& run, int token, std::initializer_list<const char*> rules, size_t depth) {
  if (!run.Feed(token)) return false;
  std::vector<int> expected;
  for (const char* text : rules) {
    if (text != nullptr) expected.push_back(RuleNumber(text));
  }
  return run.reduced == expected && run.states.size() == 2 + depth;
}

static LineShapes MakeLineShapes() {
  LineShapes shapes;
  if (TableRun().states != std::vector<int>{0, YYFINAL}) return shapes;
  // The label: its IDENT and label_def, which is reduced before the next token is read.
  TableRun label;
  if (!FeedAndCheck(label, IDENT, {"label_def :"}, 2)) return shapes;
  shapes.label = label.states[2];
  shapes.label_def = label.states[3];
  for (size_t context = 0; context < 2; ++context) {
    const char* line_rule = context == 0 ? "line : line_body" : "line : IDENT label_def line_body";
    const size_t base = context == 0 ? 0 : 2;
    TableRun start = context == 0 ? TableRun() : label;
    TableRun empty = start;
    if (!FeedAndCheck(empty, EOL, {line_rule}, 0)) return shapes;
    for (const ShapeRules& rules : kShapeRules) {
      LineShapes::Points& points = shapes.points[context][static_cast<size_t>(rules.shape)];
      // The shape with NUMBER operands, and each operand as IDENT: the same states.
      for (int name_at = 0; name_at <= rules.operands; ++name_at) {
        TableRun run = start;
        auto operand = [&](int n, size_t depth, int* state) {
          bool name = name_at == n;
          if (!FeedAndCheck(run, name ? IDENT : NUMBER, {name ? "primary : IDENT" : "primary : NUMBER"}, base + depth)) {
            return false;
          }
          if (name_at != 0 && *state != run.states.back()) return false;
          *state = run.states.back();
          return true;
        };
        if (!FeedAndCheck(run, rules.token, {rules.at_word}, base + 1)) return shapes;
        points.word = run.states.back();
        if (rules.operands >= 1 && !operand(1, 2, &points.first)) return shapes;
        if (rules.operands == 2) {
          if (!FeedAndCheck(run, COMMA, {"file_reg : expr"}, base + 3)) return shapes;
          points.register_ = run.states[2 + base + 1];
          points.comma = run.states.back();
          if (!operand(2, 4, &points.second)) return shapes;
        }
        if (!FeedAndCheck(run, EOL, {rules.at_end[0], rules.at_end[1], "line_body : statement EOL", line_rule}, 0)) {
          return shapes;
        }
      }
    }
  }
  shapes.usable = true;
  return shapes;
}

bool vorax::LineShapesUsable() { return MakeLineShapes().usable; }

/* The fast path for the common line shapes, called where byacc's loop has reduced a
   line and read the next line's first token (the lookahead). It parses lines as long
   as they have one of the shapes, making the same calls in the same order as byacc's
   loop and the rules' actions would, between the same token reads; byacc's stack stays
   at the line start. At the first token that does not fit the shape, the states and
   values byacc's stack would hold at that point are pushed and byacc goes on from
   there with that token as its lookahead. Ends kAbort after the END line and kAccept
   at the end of input between lines, as byacc's loop would. */
static FastLinesEnd FastLines(vorax::Assembly& a, const LineShapes& shapes, auto& stack, int& lookahead,
                              int32_t& lookahead_value) {
  // At most 6 entries are pushed: a label's two and a two-operand statement's four.
  if (stack.s_last - stack.s_mark < 8) return FastLinesEnd::kHandOver;
  std::array<int, 6> states{};
  std::array<int32_t, 6> values{};
  size_t depth = 0;
  auto keep = [&](int state, int32_t value) {
    states[depth] = state;
    values[depth++] = value;
  };
  auto hand_over = [&](int token) {
    for (size_t i = 0; i < depth; ++i) {
      *++stack.s_mark = static_cast<YYINT>(states[i]);
      *++stack.l_mark = values[i];
    }
    lookahead = token;
    return FastLinesEnd::kHandOver;
  };
  auto next = [&] { return yylex(&lookahead_value, a); };
  auto primary = [&](int token, int32_t* value) {
    if (token == NUMBER) {
      *value = a.scanner.token_value;
      return true;
    }
    if (token == IDENT) {
      *value = SymbolValue(a);
      return true;
    }
    return false;
  };
  for (;;) {
    depth = 0;
    int token = lookahead;
    size_t context = 0;
    if (token == IDENT) {
      DefineLineLabel(a, a.scanner.token_view());
      keep(shapes.label, 0);
      keep(shapes.label_def, 0);
      token = next();
      context = 1;
    }
    if (token != EOL) {
      LineShape shape;
      switch (token) {
        case IMPLICIT_MNEMONIC: shape = LineShape::kImplicit; break;
        case FILE_REG_MNEMONIC: shape = LineShape::kFileReg; break;
        case LITERAL_MNEMONIC: shape = LineShape::kLiteral; break;
        case ADDRESS_MNEMONIC: shape = LineShape::kAddress; break;
        case BYTE_MNEMONIC: shape = LineShape::kByte; break;
        case BIT_MNEMONIC: shape = LineShape::kBit; break;
        case MACRO_NAME: shape = LineShape::kMacroCall; break;
        case EQU: shape = LineShape::kEqu; break;
        default: return hand_over(token);
      }
      const LineShapes::Points& at = shapes.points[context][static_cast<size_t>(shape)];
      const int32_t word = lookahead_value;
      int32_t first = 0;
      int32_t file_register = 0;
      int32_t second = 0;
      if (shape == LineShape::kImplicit) {
        ImplicitStatement(a, static_cast<int16_t>(word));
        keep(at.word, word);
      } else if (shape == LineShape::kMacroCall) {
        MacroCallStatement(a);
        keep(at.word, word);
      } else {
        keep(at.word, word);
        token = next();
        if (!primary(token, &first)) return hand_over(token);
        keep(at.first, first);
        if (shape == LineShape::kByte || shape == LineShape::kBit) {
          token = next();
          if (token != COMMA) return hand_over(token);
          --depth;  // the operand becomes the file register
          file_register = FileRegOperand(a, first);
          keep(at.register_, file_register);
          keep(at.comma, 0);
          token = next();
          if (!primary(token, &second)) return hand_over(token);
          keep(at.second, second);
        }
      }
      token = next();
      if (token != EOL) return hand_over(token);
      const auto mnemonic = static_cast<int16_t>(word);
      switch (shape) {
        case LineShape::kFileReg: FileRegStatement(a, mnemonic, FileRegOperand(a, first), true); break;
        case LineShape::kLiteral: LiteralStatement(a, mnemonic, first, true); break;
        case LineShape::kAddress: AddressStatement(a, mnemonic, AddressOperand(a, first), true); break;
        case LineShape::kByte:
          ByteStatement(a, mnemonic, OperandForm::kFull, file_register, DestinationOperand(a, second));
          break;
        case LineShape::kBit:
          BitStatement(a, mnemonic, OperandForm::kFull, file_register, BitNumberOperand(a, second));
          break;
        case LineShape::kEqu: AssignDirective(a, first, true); break;
        default: break;
      }
      a.parse.forward_reference = false;
    }
    if (EndOfLine(a)) return FastLinesEnd::kAbort;
    lookahead = next();
    if (lookahead == YYEOF) return FastLinesEnd::kAccept;
  }
}

int vorax::ParseSource(vorax::Assembly& a) {
  a.parse.error_count = 0;
  a.parse.stack_overflow = false;
  int result = yyparse(a);
  if (a.parse.stack_overflow) {
    // Deeper nesting than the parser's stack holds: the rest of the source cannot be
    // read, so the run stops rather than end the pass early in silence.
    a.err << "pcyacc internal stack overflow\n";
    throw RunStop{1};
  }
  return result == 0 ? 0 : 1;
}
