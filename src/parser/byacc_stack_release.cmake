# Makes byacc's parser release its stack when an exception leaves yyparse. A stop of
# the run (RunStop, src/support/runstop.h) thrown by the scanner or the macro processor
# while the parser is running unwinds through yyparse, whose stack byacc allocated on
# the heap and frees only on its own ways out; that memory would be lost. A guard
# object is declared right after the stack in yyparse; its destructor calls byacc's
# yyfreestack, which frees the stack and zeroes it, so after byacc's own call at the
# end of a parse the guard frees nothing more. The declaration must be found exactly
# once, or the build fails. The edit is made in byacc's output (RAW) in place, before
# the default reductions write the parser, so a failed edit leaves no parser behind.
# Run as: cmake -DRAW=<byacc's output> -P byacc_stack_release.cmake

file(READ "${RAW}" text)
set(anchor "    YYSTACKDATA yystack;\n")
string(FIND "${text}" "${anchor}" first)
string(FIND "${text}" "${anchor}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "${RAW}: the parser stack's declaration in yyparse not found exactly once; its release cannot be added")
endif()
string(REPLACE "${anchor}"
  "${anchor}    struct YyStackRelease {\n        YYSTACKDATA *data;\n        ~YyStackRelease() { yyfreestack(data); }\n    } yystack_release = {&yystack};\n"
  text "${text}")
file(WRITE "${RAW}" "${text}")
