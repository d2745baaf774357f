/*
 * The statement grammar and its actions: the input of byacc.
 *
 * Every source line is one `line`: an optional label, at most one statement and the
 * end of the line. The actions do the assembler's work as the rules are reduced; they
 * are kept to a call or two of the helper units (parsutil, expr, the directives and
 * the instruction statements), so this file reads as the grammar.
 *
 * How tokens and actions meet. The scanner gives every terminal the value 0 and leaves
 * the data of the latest token beside the stream: token_value for a NUMBER, token_text
 * for an IDENT or STRING. An action reads them at the reduction that consumes the
 * token, which works because each state entered by NUMBER, IDENT or STRING has a
 * single reduction and no shift: the engine takes such a reduction without fetching a
 * lookahead. The only place that looks one token further is a LIST option value that
 * is a name, where a "." chooses a file name; a "." leaves token_text alone. The states
 * after MACRO_NAME, after ELSE and after the error token of IF reduce at once as well,
 * so the macro-call reader and the conditional skipper start with the very next token;
 * actions that read tokens with the scanner themselves drop the parser's lookahead
 * (yyclearin).
 *
 * The engine is byacc's, with these settings and one addition:
 *  - the stack holds at most 200 entries; when a push would need more, the parse stops
 *    (ParseSource returns 1, nothing is reported);
 *  - ParseErrorHook (yyerror) writes nothing: syntax errors show only through the
 *    error rules below, whose actions report numbered messages. It counts them.
 *  - A state whose reductions all use one rule reduces by that rule on any lookahead
 *    that it cannot shift, also a lookahead that cannot follow (byacc alone would
 *    report the error in that state). The error is then found in a later state, after
 *    the complete operand or statement has been reduced: RETLW 1 2 emits RETLW 1 and
 *    reports the 2 as an extra token (byacc alone would take RETLW's error form), and
 *    ADDWF 0x10 foo reduces the file register and takes the form "ADDWF file_reg
 *    error". The build inserts this test before byacc's error handling (SoleReduction,
 *    below; src/parser/byacc_default_reductions.cmake).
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/assembly.h"
#include "isa/statements.h"
#include "isa/syntax.h"
#include "parser/directives.h"
#include "parser/expr.h"
#include "parser/parsutil.h"

using namespace vorax;

#define YYSTYPE int32_t
#define YYMAXDEPTH 200
#define YYINITSTACKSIZE 200
%}

%pure-parser
%parse-param { vorax::Assembly& a }
%lex-param { vorax::Assembly& a }

%expect 8
%expect-rr 0

/* Instruction mnemonics and pseudo-instructions. */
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

/* Directives and the macro statements; 324 is declared but never produced. */
%token DATA 322 ELSE 323 UNUSED_324 324 END 325 ENDIF 326 ENDM 327
%token EQU 328 EXITM 329 IF 330 INCLUDE 331 LIST 332 LOCAL 333
%token MACRO 334 MACRO_NAME 335 ORG 336 PAGE 337 RES 338 SET 339
%token SPAC 340 SUBTITL 341 TITLE 342 ZERO 343

/* Option words of LIST. */
%token TZK10 344 TZK11 345 TZK20 346 TZK30 347 TZK31 348
%token TZK40 350 TZK41 351 TZK42 352
%token VEXA 353 ICE 354 INHX8S 355 INHX8M 356 INHX16 357 VEXB 358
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
    : /* empty */                     { DefineLineLabel(a, a.scanner.token_text); }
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
    : IDENT                           { a.parse.statement_args.AddText(false, a.scanner.token_text); }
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
    | STRING                          { a.parse.statement_args.AddText(false, a.scanner.token_text); }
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

/* Instructions (the statement forms with the error token are their error forms). */

statement
    : directive
    | macro_statement
    | implicit_instruction
    | movwf_statement
    | clrf_statement
    | tris_statement
    | tstf_statement
    | movfw_statement
    | retlw_statement
    | movlw_statement
    | iorlw_statement
    | andlw_statement
    | xorlw_statement
    | addlw_statement
    | sublw_statement
    | setlat_statement
    | call_statement
    | goto_statement
    | lcall_statement
    | b_statement
    | bc_statement
    | bnc_statement
    | bdc_statement
    | bndc_statement
    | bz_statement
    | bnz_statement
    | subwf_statement
    | decf_statement
    | iorwf_statement
    | andwf_statement
    | xorwf_statement
    | addwf_statement
    | movf_statement
    | comf_statement
    | incf_statement
    | decfsz_statement
    | rrf_statement
    | rlf_statement
    | swapf_statement
    | incfsz_statement
    | negf_statement
    | addcf_statement
    | subcf_statement
    | adddcf_statement
    | subdcf_statement
    | bcf_statement
    | bsf_statement
    | btfsc_statement
    | btfss_statement
    ;

implicit_instruction
    : NOP     { ImplicitStatement(a, NOP); }
    | CLRW    { ImplicitStatement(a, CLRW); }
    | OPTION  { ImplicitStatement(a, OPTION); }
    | SLEEP   { ImplicitStatement(a, SLEEP); }
    | CLRWDT  { ImplicitStatement(a, CLRWDT); }
    | RETURN  { ImplicitStatement(a, RETURN); }
    | RETFIE  { ImplicitStatement(a, RETFIE); }
    | CLRC    { ImplicitStatement(a, CLRC); }
    | SETC    { ImplicitStatement(a, SETC); }
    | CLRDC   { ImplicitStatement(a, CLRDC); }
    | SETDC   { ImplicitStatement(a, SETDC); }
    | CLRZ    { ImplicitStatement(a, CLRZ); }
    | SETZ    { ImplicitStatement(a, SETZ); }
    | SKPC    { ImplicitStatement(a, SKPC); }
    | SKPNC   { ImplicitStatement(a, SKPNC); }
    | SKPDC   { ImplicitStatement(a, SKPDC); }
    | SKPNDC  { ImplicitStatement(a, SKPNDC); }
    | SKPZ    { ImplicitStatement(a, SKPZ); }
    | SKPNZ   { ImplicitStatement(a, SKPNZ); }
    ;

movwf_statement
    : MOVWF file_reg  { FileRegStatement(a, MOVWF, $2, true); }
    | MOVWF error     { FileRegStatement(a, MOVWF, 0, false); }
    ;

clrf_statement
    : CLRF file_reg  { FileRegStatement(a, CLRF, $2, true); }
    | CLRF error     { FileRegStatement(a, CLRF, 0, false); }
    ;

tris_statement
    : TRIS file_reg  { FileRegStatement(a, TRIS, $2, true); }
    | TRIS error     { FileRegStatement(a, TRIS, 0, false); }
    ;

tstf_statement
    : TSTF file_reg  { FileRegStatement(a, TSTF, $2, true); }
    | TSTF error     { FileRegStatement(a, TSTF, 0, false); }
    ;

movfw_statement
    : MOVFW file_reg  { FileRegStatement(a, MOVFW, $2, true); }
    | MOVFW error     { FileRegStatement(a, MOVFW, 0, false); }
    ;

retlw_statement
    : RETLW expr   { LiteralStatement(a, RETLW, $2, true); }
    | RETLW error  { LiteralStatement(a, RETLW, 0, false); }
    ;

movlw_statement
    : MOVLW expr   { LiteralStatement(a, MOVLW, $2, true); }
    | MOVLW error  { LiteralStatement(a, MOVLW, 0, false); }
    ;

iorlw_statement
    : IORLW expr   { LiteralStatement(a, IORLW, $2, true); }
    | IORLW error  { LiteralStatement(a, IORLW, 0, false); }
    ;

andlw_statement
    : ANDLW expr   { LiteralStatement(a, ANDLW, $2, true); }
    | ANDLW error  { LiteralStatement(a, ANDLW, 0, false); }
    ;

xorlw_statement
    : XORLW expr   { LiteralStatement(a, XORLW, $2, true); }
    | XORLW error  { LiteralStatement(a, XORLW, 0, false); }
    ;

addlw_statement
    : ADDLW expr   { LiteralStatement(a, ADDLW, $2, true); }
    | ADDLW error  { LiteralStatement(a, ADDLW, 0, false); }
    ;

sublw_statement
    : SUBLW expr   { LiteralStatement(a, SUBLW, $2, true); }
    | SUBLW error  { LiteralStatement(a, SUBLW, 0, false); }
    ;

setlat_statement
    : SETLAT expr   { LiteralStatement(a, SETLAT, $2, true); }
    | SETLAT error  { LiteralStatement(a, SETLAT, 0, false); }
    ;

call_statement
    : CALL address  { AddressStatement(a, CALL, $2, true); }
    | CALL error    { AddressStatement(a, CALL, 0, false); }
    ;

goto_statement
    : GOTO address  { AddressStatement(a, GOTO, $2, true); }
    | GOTO error    { AddressStatement(a, GOTO, 0, false); }
    ;

lcall_statement
    : LCALL address  { AddressStatement(a, LCALL, $2, true); }
    | LCALL error    { AddressStatement(a, LCALL, 0, false); }
    ;

b_statement
    : B address  { AddressStatement(a, B, $2, true); }
    | B error    { AddressStatement(a, B, 0, false); }
    ;

bc_statement
    : BC address  { AddressStatement(a, BC, $2, true); }
    | BC error    { AddressStatement(a, BC, 0, false); }
    ;

bnc_statement
    : BNC address  { AddressStatement(a, BNC, $2, true); }
    | BNC error    { AddressStatement(a, BNC, 0, false); }
    ;

bdc_statement
    : BDC address  { AddressStatement(a, BDC, $2, true); }
    | BDC error    { AddressStatement(a, BDC, 0, false); }
    ;

bndc_statement
    : BNDC address  { AddressStatement(a, BNDC, $2, true); }
    | BNDC error    { AddressStatement(a, BNDC, 0, false); }
    ;

bz_statement
    : BZ address  { AddressStatement(a, BZ, $2, true); }
    | BZ error    { AddressStatement(a, BZ, 0, false); }
    ;

bnz_statement
    : BNZ address  { AddressStatement(a, BNZ, $2, true); }
    | BNZ error    { AddressStatement(a, BNZ, 0, false); }
    ;

subwf_statement
    : SUBWF file_reg COMMA destination  { ByteStatement(a, SUBWF, OperandForm::kFull, $2, $4); }
    | SUBWF error COMMA destination     { ByteStatement(a, SUBWF, OperandForm::kMissingFirst, 0, $4); }
    | SUBWF file_reg error              { yyerrok; ByteStatement(a, SUBWF, OperandForm::kMissingComma, $2, 0); }
    | SUBWF file_reg COMMA error        { ByteStatement(a, SUBWF, OperandForm::kMissingSecond, $2, 0); }
    | SUBWF error                       { ByteStatement(a, SUBWF, OperandForm::kError, 0, 0); }
    ;

decf_statement
    : DECF file_reg COMMA destination  { ByteStatement(a, DECF, OperandForm::kFull, $2, $4); }
    | DECF error COMMA destination     { ByteStatement(a, DECF, OperandForm::kMissingFirst, 0, $4); }
    | DECF file_reg error              { yyerrok; ByteStatement(a, DECF, OperandForm::kMissingComma, $2, 0); }
    | DECF file_reg COMMA error        { ByteStatement(a, DECF, OperandForm::kMissingSecond, $2, 0); }
    | DECF error                       { ByteStatement(a, DECF, OperandForm::kError, 0, 0); }
    ;

iorwf_statement
    : IORWF file_reg COMMA destination  { ByteStatement(a, IORWF, OperandForm::kFull, $2, $4); }
    | IORWF error COMMA destination     { ByteStatement(a, IORWF, OperandForm::kMissingFirst, 0, $4); }
    | IORWF file_reg error              { yyerrok; ByteStatement(a, IORWF, OperandForm::kMissingComma, $2, 0); }
    | IORWF file_reg COMMA error        { ByteStatement(a, IORWF, OperandForm::kMissingSecond, $2, 0); }
    | IORWF error                       { ByteStatement(a, IORWF, OperandForm::kError, 0, 0); }
    ;

andwf_statement
    : ANDWF file_reg COMMA destination  { ByteStatement(a, ANDWF, OperandForm::kFull, $2, $4); }
    | ANDWF error COMMA destination     { ByteStatement(a, ANDWF, OperandForm::kMissingFirst, 0, $4); }
    | ANDWF file_reg error              { yyerrok; ByteStatement(a, ANDWF, OperandForm::kMissingComma, $2, 0); }
    | ANDWF file_reg COMMA error        { ByteStatement(a, ANDWF, OperandForm::kMissingSecond, $2, 0); }
    | ANDWF error                       { ByteStatement(a, ANDWF, OperandForm::kError, 0, 0); }
    ;

xorwf_statement
    : XORWF file_reg COMMA destination  { ByteStatement(a, XORWF, OperandForm::kFull, $2, $4); }
    | XORWF error COMMA destination     { ByteStatement(a, XORWF, OperandForm::kMissingFirst, 0, $4); }
    | XORWF file_reg error              { yyerrok; ByteStatement(a, XORWF, OperandForm::kMissingComma, $2, 0); }
    | XORWF file_reg COMMA error        { ByteStatement(a, XORWF, OperandForm::kMissingSecond, $2, 0); }
    | XORWF error                       { ByteStatement(a, XORWF, OperandForm::kError, 0, 0); }
    ;

addwf_statement
    : ADDWF file_reg COMMA destination  { ByteStatement(a, ADDWF, OperandForm::kFull, $2, $4); }
    | ADDWF error COMMA destination     { ByteStatement(a, ADDWF, OperandForm::kMissingFirst, 0, $4); }
    | ADDWF file_reg error              { yyerrok; ByteStatement(a, ADDWF, OperandForm::kMissingComma, $2, 0); }
    | ADDWF file_reg COMMA error        { ByteStatement(a, ADDWF, OperandForm::kMissingSecond, $2, 0); }
    | ADDWF error                       { ByteStatement(a, ADDWF, OperandForm::kError, 0, 0); }
    ;

movf_statement
    : MOVF file_reg COMMA destination  { ByteStatement(a, MOVF, OperandForm::kFull, $2, $4); }
    | MOVF error COMMA destination     { ByteStatement(a, MOVF, OperandForm::kMissingFirst, 0, $4); }
    | MOVF file_reg error              { yyerrok; ByteStatement(a, MOVF, OperandForm::kMissingComma, $2, 0); }
    | MOVF file_reg COMMA error        { ByteStatement(a, MOVF, OperandForm::kMissingSecond, $2, 0); }
    | MOVF error                       { ByteStatement(a, MOVF, OperandForm::kError, 0, 0); }
    ;

comf_statement
    : COMF file_reg COMMA destination  { ByteStatement(a, COMF, OperandForm::kFull, $2, $4); }
    | COMF error COMMA destination     { ByteStatement(a, COMF, OperandForm::kMissingFirst, 0, $4); }
    | COMF file_reg error              { yyerrok; ByteStatement(a, COMF, OperandForm::kMissingComma, $2, 0); }
    | COMF file_reg COMMA error        { ByteStatement(a, COMF, OperandForm::kMissingSecond, $2, 0); }
    | COMF error                       { ByteStatement(a, COMF, OperandForm::kError, 0, 0); }
    ;

incf_statement
    : INCF file_reg COMMA destination  { ByteStatement(a, INCF, OperandForm::kFull, $2, $4); }
    | INCF error COMMA destination     { ByteStatement(a, INCF, OperandForm::kMissingFirst, 0, $4); }
    | INCF file_reg error              { yyerrok; ByteStatement(a, INCF, OperandForm::kMissingComma, $2, 0); }
    | INCF file_reg COMMA error        { ByteStatement(a, INCF, OperandForm::kMissingSecond, $2, 0); }
    | INCF error                       { ByteStatement(a, INCF, OperandForm::kError, 0, 0); }
    ;

decfsz_statement
    : DECFSZ file_reg COMMA destination  { ByteStatement(a, DECFSZ, OperandForm::kFull, $2, $4); }
    | DECFSZ error COMMA destination     { ByteStatement(a, DECFSZ, OperandForm::kMissingFirst, 0, $4); }
    | DECFSZ file_reg error              { yyerrok; ByteStatement(a, DECFSZ, OperandForm::kMissingComma, $2, 0); }
    | DECFSZ file_reg COMMA error        { ByteStatement(a, DECFSZ, OperandForm::kMissingSecond, $2, 0); }
    | DECFSZ error                       { ByteStatement(a, DECFSZ, OperandForm::kError, 0, 0); }
    ;

rrf_statement
    : RRF file_reg COMMA destination  { ByteStatement(a, RRF, OperandForm::kFull, $2, $4); }
    | RRF error COMMA destination     { ByteStatement(a, RRF, OperandForm::kMissingFirst, 0, $4); }
    | RRF file_reg error              { yyerrok; ByteStatement(a, RRF, OperandForm::kMissingComma, $2, 0); }
    | RRF file_reg COMMA error        { ByteStatement(a, RRF, OperandForm::kMissingSecond, $2, 0); }
    | RRF error                       { ByteStatement(a, RRF, OperandForm::kError, 0, 0); }
    ;

rlf_statement
    : RLF file_reg COMMA destination  { ByteStatement(a, RLF, OperandForm::kFull, $2, $4); }
    | RLF error COMMA destination     { ByteStatement(a, RLF, OperandForm::kMissingFirst, 0, $4); }
    | RLF file_reg error              { yyerrok; ByteStatement(a, RLF, OperandForm::kMissingComma, $2, 0); }
    | RLF file_reg COMMA error        { ByteStatement(a, RLF, OperandForm::kMissingSecond, $2, 0); }
    | RLF error                       { ByteStatement(a, RLF, OperandForm::kError, 0, 0); }
    ;

swapf_statement
    : SWAPF file_reg COMMA destination  { ByteStatement(a, SWAPF, OperandForm::kFull, $2, $4); }
    | SWAPF error COMMA destination     { ByteStatement(a, SWAPF, OperandForm::kMissingFirst, 0, $4); }
    | SWAPF file_reg error              { yyerrok; ByteStatement(a, SWAPF, OperandForm::kMissingComma, $2, 0); }
    | SWAPF file_reg COMMA error        { ByteStatement(a, SWAPF, OperandForm::kMissingSecond, $2, 0); }
    | SWAPF error                       { ByteStatement(a, SWAPF, OperandForm::kError, 0, 0); }
    ;

incfsz_statement
    : INCFSZ file_reg COMMA destination  { ByteStatement(a, INCFSZ, OperandForm::kFull, $2, $4); }
    | INCFSZ error COMMA destination     { ByteStatement(a, INCFSZ, OperandForm::kMissingFirst, 0, $4); }
    | INCFSZ file_reg error              { yyerrok; ByteStatement(a, INCFSZ, OperandForm::kMissingComma, $2, 0); }
    | INCFSZ file_reg COMMA error        { ByteStatement(a, INCFSZ, OperandForm::kMissingSecond, $2, 0); }
    | INCFSZ error                       { ByteStatement(a, INCFSZ, OperandForm::kError, 0, 0); }
    ;

negf_statement
    : NEGF file_reg COMMA destination  { ByteStatement(a, NEGF, OperandForm::kFull, $2, $4); }
    | NEGF error COMMA destination     { ByteStatement(a, NEGF, OperandForm::kMissingFirst, 0, $4); }
    | NEGF file_reg error              { yyerrok; ByteStatement(a, NEGF, OperandForm::kMissingComma, $2, 0); }
    | NEGF file_reg COMMA error        { ByteStatement(a, NEGF, OperandForm::kMissingSecond, $2, 0); }
    | NEGF error                       { ByteStatement(a, NEGF, OperandForm::kError, 0, 0); }
    ;

addcf_statement
    : ADDCF file_reg COMMA destination  { ByteStatement(a, ADDCF, OperandForm::kFull, $2, $4); }
    | ADDCF error COMMA destination     { ByteStatement(a, ADDCF, OperandForm::kMissingFirst, 0, $4); }
    | ADDCF file_reg error              { yyerrok; ByteStatement(a, ADDCF, OperandForm::kMissingComma, $2, 0); }
    | ADDCF file_reg COMMA error        { ByteStatement(a, ADDCF, OperandForm::kMissingSecond, $2, 0); }
    | ADDCF error                       { ByteStatement(a, ADDCF, OperandForm::kError, 0, 0); }
    ;

subcf_statement
    : SUBCF file_reg COMMA destination  { ByteStatement(a, SUBCF, OperandForm::kFull, $2, $4); }
    | SUBCF error COMMA destination     { ByteStatement(a, SUBCF, OperandForm::kMissingFirst, 0, $4); }
    | SUBCF file_reg error              { yyerrok; ByteStatement(a, SUBCF, OperandForm::kMissingComma, $2, 0); }
    | SUBCF file_reg COMMA error        { ByteStatement(a, SUBCF, OperandForm::kMissingSecond, $2, 0); }
    | SUBCF error                       { ByteStatement(a, SUBCF, OperandForm::kError, 0, 0); }
    ;

adddcf_statement
    : ADDDCF file_reg COMMA destination  { ByteStatement(a, ADDDCF, OperandForm::kFull, $2, $4); }
    | ADDDCF error COMMA destination     { ByteStatement(a, ADDDCF, OperandForm::kMissingFirst, 0, $4); }
    | ADDDCF file_reg error              { yyerrok; ByteStatement(a, ADDDCF, OperandForm::kMissingComma, $2, 0); }
    | ADDDCF file_reg COMMA error        { ByteStatement(a, ADDDCF, OperandForm::kMissingSecond, $2, 0); }
    | ADDDCF error                       { ByteStatement(a, ADDDCF, OperandForm::kError, 0, 0); }
    ;

subdcf_statement
    : SUBDCF file_reg COMMA destination  { ByteStatement(a, SUBDCF, OperandForm::kFull, $2, $4); }
    | SUBDCF error COMMA destination     { ByteStatement(a, SUBDCF, OperandForm::kMissingFirst, 0, $4); }
    | SUBDCF file_reg error              { yyerrok; ByteStatement(a, SUBDCF, OperandForm::kMissingComma, $2, 0); }
    | SUBDCF file_reg COMMA error        { ByteStatement(a, SUBDCF, OperandForm::kMissingSecond, $2, 0); }
    | SUBDCF error                       { ByteStatement(a, SUBDCF, OperandForm::kError, 0, 0); }
    ;

bcf_statement
    : BCF file_reg COMMA bit_number  { BitStatement(a, BCF, OperandForm::kFull, $2, $4); }
    | BCF error COMMA bit_number     { BitStatement(a, BCF, OperandForm::kMissingFirst, 0, $4); }
    | BCF file_reg error             { yyerrok; BitStatement(a, BCF, OperandForm::kMissingComma, $2, 0); }
    | BCF file_reg COMMA error       { BitStatement(a, BCF, OperandForm::kMissingSecond, $2, 0); }
    | BCF error                      { BitStatement(a, BCF, OperandForm::kError, 0, 0); }
    ;

bsf_statement
    : BSF file_reg COMMA bit_number  { BitStatement(a, BSF, OperandForm::kFull, $2, $4); }
    | BSF error COMMA bit_number     { BitStatement(a, BSF, OperandForm::kMissingFirst, 0, $4); }
    | BSF file_reg error             { yyerrok; BitStatement(a, BSF, OperandForm::kMissingComma, $2, 0); }
    | BSF file_reg COMMA error       { BitStatement(a, BSF, OperandForm::kMissingSecond, $2, 0); }
    | BSF error                      { BitStatement(a, BSF, OperandForm::kError, 0, 0); }
    ;

btfsc_statement
    : BTFSC file_reg COMMA bit_number  { BitStatement(a, BTFSC, OperandForm::kFull, $2, $4); }
    | BTFSC error COMMA bit_number     { BitStatement(a, BTFSC, OperandForm::kMissingFirst, 0, $4); }
    | BTFSC file_reg error             { yyerrok; BitStatement(a, BTFSC, OperandForm::kMissingComma, $2, 0); }
    | BTFSC file_reg COMMA error       { BitStatement(a, BTFSC, OperandForm::kMissingSecond, $2, 0); }
    | BTFSC error                      { BitStatement(a, BTFSC, OperandForm::kError, 0, 0); }
    ;

btfss_statement
    : BTFSS file_reg COMMA bit_number  { BitStatement(a, BTFSS, OperandForm::kFull, $2, $4); }
    | BTFSS error COMMA bit_number     { BitStatement(a, BTFSS, OperandForm::kMissingFirst, 0, $4); }
    | BTFSS file_reg error             { yyerrok; BitStatement(a, BTFSS, OperandForm::kMissingComma, $2, 0); }
    | BTFSS file_reg COMMA error       { BitStatement(a, BTFSS, OperandForm::kMissingSecond, $2, 0); }
    | BTFSS error                      { BitStatement(a, BTFSS, OperandForm::kError, 0, 0); }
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

/* The scanner's tokens; a negative code counts as the end of input. */
static int yylex(YYSTYPE* value, vorax::Assembly& a) {
  *value = 0;
  int token = a.scanner.NextToken();
  return token < 0 ? 0 : token;
}

/* ParseErrorHook: called for each new syntax error and at a stack overflow. The error
   rules give the messages, so nothing is written here. */
static void yyerror(vorax::Assembly& a, const char* text) {
  if (std::strcmp(text, "syntax error") == 0) ++a.parse.error_count;
}

/* The rule by which a state reduces on a lookahead it can neither shift nor reduce
   on: its only reduction rule, or 0 when it has none or several. Consulted only on
   that error path, so the scan of the state's row costs nothing in correct input. */
static int SoleReduction(int state) {
  int base = yyrindex[state];
  if (base == 0) return 0;
  int rule = 0;
  for (int token = 0; token <= YYMAXTOKEN; ++token) {
    int at = base + token;
    if (at < 0 || at > YYTABLESIZE || yycheck[at] != token) continue;
    if (rule != 0 && yytable[at] != rule) return 0;
    rule = yytable[at];
  }
  return rule;
}

int vorax::ParseSource(vorax::Assembly& a) {
  a.parse.error_count = 0;
  return yyparse(a) == 0 ? 0 : 1;
}
