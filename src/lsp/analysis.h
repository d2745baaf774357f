// One assembly of a main source for the language server, made in memory (no file is
// written; open buffers stand in for their files), and what it found: the messages by
// file and line, the symbols with their definitions and references, and each line's
// address, words and macro expansion.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diag/messages.h"
#include "lsp/settings.h"

namespace vorax::lsp {

// A line of a file: the absolute, normalised path and the line's number from 1.
struct Place {
  std::string path;
  long long line = 0;
  bool operator==(const Place&) const = default;
  bool operator<(const Place& o) const { return std::tie(path, line) < std::tie(o.path, o.line); }
};

enum class SymbolKind { kLabel, kEqu, kSet, kMacro, kCommandLine };
const char* SymbolKindName(SymbolKind kind);

struct SymbolInfo {
  std::string name;
  SymbolKind kind = SymbolKind::kLabel;
  uint16_t value = 0;
  size_t macro_parameters = 0;
  size_t macro_lines = 0;
  std::vector<Place> definitions;  // in the order met; the first is the definition
  std::vector<Place> references;   // the lines that name it (pass 2, outside expansions)
};

struct RelatedPlace {
  Place place;
  std::string text;
};

struct Finding {
  Place place;
  // The columns of the token the scanner had just read, when the line is read from its
  // file (not a macro expansion); -1 when unknown.
  long long column_begin = -1;
  long long column_end = -1;
  Severity severity = kFatal;
  int number = -1;  // the message number, or -1 for a stop of the run
  std::string text;
  std::vector<RelatedPlace> related;  // the macro body lines, innermost first
  bool operator==(const Finding& o) const {
    return place == o.place && column_begin == o.column_begin && number == o.number && text == o.text;
  }
};

struct LineInfo {
  std::optional<uint16_t> address;  // of the first word
  std::vector<uint16_t> words;
  std::vector<std::string> expansion;  // the lines a macro call expanded to
};

class Analysis {
 public:
  // Assembles main (an absolute path) with the settings from root; overlay maps
  // absolute paths to the texts that stand in for the files.
  static Analysis Run(const std::string& root, const std::string& main, const Settings& settings,
                      const std::map<std::string, std::string>& overlay);

  const SymbolInfo* FindSymbol(std::string_view name) const;
  const LineInfo* FindLine(const Place& place) const;
  bool Involves(const std::string& path) const;

  std::string main;
  std::vector<std::string> files;  // every file the run read, the main file first
  std::vector<Finding> findings;
  std::vector<SymbolInfo> symbols;
  // By LineKey(file index in files_seen, line).
  std::unordered_map<uint64_t, LineInfo> lines;
  std::unordered_map<std::string, uint32_t> file_index;  // every path met, by path
  static uint64_t LineKey(uint32_t file, long long line) { return (uint64_t{file} << 40) | static_cast<uint64_t>(line); }
  bool case_insensitive = false;
  int16_t model = 0;
  int exit_code = 0;

 private:
  std::unordered_map<std::string, size_t> by_name_;  // upper-cased when case_insensitive
};

}  // namespace vorax::lsp
