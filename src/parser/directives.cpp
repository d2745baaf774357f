// Placeholder bodies until the directives are built.
#include "parser/directives.h"

#include "driver/assembly.h"

namespace vorax {

void DataDirective(Assembly& a) { a.parse.statement_args.FreeArgList(); }
void DataError(Assembly& a) { a.parse.statement_args.FreeArgList(); }
void EndDirective(Assembly& a) { a.state.end_seen = true; }
void AssignDirective(Assembly&, int32_t, bool) {}
void AssignError(Assembly&) {}
void ListDirective(Assembly& a) { a.parse.statement_args.FreeArgList(); }
void OrgDirective(Assembly&, int32_t) {}
void OrgError(Assembly&) {}
void PageDirective(Assembly&) {}
void ResDirective(Assembly&, int32_t) {}
void SpacDirective(Assembly&, int32_t) {}
void TitleDirective(Assembly&, bool) {}
void ZeroDirective(Assembly&, int32_t) {}

}  // namespace vorax
