// The run goes through RunAssembler like any other, with a RunObserver that gathers
// what the server needs as the run meets it; the context is asked where the run stands
// at each call (the file and line being read, the active expansions).

#include "lsp/analysis.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <unordered_set>

#include "driver/assembly.h"
#include "driver/observer.h"
#include "lsp/text.h"
#include "support/ascii.h"

namespace vorax::lsp {

const char* SymbolKindName(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::kLabel: return "label";
    case SymbolKind::kEqu: return "EQU";
    case SymbolKind::kSet: return "SET";
    case SymbolKind::kMacro: return "macro";
    case SymbolKind::kCommandLine: return "command-line symbol";
  }
  return "symbol";
}

namespace {

// Expanded lines kept per call line for the hover; a call that expands to more shows
// these and a count of the rest.
constexpr size_t kExpansionLinesKept = 200;

class Collector : public RunObserver {
 public:
  Collector(Analysis& result, const std::map<std::string, std::string>& overlay,
            const std::ostringstream& err)
      : result_(result), overlay_(overlay), err_(err) {}

  void OnRunStart(Assembly& a) override {
    a.source_texts.SetOverlay(&overlay_);
    a.files.write_nothing = true;
  }

  void OnMessage(Assembly& a, Msg id, Severity severity, const std::string& text) override {
    Finding f;
    f.place = Here(a);
    f.severity = severity;
    f.number = static_cast<int>(id);
    f.text = text;
    while (!f.text.empty() && (f.text.back() == '\n' || f.text.back() == '\r')) f.text.pop_back();
    if (a.macros.macro_depth == 0 && a.state.pass_number >= 0) {
      // The scanner has just read the token it reports on: the line's text so far ends
      // with it. The server checks these columns against the line's text.
      std::string_view built = a.listing.line_text().view();
      while (!built.empty() && built.back() == '\n') built.remove_suffix(1);
      std::string_view token = a.scanner.matched_text();
      while (!token.empty() && token.back() == '\n') token.remove_suffix(1);
      if (!token.empty() && token.size() <= built.size()) {
        f.column_end = static_cast<long long>(built.size());
        f.column_begin = f.column_end - static_cast<long long>(token.size());
      }
    } else {
      for (const ExpansionPlace& level : a.macros.ExpansionPlaces()) {
        auto body = body_places_.find(level.record);
        if (body == body_places_.end() || level.body_line >= body->second.size()) continue;
        std::string name = level.macro ? level.macro->name : std::string("?");
        f.related.push_back({body->second[level.body_line], "in expansion of macro '" + name + "'"});
      }
    }
    result_.findings.push_back(std::move(f));
  }

  void OnSymbolDefined(Assembly& a, const SymbolRecord& symbol, DefinitionKind kind) override {
    if (!a.state.FirstPass()) return;
    std::vector<Definition>& sites = definitions_[&symbol];
    Place here = Here(a);
    // A statement on the line of a label makes it what the statement defines.
    if (!sites.empty() && sites.back().place == here) {
      sites.back().kind = kind;
    } else {
      sites.push_back({here, kind});
    }
  }

  void OnMacroBodyLine(Assembly& a, const MacroRecord& record, size_t index) override {
    std::vector<Place>& places = body_places_[&record];
    places.resize(index);
    places.push_back(Here(a));
  }

  void OnSymbolReference(Assembly& a, const SymbolRecord& symbol) override {
    // A name read in an expansion stands in the macro's body, not on the call's line.
    if (a.macros.macro_depth > 0) return;
    std::vector<Place>& refs = references_[&symbol];
    Place here = Here(a);
    if (refs.empty() || !(refs.back() == here)) refs.push_back(std::move(here));
  }

  void OnWord(Assembly& a, uint16_t address, uint16_t word) override {
    LineInfo& line = result_.lines[HereKey(a)];
    if (!line.address) line.address = address;
    line.words.push_back(word);
  }

  void OnExpansionLine(Assembly& a, std::string_view text) override {
    if (!a.state.SecondPass()) return;
    LineInfo& line = result_.lines[HereKey(a)];
    if (line.expansion.size() > kExpansionLinesKept) return;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    line.expansion.emplace_back(line.expansion.size() == kExpansionLinesKept ? "..." : text);
  }

  void OnRunEnd(Assembly& a, int exit_code, bool stopped) override {
    result_.exit_code = exit_code;
    result_.case_insensitive = a.state.case_insensitive;
    result_.model = a.state.processor_model;
    std::unordered_set<std::string> seen{result_.main};
    result_.files.push_back(result_.main);
    for (const std::string& name : a.source_texts.NamesRead()) {
      std::string path = Normal(name);
      if (seen.insert(path).second) result_.files.push_back(path);
    }
    a.symbols.ForEachSymbol([&](SymbolRecord& r) { AddSymbol(r); });

    std::string console = err_.str();
    if (stopped && exit_code != 0) {
      // The stop's text is the last line the run printed.
      std::string_view text = console;
      while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      size_t nl = text.rfind('\n');
      Finding f;
      f.place = a.state.pass_number >= 0 ? Here(a) : Place{result_.main, 1};
      if (f.place.path.empty()) f.place = {result_.main, 1};
      f.severity = kCritical;
      f.text = std::string(nl == std::string_view::npos ? text : text.substr(nl + 1)) +
               " (assembly stopped, exit code " + std::to_string(exit_code) + ")";
      result_.findings.push_back(std::move(f));
    } else if (console.find("Missing END statement\n") != std::string::npos) {
      Finding f;
      f.place = Here(a);
      if (f.place.path.empty()) f.place = {result_.main, 1};
      f.severity = kWarning;
      f.text = "Missing END statement";
      result_.findings.push_back(std::move(f));
    }
    // A Critical message of the first pass may be met again by the second.
    std::vector<Finding> unique;
    std::unordered_set<std::string> seen_findings;
    for (Finding& f : result_.findings) {
      std::string key = f.place.path + '\n' + std::to_string(f.place.line) + '\n' +
                        std::to_string(f.column_begin) + '\n' + std::to_string(f.number) + '\n' + f.text;
      if (seen_findings.insert(std::move(key)).second) unique.push_back(std::move(f));
    }
    result_.findings = std::move(unique);
  }

 private:
  struct Definition {
    Place place;
    DefinitionKind kind;
  };

  // The normalised path of a path as opened; the latest one is kept at hand, since
  // the run reads one file for many lines in a row.
  const std::string& Normal(const std::string& name) {
    if (last_ && name == last_->first) return last_->second;
    auto [it, first] = normal_.try_emplace(name);
    if (first) it->second = NormalPath(name);
    last_ = &*it;
    return it->second;
  }

  Place Here(Assembly& a) {
    SourcePosition at = a.sources.Position();
    if (at.path.empty()) return {result_.main, 1};
    return {Normal(at.path), std::max<long long>(at.line, 1)};
  }

  uint64_t HereKey(Assembly& a) {
    SourcePosition at = a.sources.Position();
    const std::string& path = at.path.empty() ? result_.main : Normal(at.path);
    if (!last_index_ || *last_index_path_ != path) {
      auto [it, first] = result_.file_index.try_emplace(path, static_cast<uint32_t>(result_.file_index.size()));
      last_index_path_ = &it->first;
      last_index_ = it->second + 1;
    }
    return Analysis::LineKey(last_index_ - 1, at.path.empty() ? 1 : std::max<long long>(at.line, 1));
  }

  void AddSymbol(const SymbolRecord& r) {
    SymbolInfo info;
    info.name = r.name;
    info.value = r.value;
    auto defs = definitions_.find(&r);
    if (defs != definitions_.end()) {
      for (const Definition& d : defs->second) info.definitions.push_back(d.place);
      switch (defs->second.front().kind) {
        case DefinitionKind::kLabel: info.kind = SymbolKind::kLabel; break;
        case DefinitionKind::kEqu: info.kind = SymbolKind::kEqu; break;
        case DefinitionKind::kSet: info.kind = SymbolKind::kSet; break;
        case DefinitionKind::kMacro: info.kind = SymbolKind::kMacro; break;
      }
    } else if (r.flags & SYM_CMDLINE) {
      info.kind = SymbolKind::kCommandLine;
    } else {
      return;  // made by no line of the source: the predefined names
    }
    if ((r.flags & SYM_MACRO) && r.macro_record) {
      info.kind = SymbolKind::kMacro;
      info.macro_parameters = r.macro_record->parameters.size();
      info.macro_lines = r.macro_record->body.size();
    }
    auto refs = references_.find(&r);
    if (refs != references_.end()) info.references = refs->second;
    result_.symbols.push_back(std::move(info));
  }

  Analysis& result_;
  const std::map<std::string, std::string>& overlay_;
  const std::ostringstream& err_;
  std::unordered_map<std::string, std::string> normal_;
  std::pair<const std::string, std::string>* last_ = nullptr;
  const std::string* last_index_path_ = nullptr;
  uint32_t last_index_ = 0;  // index + 1 of last_index_path_, 0 before the first
  std::unordered_map<const SymbolRecord*, std::vector<Definition>> definitions_;
  std::unordered_map<const SymbolRecord*, std::vector<Place>> references_;
  std::unordered_map<const MacroRecord*, std::vector<Place>> body_places_;
};

std::string Key(std::string_view name, bool fold) {
  std::string key(name);
  if (fold) UppercaseAscii(key);
  return key;
}

}  // namespace

Analysis Analysis::Run(const std::string& root, const std::string& main, const Settings& settings,
                       const std::map<std::string, std::string>& overlay) {
  Analysis result;
  result.main = main;
  std::ostringstream out, err;
  Collector collector(result, overlay, err);
  RunAssembler(settings.Arguments(root, main), out, err, &collector);
  for (size_t i = 0; i < result.symbols.size(); ++i) {
    result.by_name_.try_emplace(Key(result.symbols[i].name, result.case_insensitive), i);
  }
  return result;
}

const SymbolInfo* Analysis::FindSymbol(std::string_view name) const {
  auto it = by_name_.find(Key(name, case_insensitive));
  return it == by_name_.end() ? nullptr : &symbols[it->second];
}

const LineInfo* Analysis::FindLine(const Place& place) const {
  auto file = file_index.find(place.path);
  if (file == file_index.end()) return nullptr;
  auto it = lines.find(LineKey(file->second, place.line));
  return it == lines.end() ? nullptr : &it->second;
}

bool Analysis::Involves(const std::string& path) const {
  return std::find(files.begin(), files.end(), path) != files.end();
}

}  // namespace vorax::lsp
