// The source writer: an object image as a VORAX source for one model.
#pragma once

#include <cstdint>
#include <string>

#include "disasm/objread.h"

namespace vorax {

struct ProcessorModel;

// The source that assembles, with /P of the model (and /F of the format the image came
// from), to the image: a comment naming the format, LIST P=, an ORG at the start of every
// run, one line per word and END. An instruction line is an instruction of the model
// with its operands; a word that is none is DATA. Every word's line ends with a comment
// holding its address and the word, both as four hex digits. The target of a CALL or GOTO
// that holds a word of the image gets a label (LabelName) on that word's line.
// format_name is the name of the object format as /F takes it, for the first comment.
std::string WriteSource(const ObjectImage& image, const ProcessorModel& model,
                        const char* format_name);

// The label of a branch target: "L" and the address as four upper-case hex digits. No
// keyword and no predefined symbol has that form.
std::string LabelName(uint16_t address);

}  // namespace vorax
