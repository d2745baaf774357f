# Adds default reductions to the parser that byacc generated: in a state whose
# reductions all use one rule, a lookahead that the state can neither shift nor reduce
# on takes that rule (SoleReduction in parse.y) instead of starting error recovery there.
# Run as: cmake -DPARSER=<generated parser source> -P byacc_default_reductions.cmake

file(READ "${PARSER}" text)
set(anchor "    if (yyerrflag != 0) goto yyinrecovery;\n")
string(FIND "${text}" "${anchor}" first)
string(FIND "${text}" "${anchor}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "${PARSER}: byacc's error path not found exactly once; the default reductions cannot be added")
endif()
string(REPLACE "${anchor}"
  "    if ((yyn = SoleReduction(yystate)) != 0) goto yyreduce;\n${anchor}" text "${text}")
file(WRITE "${PARSER}" "${text}")
