// The disassembler's run: --disassemble FILE reads an object file and writes it as a
// source (objread.h, decode.h, srcwriter.h).
#pragma once

#include <iosfwd>

namespace vorax {

struct RunState;

// Reads state.disassembly's object file in state's object format for state's model and
// writes the source to out, or to the file of --output (put in place by a rename once
// it is written whole). A refusal goes to err. Returns the exit code: 0 when the source
// was written; 1 for an object file whose content VORAX never writes; 2 for one that
// cannot be opened or read; 5 when the output cannot be written.
int RunDisassembler(const RunState& state, std::ostream& out, std::ostream& err);

}  // namespace vorax
