# Edits the parser that byacc generated. Each edit inserts one line next to a line of
# byacc's skeleton that must be found exactly once, or the build fails:
#  - default reductions: in a state whose reductions all use one rule, a lookahead that
#    the state can neither shift nor reduce on takes that rule (SoleReduction in
#    parse.y) instead of starting error recovery there; the line goes before the test by
#    which byacc's parse loop enters error recovery;
#  - unit rules followed in one loop: a reduction by a rule of one symbol without an
#    action (expr: land_expr) changes only the state on top of the stack, so such
#    reductions are made one after the other without the reduction code's general path
#    (FollowUnitRules in parse.y, called at the top of the parse loop; the table of
#    the rules with an action is read from byacc's switch of the actions);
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
  elseif(where STREQUAL "before_second")
    # After the anchor's first line (a label), before the rest of it.
    string(FIND "${anchor}" "\n" label_end)
    math(EXPR label_end "${label_end} + 1")
    string(SUBSTRING "${anchor}" 0 ${label_end} label)
    string(SUBSTRING "${anchor}" ${label_end} -1 rest)
    string(REPLACE "${anchor}" "${label}${line}${rest}" text "${text}")
  else()
    string(REPLACE "${anchor}" "${anchor}${line}" text "${text}")
  endif()
  set(text "${text}" PARENT_SCOPE)
endfunction()

insert_at_anchor("    if (yyerrflag != 0) goto yyinrecovery;\n"
  "    if ((yyn = SoleReduction(yystate)) != 0) goto yyreduce;\n"
  before "the default reductions")
insert_at_anchor("    memset(&yystack, 0, sizeof(yystack));\n"
  "    ParserStackGuard<YYSTACKDATA> yystack_guard(&yystack, yyfreestack);\n    UnitRuleCache yyunitcache;\n    static const LineShapes yylineshapes = MakeLineShapes();\n"
  after "the guard that frees the parser's stacks on a stop, the unit-rule loop's cache and the line shapes (read from byacc's constant tables once per process)")

# The unit rules without an action (expr: land_expr and the like) are followed in one
# loop at the top of the parse loop (FollowUnitRules in parse.y). It needs to know
# which rules have an action: those with a case in the switch of byacc's reduction
# code. The table yyruleaction (1 for such a rule) is written before the code that
# follows the grammar.
string(FIND "${text}" "    switch (yyn)\n    {\n" switch_at)
string(FIND "${text}" "    default:\n        break;\n    }\n    yystack.s_mark -= yym;\n" switch_end)
if(switch_at EQUAL -1 OR switch_end EQUAL -1 OR NOT switch_end GREATER switch_at)
  message(FATAL_ERROR "${RAW}: the switch of the rule actions is not found; the table of the rules with an action cannot be written")
endif()
math(EXPR switch_length "${switch_end} - ${switch_at}")
string(SUBSTRING "${text}" ${switch_at} ${switch_length} actions)
string(REGEX MATCHALL "\ncase [0-9]+:" action_cases "${actions}")
# The number of rules: the entries of byacc's table yylen.
string(FIND "${text}" "static const YYINT yylen[] = {" yylen_at)
if(yylen_at EQUAL -1)
  message(FATAL_ERROR "${RAW}: byacc's table yylen is not found")
endif()
math(EXPR yylen_at "${yylen_at} + 30")  # past the text found
string(SUBSTRING "${text}" ${yylen_at} -1 yylen_table)
string(FIND "${yylen_table}" "}" yylen_end)
string(SUBSTRING "${yylen_table}" 0 ${yylen_end} yylen_table)
string(REGEX MATCHALL "-?[0-9]+" yylen_values "${yylen_table}")
list(LENGTH yylen_values rule_count)
set(has_action "")
foreach(i RANGE 1 ${rule_count})
  list(APPEND has_action 0)
endforeach()
foreach(c IN LISTS action_cases)
  string(REGEX MATCH "[0-9]+" rule "${c}")
  list(REMOVE_AT has_action ${rule})
  list(INSERT has_action ${rule} 1)
endforeach()
list(SUBLIST has_action 0 ${rule_count} has_action)
list(JOIN has_action ", " has_action_text)
insert_at_anchor("#define YYFINAL "
  "/* 1 for each rule with an action (a case of the switch in yyparse). */\nstatic const unsigned char yyruleaction[] = {${has_action_text}};\n\n"
  before "the table of the rules with an action")
insert_at_anchor("yyloop:\n    if ((yyn = yydefred[yystate]) != 0) goto yyreduce;\n"
  "    yystate = FollowUnitRules(yystate, yychar, yystack.s_mark, yystack.s_base, yyruleaction, yyunitcache);\n"
  before_second "the unit-rule loop")

# The line shapes' fast path (FastLines in parse.y) is called where byacc's loop has
# reduced a whole line and read the next line's first token, before it would go on with
# it. Its shapes are checked against byacc's tables by rule texts (LineShapes in
# parse.y), so byacc's table of the rules' texts, written only for its debugging
# output, is copied to yyrulenames, which is always there.
string(FIND "${text}" "static const char *const yyrule[] = {\n" rule_names_at)
if(rule_names_at EQUAL -1)
  message(FATAL_ERROR "${RAW}: byacc's table yyrule is not found; the line shapes cannot be checked")
endif()
string(SUBSTRING "${text}" ${rule_names_at} -1 rule_names)
string(FIND "${rule_names}" "\n};\n" rule_names_end)
math(EXPR rule_names_end "${rule_names_end} + 4")
string(SUBSTRING "${rule_names}" 0 ${rule_names_end} rule_names)
string(REPLACE "static const char *const yyrule[] = {" "static const char *const yyrulenames[] = {" rule_names "${rule_names}")
insert_at_anchor("#define YYFINAL "
  "/* The rules' texts, as byacc's debugging output names them. */\n${rule_names}\n"
  before "the table of the rules' texts")
insert_at_anchor("        if (yychar == YYEOF) goto yyaccept;\n        goto yyloop;\n"
  "        if (yychar != YYEOF && yyerrflag == 0 && yylineshapes.usable) {\n            switch (FastLines(a, yylineshapes, yystack, yychar, yylval)) {\n            case FastLinesEnd::kAbort: goto yyabort;\n            case FastLinesEnd::kAccept: goto yyaccept;\n            case FastLinesEnd::kHandOver: break;\n            }\n            yystate = *yystack.s_mark;\n            goto yyloop;\n        }\n"
  before "the line shapes' fast path")

# byacc's #line directives name the file it wrote.
get_filename_component(raw_name "${RAW}" NAME)
get_filename_component(parser_name "${PARSER}" NAME)
string(REPLACE "/${raw_name}\"" "/${parser_name}\"" text "${text}")
file(WRITE "${PARSER}" "${text}")
