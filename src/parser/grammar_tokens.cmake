# Writes the header of the grammar's terminals (the vorax::tok codes that input/tokens.h
# includes) from the %token declarations of the grammar, so that the scanner and the
# rest of the code use the very codes that the parser was built with. Each %token line
# becomes one line of the enum, a comment right above it a // comment. The codes read
# are checked against byacc's own list (its defines file, -H) for the same grammar: a
# declaration this script misread, or a terminal declared another way, fails the build.
# The header is rewritten only when its text changes, so that a change of the rules
# alone does not recompile the code that includes it.
# Run as: cmake -DGRAMMAR=<parse.y> -DDEFINES=<byacc's defines file> -DOUTPUT=<header>
#         -P grammar_tokens.cmake

file(READ "${GRAMMAR}" grammar)
# The declarations between the end of the %{ ... %} code and the first %%.
string(FIND "${grammar}" "\n%}\n" code_end)
string(FIND "${grammar}" "\n%%\n" rules_start)
if(code_end EQUAL -1 OR rules_start EQUAL -1 OR rules_start LESS code_end)
  message(FATAL_ERROR "${GRAMMAR}: no declarations between \"%}\" and \"%%\"")
endif()
math(EXPR from "${code_end} + 4")
math(EXPR length "${rules_start} + 1 - ${from}")
string(SUBSTRING "${grammar}" ${from} ${length} declarations)

set(body "")
set(comment "")
set(in_comment FALSE)
set(codes "")
string(FIND "${declarations}" "\n" eol)
while(NOT eol EQUAL -1)
  string(SUBSTRING "${declarations}" 0 ${eol} line)
  math(EXPR next "${eol} + 1")
  string(SUBSTRING "${declarations}" ${next} -1 declarations)
  string(FIND "${declarations}" "\n" eol)

  if(in_comment OR line MATCHES "^/\\*")
    string(REGEX REPLACE "^/\\* ?" "" text "${line}")
    string(STRIP "${text}" text)
    set(in_comment TRUE)
    if(text MATCHES "\\*/$")
      string(REGEX REPLACE " ?\\*/$" "" text "${text}")
      set(in_comment FALSE)
    endif()
    string(APPEND comment "  // ${text}\n")
  elseif(line MATCHES "^%token[ \t]")
    string(REGEX REPLACE "^%token[ \t]+" "" rest "${line}")
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t]+[0-9]+" pairs "${rest}")
    string(REGEX REPLACE "[A-Za-z_][A-Za-z0-9_]*[ \t]+[0-9]+" "" left "${rest}")
    string(STRIP "${left}" left)
    if(NOT left STREQUAL "" OR pairs STREQUAL "")
      message(FATAL_ERROR "${GRAMMAR}: \"${line}\": every terminal needs its code (NAME NUMBER)")
    endif()
    set(entries "")
    foreach(pair IN LISTS pairs)
      string(REGEX REPLACE "[ \t]+" ";" pair "${pair}")
      list(GET pair 0 name)
      list(GET pair 1 code)
      if(DEFINED code_of_${name})
        message(FATAL_ERROR "${GRAMMAR}: terminal ${name} declared twice")
      endif()
      if(DEFINED name_of_${code})
        message(FATAL_ERROR "${GRAMMAR}: code ${code} given to ${name_of_${code}} and ${name}")
      endif()
      set(code_of_${name} ${code})
      set(name_of_${code} ${name})
      list(APPEND codes ${name})
      string(APPEND entries " ${name} = ${code},")
    endforeach()
    string(APPEND body "${comment} ${entries}\n")
    set(comment "")
  else()
    # Any other declaration ends a comment that does not belong to a %token line.
    set(comment "")
    if(line STREQUAL "")
      string(APPEND body "\n")
    endif()
  endif()
endwhile()
string(REGEX REPLACE "\n\n+" "\n\n" body "${body}")
string(REGEX REPLACE "^\n+|\n+$" "" body "${body}")

# byacc's own reading of the same declarations.
file(STRINGS "${DEFINES}" defines REGEX "^#define [A-Za-z_][A-Za-z0-9_]* [0-9]+$")
set(byacc_count 0)
foreach(define IN LISTS defines)
  string(REGEX REPLACE "^#define ([A-Za-z0-9_]+) ([0-9]+)$" "\\1;\\2" define "${define}")
  list(GET define 0 name)
  list(GET define 1 code)
  if(NOT DEFINED code_of_${name} OR NOT code_of_${name} EQUAL code)
    message(FATAL_ERROR "${GRAMMAR}: byacc has terminal ${name} = ${code}, "
                        "which this script did not read from the %token lines")
  endif()
  math(EXPR byacc_count "${byacc_count} + 1")
endforeach()
list(LENGTH codes count)
if(NOT count EQUAL byacc_count)
  message(FATAL_ERROR "${GRAMMAR}: ${count} terminals read from the %token lines, "
                      "byacc has ${byacc_count}")
endif()

set(header "// The grammar's terminals and their codes: generated from the %token declarations
// of src/parser/parse.y (by src/parser/grammar_tokens.cmake) when the parser is built.
// Change the codes there; input/tokens.h includes this header.
#pragma once

#include <cstdint>

namespace vorax::tok {

enum : int16_t {
${body}
};

}  // namespace vorax::tok
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
