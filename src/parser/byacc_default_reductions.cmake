# Two edits of the parser that byacc generated.
#
# Default reductions: in a state whose reductions all use one rule, a lookahead that the
# state can neither shift nor reduce on takes that rule (SoleReduction in parse.y)
# instead of starting error recovery there. The edit is one line, inserted before the
# test by which byacc's parse loop enters error recovery.
#
# The release of the parser's stack when an exception leaves yyparse (below).
#
# Each edit's anchor must be found exactly once, or the build fails. byacc's output is
# read from RAW and the edited parser written to PARSER only when both edits succeeded,
# so a failed edit leaves no parser that a later build could take for done.
# Run as: cmake -DRAW=<byacc's output> -DPARSER=<parser source> -P byacc_default_reductions.cmake

file(READ "${RAW}" text)
set(anchor "    if (yyerrflag != 0) goto yyinrecovery;\n")
string(FIND "${text}" "${anchor}" first)
string(FIND "${text}" "${anchor}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "${RAW}: byacc's error path not found exactly once; the default reductions cannot be added")
endif()
string(REPLACE "${anchor}"
  "    if ((yyn = SoleReduction(yystate)) != 0) goto yyreduce;\n${anchor}" text "${text}")

# The parser's stack is allocated with malloc and freed at byacc's return paths only: a
# RunStop (or any exception) thrown by the scanner or an action leaves yyparse without
# them, and the stack would leak from a run made in-process. A guard declared with the
# stack frees it however yyparse is left (yyfreestack zeroes what it frees, so the
# second call after byacc's own is harmless).
set(stack "    YYSTACKDATA yystack;\n")
string(FIND "${text}" "${stack}" first)
string(FIND "${text}" "${stack}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "${RAW}: the parser stack's declaration not found exactly once; its release cannot be added")
endif()
string(REPLACE "${stack}" "${stack}    struct StackRelease { YYSTACKDATA& data; ~StackRelease() { yyfreestack(&data); } } yystack_release{yystack};\n" text "${text}")

# byacc's #line directives name the file it wrote.
get_filename_component(raw_name "${RAW}" NAME)
get_filename_component(parser_name "${PARSER}" NAME)
string(REPLACE "/${raw_name}\"" "/${parser_name}\"" text "${text}")
file(WRITE "${PARSER}" "${text}")
