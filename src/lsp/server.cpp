/*
 * Runs a language server over standard input and output. Each framed message is parsed as JSON-RPC
 * and routed as either a notification (never answered) or a request (answered with a result or an
 * error). Open documents are kept in documents_ and mirrored in overlay_, which each assembly
 * reads in place of the files on disk. Edits only record the changed path and set pending_.
 * Refresh then re-assembles the affected main sources, either when no further message is waiting
 * or before a query, and publishes diagnostics only where they changed. Queries find the name
 * under the cursor in the line text from LinesOf and answer from the Analysis that read the file.
 */
#include "lsp/server.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "input/keywords.h"
#include "isa/models.h"
#include "isa/tables.h"
#include "lsp/text.h"
#include "support/ascii.h"

namespace vorax::lsp {

using nlohmann::json;

namespace {

// LSP constants.
enum DiagnosticSeverity { kError = 1, kWarningSeverity = 2, kInformation = 3 };
// SymbolKind numbers sent in documentSymbol answers: macros go out as methods, labels as
// functions, SET symbols as variables, and the rest as constants.
enum SymbolKindCode { kSkMethod = 6, kSkFunction = 12, kSkVariable = 13, kSkConstant = 14 };
// CompletionItemKind numbers: directives and instructions go out as keywords, LIST values as
// values, and symbols by kind as in DocumentSymbols.
enum CompletionKind { kCkFunction = 3, kCkVariable = 6, kCkModule = 9, kCkValue = 12, kCkKeyword = 14, kCkConstant = 21 };

// The LIST options that take a value.
constexpr const char* kListOptionNames[] = {"C", "E", "F", "L", "N", "P", "R", "S", "T", "W", "X"};

// Only Comment and Warning have their own codes; every other severity, Critical and Fatal
// included, is shown as an error.
int SeverityCode(Severity s) {
  switch (s) {
    case kComment: return kInformation;
    case kWarning: return kWarningSeverity;
    default: return kError;
  }
}

// Four upper-case hex digits of the low 16 bits, for example 26 gives "001A"; the buffer holds the
// four digits and the terminator.
std::string Hex4(unsigned v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", v & 0xFFFF);
  return buffer;
}

// Takes a copy and returns it upper-cased in ASCII, for keyword spellings shown in completions.
std::string Upper(std::string s) {
  UppercaseAscii(s);
  return s;
}

// The error's text for a JSON value of the wrong shape.
struct BadParams {
  std::string text;
};

// Throws BadParams when object is not an object or lacks key. Notification handling swallows it;
// request handling turns it into an Invalid params error.
const json& Field(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) throw BadParams{std::string("missing ") + key};
  return object[key];
}

std::string StringField(const json& object, const char* key) {
  const json& v = Field(object, key);
  if (!v.is_string()) throw BadParams{std::string(key) + " must be a string"};
  return v.get<std::string>();
}

// Accepts only a non-negative integer; -1 or 1.5 both fail with "must be a number", so later code
// may cast the result to size_t.
long long IntField(const json& object, const char* key) {
  const json& v = Field(object, key);
  if (!v.is_number_integer() || v.get<long long>() < 0) throw BadParams{std::string(key) + " must be a number"};
  return v.get<long long>();
}

// Normalised so that the path matches the keys of documents_, overlay_ and the paths an Analysis
// records; an empty result from UriToPath means the URI is not a file URI.
std::string PathField(const json& params) {
  std::string uri = StringField(Field(params, "textDocument"), "uri");
  std::string path = UriToPath(uri);
  if (path.empty()) throw BadParams{"not a file URI: " + uri};
  return NormalPath(path);
}

}  // namespace

int RunLanguageServer() {
  Server server(STDIN_FILENO, std::cout);
  return server.Serve();
}

// The loop refreshes only when the reader has nothing more waiting, so a burst of edits costs one
// round of assembling. It returns 0 only when exit came after shutdown; input that ends first, or
// exit without shutdown, gives 1.
int Server::Serve() {
  std::string content;
  while (!exited_ && reader_.Next(content)) {
    HandleText(content);
    if (pending_ && !reader_.HasPending()) Refresh();
  }
  return exited_ && shutdown_ ? 0 : 1;
}

void Server::HandleText(const std::string& content) {
  // Parsing with exceptions off marks bad JSON as discarded instead of throwing; the error answer
  // then carries a null id, since no id could be read.
  json message = json::parse(content, nullptr, false);
  if (message.is_discarded()) {
    WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"id", nullptr},
                            {"error", {{"code", kParseError}, {"message", "Parse error"}}}}
                           .dump());
    return;
  }
  Handle(message);
}

void Server::Handle(const json& message) {
  // Only a string or integer id counts. A message with a null id and a method is therefore handled
  // as a notification, while any other id type makes the message invalid.
  bool has_id = message.is_object() && message.contains("id") &&
                (message["id"].is_string() || message["id"].is_number_integer());
  json id = has_id ? message["id"] : json(nullptr);
  auto fail = [&](int code, const std::string& text) {
    WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}}.dump());
  };
  // Rejects anything that is not an object with a string method, and any id of the wrong type
  // other than null. Messages holding result or error are answers to the client and are dropped
  // silently.
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string() ||
      (message.contains("id") && !has_id && !message["id"].is_null())) {
    // A response to a request of ours (we send none) is let pass; anything else is
    // no request.
    if (message.is_object() && message.contains("id") && (message.contains("result") || message.contains("error"))) return;
    fail(kInvalidRequest, "Invalid Request");
    return;
  }
  const std::string method = message["method"].get<std::string>();
  json params = message.contains("params") ? message["params"] : json::object();
  // A notification: any BadParams or JSON error it raises is caught below and never reported.
  if (!has_id) {
    // A notification: never answered, even when it fails.
    try {
      // exit is honoured in every state, even before initialize; Serve stops after this message.
      if (method == "exit") {
        exited_ = true;
      } else if (!initialized_ || shutdown_) {
        // Other notifications are ignored before initialize and after shutdown.
        return;
      } else if (method == "textDocument/didOpen") {
        DidOpen(params);
      } else if (method == "textDocument/didChange") {
        DidChange(params);
      } else if (method == "textDocument/didClose") {
        DidClose(params);
      } else if (method == "textDocument/didSave") {
        // A save of a file that is not open means its disk text may have changed, so the cached
        // text is dropped. A save of an open file only counts when the text is included.
        std::string path = PathField(params);
        if (!documents_.count(path)) Changed(path);
        if (params.contains("text") && params["text"].is_string() && documents_.count(path)) {
          documents_[path].text = overlay_[path] = params["text"].get<std::string>();
          Changed(path);
        }
      } else if (method == "workspace/didChangeConfiguration") {
        if (params.contains("settings") && params["settings"].is_object()) {
          const json& s = params["settings"];
          // The settings may come nested under "vorax" or as the whole object; either way they
          // replace the initialization options and are merged again by LoadSettings.
          init_options_ = s.contains("vorax") ? s["vorax"] : s;
          LoadSettings();
        }
      }
    } catch (const BadParams&) {
    } catch (const json::exception&) {
    }
    return;
  }
  // initialize is accepted once; every other request needs a prior initialize and no shutdown yet.
  if (method == "initialize") {
    if (initialized_) return fail(kInvalidRequest, "initialize was already received");
  } else if (!initialized_) {
    return fail(kServerNotInitialized, "the server is not initialized");
  } else if (shutdown_) {
    return fail(kInvalidRequest, "the server is shutting down");
  }
  try {
    // Errors map to answers: a RequestError keeps its own code, while a BadParams or JSON access
    // error becomes Invalid params.
    json result = Dispatch(method, params);
    WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump());
  } catch (const RequestError& e) {
    fail(e.code, e.message);
  } catch (const BadParams& e) {
    fail(kInvalidParams, "Invalid params: " + e.text);
  } catch (const json::exception& e) {
    fail(kInvalidParams, std::string("Invalid params: ") + e.what());
  }
}

json Server::Dispatch(const std::string& method, const json& params) {
  if (method == "initialize") return Initialize(params);
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  // Assembling before the query makes the answer reflect every edit received so far, even when
  // more messages are queued.
  if (pending_) Refresh();
  if (method == "textDocument/hover") return Hover(params);
  if (method == "textDocument/definition") return Definition(params);
  if (method == "textDocument/references") return References(params);
  if (method == "textDocument/rename") return Rename(params);
  if (method == "textDocument/completion") return Completion(params);
  if (method == "textDocument/documentSymbol") return DocumentSymbols(params);
  throw RequestError{kMethodNotFound, "Method not found: " + method};
}

void Server::Notify(const std::string& method, const json& params) {
  WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}

// --- Set-up --------------------------------------------------------------------------

json Server::Initialize(const json& params) {
  // rootUri wins over rootPath, and the current folder is the last resort. Trailing slashes are
  // trimmed but a lone "/" stays. The process's current folder is then moved to the root.
  if (!params.is_object()) throw BadParams{"params must be an object"};
  std::string root;
  if (params.contains("rootUri") && params["rootUri"].is_string()) {
    root = UriToPath(params["rootUri"].get<std::string>());
  } else if (params.contains("rootPath") && params["rootPath"].is_string()) {
    root = params["rootPath"].get<std::string>();
  }
  if (root.empty()) {
    std::error_code ignored;
    root = std::filesystem::current_path(ignored).string();
  }
  root_ = NormalPath(root);
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  // INCLUDE names are read relative to the current folder: for the server, the root.
  std::error_code ignored;
  std::filesystem::current_path(root_, ignored);
  if (params.contains("initializationOptions")) init_options_ = params["initializationOptions"];
  LoadSettings();
  initialized_ = true;
  // change 2 is incremental synchronisation, which DidChange handles through ranges; includeText
  // asks saves to carry the text.
  json capabilities = {
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", true}}}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"renameProvider", true},
      {"documentSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", json::array({"="})}}},
  };
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "vorax"}}}};
}

// The settings file in the root is merged first, and the initialization options are merged over
// it. An error from the options replaces any error from the file in the message shown. The merged
// settings are used even after an error, and all_changed_ makes every main source assemble again
// at the next Refresh.
void Server::LoadSettings() {
  Settings settings;
  settings_error_.reset();
  std::ifstream file(std::filesystem::path(root_) / kSettingsFileName);
  if (file) {
    json j = json::parse(file, nullptr, false);
    if (j.is_discarded()) {
      settings_error_ = std::string(kSettingsFileName) + " is not valid JSON";
    } else if (auto error = settings.Merge(j)) {
      settings_error_ = std::string(kSettingsFileName) + ": " + *error;
    }
  }
  if (!init_options_.is_null()) {
    if (auto error = settings.Merge(init_options_)) settings_error_ = "initializationOptions: " + *error;
  }
  settings_ = settings;
  if (settings_error_) {
    Notify("window/showMessage", {{"type", 1}, {"message", "vorax: " + *settings_error_}});
  }
  all_changed_ = true;
  pending_ = true;
}

// --- Documents -----------------------------------------------------------------------

void Server::DidOpen(const json& params) {
  const json& doc = Field(params, "textDocument");
  std::string path = PathField(params);
  Document& d = documents_[path];
  d.text = StringField(doc, "text");
  // A missing or non-integer version is stored as 0; it is sent back with that file's diagnostics.
  d.version = doc.contains("version") && doc["version"].is_number_integer() ? doc["version"].get<long long>() : 0;
  overlay_[path] = d.text;
  Changed(path);
}

// Changes for a file that is not open are ignored. The changes apply in order: one with a range is
// spliced in by ReplaceRange at zero-based line and character, and one without a range replaces
// the whole text.
void Server::DidChange(const json& params) {
  std::string path = PathField(params);
  auto it = documents_.find(path);
  if (it == documents_.end()) return;
  Document& d = it->second;
  const json& doc = params["textDocument"];
  if (doc.contains("version") && doc["version"].is_number_integer()) d.version = doc["version"].get<long long>();
  const json& changes = Field(params, "contentChanges");
  if (!changes.is_array()) throw BadParams{"contentChanges must be a list"};
  for (const json& change : changes) {
    if (change.contains("range")) {
      const json& range = change["range"];
      const json& start = Field(range, "start");
      const json& end = Field(range, "end");
      ReplaceRange(d.text, IntField(start, "line"), IntField(start, "character"), IntField(end, "line"),
                   IntField(end, "character"), StringField(change, "text"));
    } else {
      d.text = StringField(change, "text");
    }
  }
  overlay_[path] = d.text;
  Changed(path);
}

void Server::DidClose(const json& params) {
  std::string path = PathField(params);
  documents_.erase(path);
  overlay_.erase(path);
  Changed(path);
}

// lines_ holds views into the text that TextOf returns. Dropping disk_ and lines_ together forces
// the next LinesOf to re-read and re-split the file.
void Server::Changed(const std::string& path) {
  changed_.insert(path);
  disk_.erase(path);
  lines_.erase(path);
  pending_ = true;
}

// An open document's text comes first. Otherwise the file is read once and cached, and a file that
// cannot be opened caches as an empty text.
const std::string& Server::TextOf(const std::string& path) {
  if (auto it = documents_.find(path); it != documents_.end()) return it->second.text;
  auto [it, first] = disk_.try_emplace(path);
  if (first) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    it->second = text.str();
  }
  return it->second;
}

// Split once per path and kept until Changed drops it.
const std::vector<std::string_view>& Server::LinesOf(const std::string& path) {
  auto [it, first] = lines_.try_emplace(path);
  if (first) it->second = SplitLines(TextOf(path));
  return it->second;
}

// --- Assembling ----------------------------------------------------------------------

void Server::Refresh() {
  // Cleared first, so a change that arrives during the run sets it again and triggers another
  // Refresh.
  pending_ = false;
  // The main sources: the configured one, or every open file that no other main
  // source's assembly reads. Settling that may take a few rounds: a new assembly can
  // show that an open file is included after all.
  std::set<std::string> mains;
  // A configured main file is taken relative to the root unless it is absolute, and it is then the
  // only main source.
  if (settings_.main_file) {
    std::filesystem::path p(*settings_.main_file);
    mains.insert(NormalPath((p.is_absolute() ? p : std::filesystem::path(root_) / p).string()));
  }
  // Without a configured main, an open file is a main source unless another open main's analysis
  // reads it. For example, with open files A and B, where A includes B: round 0 assembles both.
  // Round 1 sees B read by A, drops B's analysis, runs nothing and stops. At most four rounds are
  // made.
  for (int round = 0; round < 4; ++round) {
    if (!settings_.main_file) {
      mains.clear();
      for (const auto& [path, doc] : documents_) {
        bool included = false;
        for (const auto& [main, analysis] : analyses_) {
          if (main != path && analysis->Involves(path) && documents_.count(main)) included = true;
        }
        if (!included) mains.insert(path);
      }
    }
    // Analyses of files that are no longer main sources are dropped, so their files are no longer
    // considered involved.
    for (auto it = analyses_.begin(); it != analyses_.end();) {
      it = mains.count(it->first) ? std::next(it) : analyses_.erase(it);
    }
    bool ran = false;
    for (const std::string& main : mains) {
      auto it = analyses_.find(main);
      // A main source runs again when it has no analysis yet, when the settings changed, or when
      // it read any changed path.
      bool stale = it == analyses_.end() || all_changed_;
      if (!stale) {
        for (const std::string& path : changed_) {
          if (it->second->Involves(path)) stale = true;
        }
      }
      if (!stale) continue;
      analyses_[main] = std::make_unique<Analysis>(Analysis::Run(root_, main, settings_, overlay_));
      ran = true;
    }
    // Cleared after the first round, so later rounds only assemble main sources that are new.
    changed_.clear();
    all_changed_ = false;
    if (!ran) break;
  }

  // Diagnostics for every file involved; an empty list for the files that were and no
  // longer are.
  std::map<std::string, std::vector<const Finding*>> by_file;
  // Each file an analysis read gets an entry, possibly empty, so that its earlier diagnostics are
  // cleared.
  for (const auto& [main, analysis] : analyses_) {
    for (const std::string& path : analysis->files) by_file[path];
    for (const Finding& f : analysis->findings) by_file[f.place.path].push_back(&f);
  }
  std::map<std::string, json> now;
  for (const auto& [path, findings] : by_file) now[PathToUri(path)] = PublishFor(path, findings);
  // A URI published earlier that no analysis covers now gets an empty list, which clears it in the
  // client.
  for (const auto& [uri, old] : published_) {
    if (!now.count(uri)) now[uri] = json::array();
  }
  for (const auto& [uri, diagnostics] : now) {
    auto old = published_.find(uri);
    // Unchanged lists are not sent again.
    if (old != published_.end() && old->second == diagnostics) continue;
    json params = {{"uri", uri}, {"diagnostics", diagnostics}};
    std::string path = UriToPath(uri);
    if (auto doc = documents_.find(path); doc != documents_.end()) params["version"] = doc->second.version;
    Notify("textDocument/publishDiagnostics", params);
  }
  // Only non-empty lists are remembered, so a URI published empty is not compared against next
  // time.
  published_.clear();
  for (auto& [uri, diagnostics] : now) {
    if (!diagnostics.empty()) published_[uri] = std::move(diagnostics);
  }
}

// Place lines count from 1 and LSP lines from 0. A negative begin selects the line from its first
// non-blank character to its end; for example "   LDA X" gives characters 3 to 8.
json Server::LineRange(const Place& place, long long begin, long long end) {
  long long line = place.line - 1;
  if (begin < 0) {
    // The whole line, from its first character that is not blank.
    const std::vector<std::string_view>& lines = LinesOf(place.path);
    std::string_view text = line >= 0 && static_cast<size_t>(line) < lines.size() ? lines[line] : "";
    size_t first = text.find_first_not_of(" \t");
    begin = first == std::string_view::npos ? 0 : static_cast<long long>(first);
    end = static_cast<long long>(text.size());
  }
  return {{"start", {{"line", line}, {"character", begin}}}, {"end", {{"line", line}, {"character", end}}}};
}

// The file's lines are split at most once per call, and only when some finding carries columns.
json Server::PublishFor(const std::string& path, const std::vector<const Finding*>& findings) {
  json list = json::array();
  const std::vector<std::string_view>* lines = nullptr;
  bool split = false;
  for (const Finding* f : findings) {
    long long begin = f->column_begin;
    long long end = f->column_end;
    if (begin >= 0) {
      // The scanner's columns hold when the line's text so far is the file's line.
      if (!split) {
        lines = &LinesOf(path);
        split = true;
      }
      size_t index = static_cast<size_t>(f->place.line - 1);
      // Columns that would reach past the end of the file's line are not trusted, and the whole
      // line is marked instead.
      if (index >= lines->size() || static_cast<size_t>(end) > (*lines)[index].size()) begin = end = -1;
    }
    json d = {{"range", LineRange(f->place, begin, end)},
              {"severity", SeverityCode(f->severity)},
              {"source", "vorax"},
              {"message", f->text}};
    // Only message findings carry a code; stops of the run have number -1.
    if (f->number >= 0) d["code"] = f->number;
    if (!f->related.empty()) {
      json related = json::array();
      for (const RelatedPlace& r : f->related) {
        related.push_back({{"location", {{"uri", PathToUri(r.place.path)}, {"range", LineRange(r.place, -1, -1)}}},
                           {"message", r.text}});
      }
      d["relatedInformation"] = related;
    }
    list.push_back(std::move(d));
  }
  return list;
}

// A main source's own analysis comes first. Otherwise the first analysis in map order that read
// the file is used, or none.
const Analysis* Server::AnalysisFor(const std::string& path) const {
  if (auto it = analyses_.find(path); it != analyses_.end()) return it->second.get();
  for (const auto& [main, analysis] : analyses_) {
    if (analysis->Involves(path)) return analysis.get();
  }
  return nullptr;
}

// --- Requests ------------------------------------------------------------------------

Server::At Server::Position(const json& params) const {
  // line and character are zero-based as the client sends them.
  const json& position = Field(params, "position");
  return {PathField(params), IntField(position, "line"), IntField(position, "character")};
}

// *analysis is set even when no symbol is found, so Hover can still show the line's words. The
// span must be one of the columns NameColumns finds for that text, which rules out a name inside a
// comment or string. The lookup folds case when the analysis is case-insensitive.
const SymbolInfo* Server::SymbolAt(const At& at, const Analysis** analysis, std::string* name) {
  *analysis = AnalysisFor(at.path);
  const std::vector<std::string_view>& lines = LinesOf(at.path);
  if (static_cast<size_t>(at.line) >= lines.size()) return nullptr;
  std::string_view line = lines[at.line];
  Span span = NameAt(line, static_cast<size_t>(at.character));
  if (span.begin == span.end) return nullptr;
  // A comment or a string holds no symbol.
  std::vector<size_t> columns = NameColumns(line, line.substr(span.begin, span.end - span.begin), false);
  if (std::find(columns.begin(), columns.end(), span.begin) == columns.end()) return nullptr;
  *name = std::string(line.substr(span.begin, span.end - span.begin));
  return *analysis ? (*analysis)->FindSymbol(*name) : nullptr;
}

// Builds a markdown hover in up to three parts: the symbol, the line's address and words, and the
// macro expansion.
json Server::Hover(const json& params) {
  At at = Position(params);
  const Analysis* analysis = nullptr;
  std::string name;
  const SymbolInfo* symbol = SymbolAt(at, &analysis, &name);
  if (!analysis) return nullptr;
  std::string text;
  if (symbol) {
    text += "**" + symbol->name + "**: " + SymbolKindName(symbol->kind);
    if (symbol->kind == SymbolKind::kMacro) {
      text += ", " + std::to_string(symbol->macro_parameters) + " parameter" +
              (symbol->macro_parameters == 1 ? "" : "s") + ", " + std::to_string(symbol->macro_lines) +
              " body line" + (symbol->macro_lines == 1 ? "" : "s");
    } else {
      // For example, value 10 shows as " = 0x000A (10)".
      text += " = 0x" + Hex4(symbol->value) + " (" + std::to_string(symbol->value) + ")";
    }
    if (!symbol->definitions.empty()) {
      const Place& d = symbol->definitions.front();
      // The definition path is shown relative to the root, unless it lies outside the root and the
      // relative form would start with "..".
      std::filesystem::path shown = std::filesystem::path(d.path).lexically_relative(root_);
      std::string where = shown.empty() || shown.string().starts_with("..") ? d.path : shown.string();
      text += "\n\ndefined at " + where + ":" + std::to_string(d.line);
    } else if (symbol->kind == SymbolKind::kCommandLine) {
      text += "\n\ndefined on the command line (settings)";
    }
  }
  // Analysis lines count from 1, so the zero-based cursor line is shifted by one.
  if (const LineInfo* line = analysis->FindLine({at.path, at.line + 1})) {
    // The address and words are shown unless the name is a non-macro symbol on a line that expands
    // a macro.
    if (line->address && (!symbol || symbol->kind == SymbolKind::kMacro || line->expansion.empty())) {
      if (!text.empty()) text += "\n\n";
      text += "address 0x" + Hex4(*line->address) + ":";
      for (uint16_t w : line->words) text += " " + Hex4(w);
    }
    if (!line->expansion.empty() && (!symbol || symbol->kind == SymbolKind::kMacro)) {
      if (!text.empty()) text += "\n\n";
      text += "expands to:\n```\n";
      for (const std::string& l : line->expansion) text += l + "\n";
      text += "```";
    }
  }
  if (text.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

// Gathers definitions and/or references, then sorts them and removes duplicates. A line that names
// the symbol twice yields two locations, one per column. Lines outside the file's current text are
// skipped.
json Server::NameLocations(const Analysis& analysis, const SymbolInfo& symbol, bool definitions,
                           bool references) {
  std::vector<Place> places;
  if (definitions) places = symbol.definitions;
  for (const Place& place : references ? symbol.references : std::vector<Place>{}) {
    // The cross-reference counts the defining line too: it is a definition, not a use.
    bool defines = std::find(symbol.definitions.begin(), symbol.definitions.end(), place) !=
                   symbol.definitions.end();
    if (!defines || definitions) places.push_back(place);
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  json list = json::array();
  for (const Place& place : places) {
    const std::vector<std::string_view>& lines = LinesOf(place.path);
    if (place.line < 1 || static_cast<size_t>(place.line) > lines.size()) continue;
    for (size_t column : NameColumns(lines[place.line - 1], symbol.name, analysis.case_insensitive)) {
      list.push_back({{"uri", PathToUri(place.path)},
                      {"range", LineRange(place, static_cast<long long>(column),
                                          static_cast<long long>(column + symbol.name.size()))}});
    }
  }
  return list;
}

json Server::Definition(const json& params) {
  At at = Position(params);
  const Analysis* analysis = nullptr;
  std::string name;
  const SymbolInfo* symbol = SymbolAt(at, &analysis, &name);
  if (!symbol || symbol->definitions.empty()) return nullptr;
  // Only the first definition is kept, and the answer is the first occurrence of the name on that
  // line.
  SymbolInfo first = *symbol;
  first.definitions.resize(1);
  json list = NameLocations(*analysis, first, true, false);
  if (list.empty()) return nullptr;
  return list[0];
}

json Server::References(const json& params) {
  At at = Position(params);
  const Analysis* analysis = nullptr;
  std::string name;
  const SymbolInfo* symbol = SymbolAt(at, &analysis, &name);
  if (!symbol) return nullptr;
  // Declarations are left out unless the client asks for them with includeDeclaration.
  bool declaration = params.contains("context") && params["context"].is_object() &&
                     params["context"].value("includeDeclaration", false);
  return NameLocations(*analysis, *symbol, declaration, true);
}

json Server::Rename(const json& params) {
  At at = Position(params);
  std::string new_name = StringField(params, "newName");
  // A new name must start with a letter or one of _#:?@, be at most 32 characters, and not be a
  // statement keyword.
  static const std::regex kName("[A-Za-z_#:?@][A-Za-z0-9_#:?@]*");
  if (!std::regex_match(new_name, kName) || new_name.size() > 32) {
    throw RequestError{kInvalidParams, "not a symbol name: " + new_name};
  }
  if (LookupKeyword(statement_words, new_name.c_str())) {
    throw RequestError{kInvalidParams, new_name + " is a reserved word"};
  }
  const Analysis* analysis = nullptr;
  std::string name;
  const SymbolInfo* symbol = SymbolAt(at, &analysis, &name);
  if (!symbol) throw RequestError{kRequestFailed, "no symbol here to rename"};
  if (symbol->definitions.empty()) throw RequestError{kRequestFailed, symbol->name + " is not defined in the source"};
  // Renaming clashes only with a different symbol, found with the analysis's case folding;
  // renaming a symbol to its own name passes.
  if (const SymbolInfo* other = analysis->FindSymbol(new_name); other && other != symbol) {
    throw RequestError{kRequestFailed, new_name + " is already defined"};
  }
  // Edits are grouped by URI, one edit for each occurrence of the old name in its definitions and
  // references.
  json changes = json::object();
  for (const json& location : NameLocations(*analysis, *symbol, true, true)) {
    changes[location["uri"].get<std::string>()].push_back({{"range", location["range"]}, {"newText", new_name}});
  }
  return {{"changes", changes}};
}

json Server::Completion(const json& params) {
  At at = Position(params);
  const Analysis* analysis = AnalysisFor(at.path);
  const std::vector<std::string_view>& lines = LinesOf(at.path);
  std::string_view line = static_cast<size_t>(at.line) < lines.size() ? lines[at.line] : "";
  std::string_view before = line.substr(0, std::min<size_t>(at.character, line.size()));
  json items = json::array();
  // Within a LIST statement: the options and their values.
  bool in_list = false;
  // The cursor is in a LIST statement when LIST appears as a name before it with at least one
  // character after; for "  LIST " the column is 2, and 2 + 4 < 7.
  for (size_t column : NameColumns(before, "LIST", true)) {
    if (column + 4 < before.size()) in_list = true;
  }
  if (in_list) {
    for (const char* option : kListOptionNames) {
      items.push_back({{"label", std::string(option) + "="}, {"kind", kCkKeyword}, {"detail", "LIST option"}});
    }
    for (const KeywordEntry& word : option_words) {
      items.push_back({{"label", Upper(word.spelling)}, {"kind", kCkValue}, {"detail", "LIST value"}});
    }
    return {{"isIncomplete", false}, {"items", items}};
  }
  // Without an analysis, instructions are offered for the TZK10 model; an instruction the model
  // lacks is left out.
  int16_t model = analysis ? analysis->model : static_cast<int16_t>(tok::TZK10);
  for (const KeywordEntry& word : statement_words) {
    bool instruction = IsInstructionToken(word.token);
    if (instruction && !LookupInstruction(model, word.token)) continue;
    items.push_back({{"label", Upper(word.spelling)},
                     {"kind", kCkKeyword},
                     {"detail", instruction ? "instruction" : "directive"}});
  }
  if (analysis) {
    for (const SymbolInfo& s : analysis->symbols) {
      // EQU and command-line symbols both show as constants.
      int kind = s.kind == SymbolKind::kMacro   ? kCkModule
                 : s.kind == SymbolKind::kLabel ? kCkFunction
                 : s.kind == SymbolKind::kSet   ? kCkVariable
                                                : kCkConstant;
      items.push_back({{"label", s.name}, {"kind", kind}, {"detail", SymbolKindName(s.kind)}});
    }
  }
  return {{"isIncomplete", false}, {"items", items}};
}

json Server::DocumentSymbols(const json& params) {
  std::string path = PathField(params);
  const Analysis* analysis = AnalysisFor(path);
  json list = json::array();
  if (!analysis) return list;
  const std::vector<std::string_view>& lines = LinesOf(path);
  for (const SymbolInfo& s : analysis->symbols) {
    // Only symbols first defined in this file are listed. The selection is the first occurrence of
    // the name on that line, or column 0 when none is found, and the list is sorted by line.
    if (s.definitions.empty() || s.definitions.front().path != path) continue;
    const Place& d = s.definitions.front();
    if (d.line < 1 || static_cast<size_t>(d.line) > lines.size()) continue;
    std::vector<size_t> columns = NameColumns(lines[d.line - 1], s.name, analysis->case_insensitive);
    long long column = columns.empty() ? 0 : static_cast<long long>(columns.front());
    int kind = s.kind == SymbolKind::kMacro   ? kSkMethod
               : s.kind == SymbolKind::kLabel ? kSkFunction
               : s.kind == SymbolKind::kSet   ? kSkVariable
                                              : kSkConstant;
    list.push_back({{"name", s.name},
                    {"detail", SymbolKindName(s.kind)},
                    {"kind", kind},
                    {"range", LineRange(d, -1, -1)},
                    {"selectionRange", LineRange(d, column, column + static_cast<long long>(s.name.size()))}});
  }
  std::sort(list.begin(), list.end(), [](const json& x, const json& y) {
    return x["range"]["start"]["line"].get<long long>() < y["range"]["start"]["line"].get<long long>();
  });
  return list;
}

}  // namespace vorax::lsp
