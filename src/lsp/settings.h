// The language server's settings: the classic options, the include folders and the
// main source, from the workspace's vorax.json and the client's initializationOptions
// (the latter win, key by key).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorax::lsp {

inline constexpr const char* kSettingsFileName = "vorax.json";

struct Settings {
  std::optional<std::string> processor;  // /P
  std::optional<std::string> format;     // /F
  std::optional<std::string> radix;      // /R
  bool case_insensitive = false;         // /I
  std::vector<std::string> defines;      // /D NAME=VALUE
  std::optional<int> error_level;        // /W n
  std::vector<int> hidden_messages;      // /W-n
  std::vector<std::string> include_dirs; // --include-dir, relative to the workspace root
  std::optional<std::string> main_file;  // relative to the workspace root; none: every open file not included

  // Takes the keys that settings holds (see docs/manual.md); a key of the wrong type
  // is an error (the text names the key).
  std::optional<std::string> Merge(const nlohmann::json& settings);
  // The command line of a run of main (an absolute path) from root.
  std::vector<std::string> Arguments(const std::string& root, const std::string& main) const;
};

}  // namespace vorax::lsp
