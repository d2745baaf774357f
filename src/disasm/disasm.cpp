// The disassembler's run, driven from RunAssembler (src/driver/run.cpp) in place of the
// two passes when --disassemble is given. It prints no banner and no summary: the
// standard output is the source, and a refusal is one line on the standard error
// stream.

#include "disasm/disasm.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "disasm/objread.h"
#include "disasm/srcwriter.h"
#include "driver/outfile.h"
#include "driver/runstate.h"
#include "isa/models.h"
#include "support/format.h"

namespace vorax {
namespace {

constexpr int kOutputFailed = 5;

const char* FormatName(int16_t format) {
  switch (format) {
    case tok::INHX8S: return "inhx8s";
    case tok::INHX16: return "inhx16";
    case tok::ICE: return "ice";
    default: return "inhx8m";
  }
}

int WriteToFile(const std::string& name, const std::string& source, const std::string& object,
                std::ostream& err) {
  // The output must not replace the object file, nor the other file of an INHX8S pair.
  std::string pair_file = object;
  if (!pair_file.empty()) {
    char& last = pair_file.back();
    last = last == 'h' ? 'l' : last == 'l' ? 'h' : last == 'H' ? 'L' : last == 'L' ? 'H' : last;
  }
  for (const std::string& input : {object, pair_file}) {
    if (SameFile(name, input)) {
      err << Format("Output file %s is the object file %s\n", name.c_str(), input.c_str());
      return kOutputFailed;
    }
  }
  // OutputFile writes a device or a FIFO (/dev/stdout, a pipe) as it is, and replaces
  // only files.
  OutputFile file;
  if (!file.Open(name)) {
    err << Format("Can't open output file %s: %s\n", name.c_str(), std::strerror(errno));
    return kOutputFailed;
  }
  file.write(source.data(), static_cast<std::streamsize>(source.size()));
  if (!file.Publish()) {
    err << Format("Can't write %s: %s\n", name.c_str(), std::strerror(errno));
    return kOutputFailed;
  }
  return 0;
}

}  // namespace

int RunDisassembler(const RunState& state, std::ostream& out, std::ostream& err) {
  const ProcessorModel* model = FindModel(state.processor_model);
  if (model == nullptr) model = FindModel(tok::TZK10);
  const DisassemblyRequest& request = state.disassembly;
  std::string source;
  try {
    ObjectImage image = ReadObjectFile(state.output_format, request.object_file, *model);
    source = WriteSource(image, *model, FormatName(state.output_format));
  } catch (const ObjectFault& fault) {
    err << fault.text;
    return fault.exit_code;
  }
  if (request.to_file) return WriteToFile(request.output, source, request.object_file, err);
  out.write(source.data(), static_cast<std::streamsize>(source.size()));
  out.flush();
  if (!out) {
    err << "Can't write the standard output\n";
    return kOutputFailed;
  }
  return 0;
}

}  // namespace vorax
