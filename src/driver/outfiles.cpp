// Every file of a run is named after the input argument: the same directory and base
// name, with a fixed extension per file. The names keep their full length and use "/"
// as the separator; a backslash in the argument is taken as a separator as well.

#include "driver/outfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "driver/assembly.h"
#include "support/runstop.h"

namespace vorax {

std::optional<InputName> SplitInputName(const std::string& argument) {
  if (argument.empty()) return std::nullopt;
  std::string text = argument;
  std::replace(text.begin(), text.end(), '\\', '/');
  InputName name;
  std::string file = text;
  if (size_t slash = text.rfind('/'); slash != std::string::npos) {
    name.dir = text.substr(0, slash);
    file = text.substr(slash + 1);
  }
  if (size_t dot = file.rfind('.'); dot != std::string::npos) {
    name.ext = file.substr(dot + 1);
    name.base = file.substr(0, dot);
  } else {
    name.base = file;
  }
  return name;
}

std::string BuildFileName(const std::optional<std::string>& dir, const std::string& base,
                          const std::optional<std::string>& ext, const std::string& default_ext) {
  std::string name;
  if (dir) {
    name = *dir;
    if (name.empty() || name.back() != '/') name += '/';
  }
  name += base;
  name += '.';
  name += ext ? *ext : default_ext;
  return name;
}

std::string OutputFiles::NameFor(const std::string& ext) const {
  const std::optional<std::string>& output_dir = a_.state.places.output_dir;
  return BuildFileName(output_dir ? output_dir : input.dir, input.base, std::nullopt, ext);
}

std::string OutputFiles::SourceName() const {
  return BuildFileName(input.dir, input.base, input.ext, "asm");
}

namespace {

constexpr OutputKind kListing{"lst", "Can't open listing file\n", 4};
constexpr OutputKind kHighByteObject{"obh", "Can't open high byte object file\n", 5};
constexpr OutputKind kLowByteObject{"obl", "Can't open low byte object file\n", 5};
constexpr OutputKind kObject{"obj", "Can't open object file\n", 5};
constexpr OutputKind kMap{"map", "Can't open map file\n", 6};
constexpr OutputKind kErrorFile{"erl", "Can't Open erl file \n", 6};
constexpr OutputKind kReference{"ref", "Can't open reference file\n", 9};
constexpr OutputKind kSymbol{"sym", "Can't open symbol file\n", 9};
constexpr OutputKind kDepFile{"d", "Can't open dependency file\n", 9};

[[noreturn]] void WriteFailed(Assembly& a, const OutputFile& file, int error, int code) {
  a.err << "Can't write " << file.name() << ": " << std::strerror(error) << "\n";
  throw RunStop{code};
}

// name as make reads it in a rule: a blank, '#' and '\\' before a blank or '#'
// escaped with a backslash, '$' doubled.
std::string MakeQuoted(const std::string& name) {
  std::string quoted;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ' || c == '\t' || c == '#') {
      for (size_t b = i; b > 0 && name[b - 1] == '\\'; --b) quoted += '\\';
      quoted += '\\';
    } else if (c == '$') {
      quoted += '$';
    }
    quoted += c;
  }
  return quoted;
}

}  // namespace

std::vector<OutputFiles::Output> OutputFiles::Planned() {
  const RunState& s = a_.state;
  std::vector<Output> planned{{&listing, kListing}};
  if (s.output_format == tok::INHX8S) {
    planned.push_back({&object, kHighByteObject});
    planned.push_back({&object_low, kLowByteObject});
  } else {
    planned.push_back({&object, kObject});
  }
  if (s.write_map_file) planned.push_back({&map, kMap});
  planned.push_back({&error_file, kErrorFile});
  if (s.write_ref_file) planned.push_back({&ref, kReference});
  if (s.write_sym_file) planned.push_back({&sym, kSymbol});
  return planned;
}

void OutputFiles::CheckNotAnInput(const std::string& name, const OutputKind& kind) {
  const std::string source = SourceName();
  if (SameFile(name, source)) {
    a_.err << "Output file " << name << " is the source file " << source << "\n";
    throw RunStop{kind.exit_code};
  }
  for (const std::string& read : a_.source_texts.NamesRead()) {
    if (SameFile(name, read)) {
      a_.err << "Output file " << name << " is the include file " << read << "\n";
      throw RunStop{kind.exit_code};
    }
  }
}

void OutputFiles::OpenOrStop(OutputFile& file, const OutputKind& kind, const std::string& name,
                             bool late) {
  if (write_nothing) return;
  if (file.Open(name)) {
    opened_.push_back({&file, kind});
    return;
  }
  if (late) {
    // The .ref and .sym files come last: the listing, object, map and error files are
    // complete, and are put in place (the error file kept), as a run that stopped here
    // has always left them; with --status=posix a stopped run leaves no object file.
    CloseAll();
    a_.err << kind.open_failure;
    PublishAll(true, !a_.state.reporting.posix_status);
  } else {
    // Nothing is written yet. A run that stopped here has always left the outputs
    // opened before this one as empty files; they still appear where no file has
    // their names, but a file of an earlier run is not emptied. With --status=posix
    // no object file appears.
    a_.err << kind.open_failure;
    for (Output& o : opened_) {
      if (IsObject(o) && a_.state.reporting.posix_status) {
        o.file->Discard();
      } else {
        o.file->PlaceEmptyIfAbsent();
      }
    }
    opened_.clear();
  }
  throw RunStop{kind.exit_code};
}

void OutputFiles::OpenOutputFiles() {
  if (write_nothing) {
    // The listing stream is the listing file that is never opened: it drops the text.
    a_.listing_stream = &listing;
    return;
  }
  std::vector<Output> planned = Planned();
  for (const Output& o : planned) CheckNotAnInput(NameFor(o.kind.ext), o.kind);
  for (const Output& o : planned) {
    if (o.file == &ref || o.file == &sym) continue;  // opened in the output phase
    OpenOrStop(*o.file, o.kind, NameFor(o.kind.ext), false);
  }
  a_.listing_stream = &listing;
}

void OutputFiles::OpenReferenceFile(const std::string& name) {
  OpenOrStop(ref, kReference, name, true);
}

void OutputFiles::OpenSymbolFile(const std::string& name) {
  OpenOrStop(sym, kSymbol, name, true);
}

void OutputFiles::WriteMapRecord() {
  // The record's fields are 16 bits wide, so a listing line numbered past 65,535 is
  // given by the low 16 bits of its number. The records follow the listing's order, so
  // a reader recovers the whole number by counting the times the field went down.
  uint16_t words[5] = {static_cast<uint16_t>(a_.listing.listing_line_number),
                       static_cast<uint16_t>(a_.encoder.location_counter - 1), 0, 0, 0};
  char bytes[10];
  for (int i = 0; i < 5; ++i) {
    bytes[2 * i] = static_cast<char>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(words[i] >> 8);
  }
  map.write(bytes, sizeof bytes);
}

void OutputFiles::CloseAll() {
  for (const Output& o : opened_) {
    if (!o.file->Finish()) WriteFailed(a_, *o.file, o.file->error(), o.kind.exit_code);
  }
  for (const Output& o : opened_) CheckNotAnInput(o.file->name(), o.kind);
}

void OutputFiles::PublishAll(bool keep_error_file, bool keep_objects) {
  for (const Output& o : opened_) {
    if ((o.file == &error_file && !keep_error_file) || (IsObject(o) && !keep_objects)) {
      o.file->Discard();
      std::remove(o.file->name().c_str());
    } else if (!o.file->Publish()) {
      WriteFailed(a_, *o.file, errno, o.kind.exit_code);
    }
  }
  opened_.clear();
}

void OutputFiles::WriteDepFile(const std::string& name) {
  if (write_nothing) return;
  CheckNotAnInput(name, kDepFile);
  OutputFile file;
  if (!file.Open(name)) {
    a_.err << kDepFile.open_failure;
    throw RunStop{kDepFile.exit_code};
  }
  if (a_.state.output_format == tok::INHX8S) {
    file << MakeQuoted(NameFor("obh")) << ' ' << MakeQuoted(NameFor("obl"));
  } else {
    file << MakeQuoted(NameFor("obj"));
  }
  file << ':';
  const std::vector<std::string>& read = a_.source_texts.NamesRead();
  for (const std::string& source : read) file << " \\\n " << MakeQuoted(source);
  file << '\n';
  for (size_t i = 1; i < read.size(); ++i) file << '\n' << MakeQuoted(read[i]) << ":\n";
  if (!file.Finish()) WriteFailed(a_, file, file.error(), kDepFile.exit_code);
  if (!file.Publish()) WriteFailed(a_, file, errno, kDepFile.exit_code);
}

}  // namespace vorax
