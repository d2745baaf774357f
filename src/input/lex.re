// The lexical rules of the source language, as re2c input; the build turns this file
// into generated/lex.cpp. Only the matching lives here: every action is a call of a
// Scanner member (scanner.cpp), which also owns the buffer and its refill.
//
// re2c gives the matching that the language needs: the longest match wins, and of two
// rules that match the same longest text the one listed first. The rules below are in
// their priority order; do not reorder them. The input ends in a NUL sentinel at
// limit_: reading it there calls Fill, which appends the next line piece or, when the
// input has ended, lets the match finish on what is there ($ when nothing is pending).
//
// Bytes 128 to 255 are blanks outside strings (rule `blank`) and ordinary characters
// inside strings and character constants; they keep their code in every text.

#include <cstdint>

#include "input/scanner.h"
#include "input/tokens.h"

namespace vorax {

/*!re2c
  re2c:define:YYCTYPE = "unsigned char";
  re2c:define:YYCURSOR = cursor_;
  re2c:define:YYMARKER = marker_;
  re2c:define:YYLIMIT = limit_;
  re2c:define:YYFILL = "Fill";
  re2c:eof = 0;
  re2c:yyfill:enable = 1;

  blank     = [ \t\f\x80-\xff];
  digit     = [0-9];
  hex       = [0-9A-Fa-f];
  octal     = [0-7];
  namestart = [A-Za-z_#:?@];
  namechar  = [A-Za-z0-9_#:?@];
  quote     = ['"];
  onechar   = [^\n\x00];
*/

int16_t Scanner::Scan() {
  for (;;) {
    token_start_ = cursor_;
    if (start_state_ == StartState::kString) {
      /*!re2c
        [^\n"'\x00]+ { StringText(); continue; }
        ["]          { return CloseString(); }
        [']          { return CloseString(); }
        "\n"         { return UnmatchedQuote(); }
        $            { return tok::END_OF_INPUT; }
        *            { Stop("fatal pclex scanner internal error"); }
      */
    }
    /*!re2c
      ";"   { int16_t t = Comment(); if (t != 0) return t; continue; }
      "\n"  { int16_t t = NewLine(); if (t != 0) return t; continue; }
      blank { Blank(); continue; }
      "."   { return Token(tok::PERIOD); }
      "=="  { return Token(tok::EQ); }
      "="   { return Token(tok::EQ); }
      ","   { return Token(tok::COMMA); }
      "("   { return Token(tok::LPAREN); }
      ")"   { return Token(tok::RPAREN); }
      "+"   { return Token(tok::PLUS); }
      "-"   { return Token(tok::MINUS); }
      "*"   { return Token(tok::STAR); }
      "/"   { return Token(tok::SLASH); }
      "!="  { return Token(tok::NE); }
      "!"   { return Token(tok::BANG); }
      "$"   { return LocationCounter(); }
      "~"   { return Token(tok::TILDE); }
      "%"   { return Token(tok::PERCENT); }
      "<<"  { return Token(tok::SHL); }
      "<="  { return Token(tok::LE); }
      "<"   { return Token(tok::LT); }
      ">>"  { return Token(tok::SHR); }
      ">="  { return Token(tok::GE); }
      ">"   { return Token(tok::GT); }
      "&&"  { return Token(tok::ANDAND); }
      "&"   { return Token(tok::AMP); }
      "||"  { return Token(tok::OROR); }
      "|"   { return Token(tok::BAR); }
      "^"   { return Token(tok::CARET); }
      ['] onechar [']                      { return CharacterConstant(); }
      ["]                                  { OpenString(); continue; }
      [']                                  { OpenString(); continue; }
      ["] onechar quote | ['] onechar ["]  { return CharacterConstant(); }
      // A name: namestart namechar*. The matcher takes its first character and Name the
      // rest with a table. That is the same match: every other rule that begins with a
      // letter has a quote as its second character, which no name continues with.
      namestart                            { return Name(); }
      digit hex*                           { return PlainDigits(); }
      [Dd] quote digit+ quote              { return PlainDecimalNumber(2, 1); }
      "." digit+                           { return PlainDecimalNumber(1, 0); }
      digit hex* [Hh]                      { return HexNumber(0, 0); }
      [Hh] quote hex+ quote                { return HexNumber(2, 1); }
      "0" [Xx] hex+                        { return HexNumber(2, 0); }
      octal+ [OoQq]                        { return OctalNumber(0, 0); }
      [OoQq] quote octal+ quote            { return OctalNumber(2, 1); }
      "\\" octal+                          { return OctalNumber(1, 0); }
      [Bb] quote [01]+ quote               { return BinaryNumber(2, 1); }
      [Aa] ['] onechar [']                 { return CharacterConstant(); }
      digit namechar*                      { return IllegalConstant(); }
      $                                    { return tok::END_OF_INPUT; }
      *                                    { UnknownCharacter(); continue; }
    */
  }
}

}  // namespace vorax
