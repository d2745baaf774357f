// The running counts of a run: source lines, listing lines, file lines, pages,
// messages and symbols.
#pragma once

namespace vorax {

// The outputs show these counts as decimal numbers whose fields grow with the number,
// so a count is 64 bits wide and never wraps, however long the source. Formats take it
// with the ll length modifier (%lld, %-4.4lld).
using Count = long long;

}  // namespace vorax
