# Adds default reductions to the parser that byacc generated: in a state whose
# reductions all use one rule, a lookahead that the state can neither shift nor reduce
# on takes that rule (SoleReduction in parse.y) instead of starting error recovery there.
# The edit is one line, inserted before the test by which byacc's parse loop enters
# error recovery; that line must be found exactly once, or the build fails. byacc's
# output is read from RAW and the edited parser written to PARSER only when the edit
# succeeded, so a failed edit leaves no parser that a later build could take for done.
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
# byacc's #line directives name the file it wrote.
get_filename_component(raw_name "${RAW}" NAME)
get_filename_component(parser_name "${PARSER}" NAME)
string(REPLACE "/${raw_name}\"" "/${parser_name}\"" text "${text}")
file(WRITE "${PARSER}" "${text}")
