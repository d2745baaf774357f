// Every file of a run is named after the input argument: the same directory and base
// name, with a fixed extension per file. The names keep their full length and use "/"
// as the separator; a backslash in the argument is taken as a separator as well.

#include "driver/outfiles.h"

#include <algorithm>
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
  return BuildFileName(input.dir, input.base, std::nullopt, ext);
}

namespace {

void OpenOrStop(Assembly& a, std::ofstream& file, const std::string& name, const char* failure,
                int code) {
  file.open(name, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file.is_open()) {
    a.err << failure;
    throw RunStop{code};
  }
}

}  // namespace

void OutputFiles::OpenOutputFiles() {
  OpenOrStop(a_, listing, NameFor("lst"), "Can't open listing file\n", 4);
  if (a_.state.output_format == tok::INHX8S) {
    OpenOrStop(a_, object, NameFor("obh"), "Can't open high byte object file\n", 5);
    OpenOrStop(a_, object_low, NameFor("obl"), "Can't open low byte object file\n", 5);
  } else {
    OpenOrStop(a_, object, NameFor("obj"), "Can't open object file\n", 5);
  }
  if (a_.state.write_map_file) OpenOrStop(a_, map, NameFor("map"), "Can't open map file\n", 6);
  OpenOrStop(a_, error_file, NameFor("erl"), "Can't Open erl file \n", 6);
  a_.listing_stream = &listing;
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
  for (std::ofstream* f : {&listing, &object, &object_low, &map, &error_file}) {
    if (f->is_open()) f->close();
  }
}

}  // namespace vorax
