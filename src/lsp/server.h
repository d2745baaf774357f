// The language server (vorax --lsp): JSON-RPC over a file descriptor and a stream.
// Messages are handled in their order. A text change marks the assemblies it touches;
// they are made again once no further message is waiting (so a burst of changes is
// assembled once, with the newest text) or before a request that needs them, and their
// diagnostics are published then.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/settings.h"
#include "lsp/transport.h"

namespace vorax::lsp {

// JSON-RPC and LSP error codes.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,
};

class Server {
 public:
  Server(int in_fd, std::ostream& out) : reader_(in_fd), out_(out) {}

  // Serves until the exit notification or the end of the input; the process's exit
  // code: 0 after shutdown and exit, 1 otherwise.
  int Serve();

  // Handles one message's text (exposed for the tests); the answers go to out.
  void HandleText(const std::string& content);
  // Makes the pending assemblies and publishes their diagnostics.
  void Refresh();
  bool exited() const { return exited_; }

 private:
  struct Document {
    std::string text;
    long long version = 0;
  };
  struct RequestError {
    int code;
    std::string message;
  };

  void Handle(const nlohmann::json& message);
  nlohmann::json Dispatch(const std::string& method, const nlohmann::json& params);
  void Notify(const std::string& method, const nlohmann::json& params);

  nlohmann::json Initialize(const nlohmann::json& params);
  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);
  void Changed(const std::string& path);

  nlohmann::json Hover(const nlohmann::json& params);
  nlohmann::json Definition(const nlohmann::json& params);
  nlohmann::json References(const nlohmann::json& params);
  nlohmann::json Rename(const nlohmann::json& params);
  nlohmann::json Completion(const nlohmann::json& params);
  nlohmann::json DocumentSymbols(const nlohmann::json& params);

  // The text of path: the open buffer's, else the file's (empty when unreadable).
  const std::string& TextOf(const std::string& path);
  // Its lines (kept until the text changes).
  const std::vector<std::string_view>& LinesOf(const std::string& path);
  // The analysis that covers path (the one whose main it is first), or nullptr.
  const Analysis* AnalysisFor(const std::string& path) const;
  // The file and the position of a request's textDocument and position.
  struct At {
    std::string path;
    long long line;  // 0-based
    long long character;
  };
  At Position(const nlohmann::json& params) const;
  // The symbol named at a position, with the analysis it belongs to.
  const SymbolInfo* SymbolAt(const At& at, const Analysis** analysis, std::string* name);
  // The places where a symbol's name stands: each definition and reference line's
  // whole-name columns.
  nlohmann::json NameLocations(const Analysis& analysis, const SymbolInfo& symbol, bool definitions,
                               bool references);
  nlohmann::json LineRange(const Place& place, long long begin, long long end);
  nlohmann::json PublishFor(const std::string& path, const std::vector<const Finding*>& findings);
  void LoadSettings();

  MessageReader reader_;
  std::ostream& out_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  std::string root_;
  nlohmann::json init_options_;
  Settings settings_;
  std::optional<std::string> settings_error_;

  std::map<std::string, Document> documents_;  // open buffers by absolute path
  std::map<std::string, std::string> overlay_;  // their texts, for the runs
  std::map<std::string, std::string> disk_;     // texts of files that are not open, read for a request
  std::map<std::string, std::vector<std::string_view>> lines_;  // LinesOf's, by path
  std::map<std::string, std::unique_ptr<Analysis>> analyses_;  // by main file
  std::set<std::string> changed_;                // files changed since the last refresh
  bool all_changed_ = false;
  bool pending_ = false;
  std::map<std::string, nlohmann::json> published_;  // the diagnostics last sent, by URI
};

// Runs the server on the standard input and output; the process's exit code.
int RunLanguageServer();

}  // namespace vorax::lsp
