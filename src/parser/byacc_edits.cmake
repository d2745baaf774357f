# Edits the parser that byacc generated. Each edit inserts one line next to a line of
# byacc's skeleton that must be found exactly once, or the build fails:
#  - default reductions: in a state whose reductions all use one rule, a lookahead that
#    the state can neither shift nor reduce on takes that rule (SoleReduction in
#    parse.y) instead of starting error recovery there; the line goes before the test by
#    which byacc's parse loop enters error recovery;
#  - the stacks freed on a stop: byacc's pure parser keeps its two stacks in yyparse and
#    frees them only on its own return paths, so a stop (RunStop) thrown by the scanner
#    or an action would leak them; a guard (ParserStackGuard in parse.y) declared right
#    after the stack record is emptied frees them however yyparse is left.
# byacc's output is read from RAW and the edited parser written to PARSER only when
# every edit succeeded, so a failed edit leaves no parser that a later build could take
# for done.
# Run as: cmake -DRAW=<byacc's output> -DPARSER=<parser source> -P byacc_edits.cmake

file(READ "${RAW}" text)

# Inserts line before (or after) anchor, which must occur exactly once in text.
function(insert_at_anchor anchor line where what)
  string(FIND "${text}" "${anchor}" first)
  string(FIND "${text}" "${anchor}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${RAW}: the line \"${anchor}\" is not found exactly once; ${what} cannot be added")
  endif()
  if(where STREQUAL "before")
    string(REPLACE "${anchor}" "${line}${anchor}" text "${text}")
  else()
    string(REPLACE "${anchor}" "${anchor}${line}" text "${text}")
  endif()
  set(text "${text}" PARENT_SCOPE)
endfunction()

insert_at_anchor("    if (yyerrflag != 0) goto yyinrecovery;\n"
  "    if ((yyn = SoleReduction(yystate)) != 0) goto yyreduce;\n"
  before "the default reductions")
insert_at_anchor("    memset(&yystack, 0, sizeof(yystack));\n"
  "    ParserStackGuard<YYSTACKDATA> yystack_guard(&yystack, yyfreestack);\n"
  after "the guard that frees the parser's stacks on a stop")

# byacc's #line directives name the file it wrote.
get_filename_component(raw_name "${RAW}" NAME)
get_filename_component(parser_name "${PARSER}" NAME)
string(REPLACE "/${raw_name}\"" "/${parser_name}\"" text "${text}")
file(WRITE "${PARSER}" "${text}")
