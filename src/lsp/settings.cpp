/*
 * Turns the settings JSON into option fields and the fields into a command line. Merge checks one
 * key at a time and returns the first error's text, or nothing when all keys were taken. Fields
 * set before a bad key keep their new values. Each key present replaces its field whole, so a
 * second Merge overrides the first key by key. Arguments reads the merged fields and builds the
 * run's arguments, ending with the main file.
 */
#include "lsp/settings.h"

#include <cstdio>
#include <filesystem>

namespace vorax::lsp {

std::optional<std::string> Settings::Merge(const nlohmann::json& j) {
  if (!j.is_object()) return std::string("settings must be an object");
  // An absent key leaves the field untouched and counts as success; only a present non-string
  // value fails.
  auto text = [&](const char* key, std::optional<std::string>& field) -> bool {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return false;
    field = j[key].get<std::string>();
    return true;
  };
  // The pair holds a pointer to the field, so the lambda writes into this object even though the
  // pair itself is a copy.
  for (auto [key, field] : {std::pair{"processor", &processor}, std::pair{"format", &format},
                            std::pair{"radix", &radix}, std::pair{"mainFile", &main_file}}) {
    if (!text(key, *field)) return std::string(key) + " must be a string";
  }
  if (j.contains("caseInsensitive")) {
    if (!j["caseInsensitive"].is_boolean()) return std::string("caseInsensitive must be true or false");
    case_insensitive = j["caseInsensitive"].get<bool>();
  }
  if (j.contains("errorLevel")) {
    if (!j["errorLevel"].is_number_integer()) return std::string("errorLevel must be a number");
    error_level = j["errorLevel"].get<int>();
  }
  if (j.contains("hideMessages")) {
    const nlohmann::json& list = j["hideMessages"];
    if (!list.is_array()) return std::string("hideMessages must be a list of numbers");
    // The list is cleared first, so a later Merge's list replaces an earlier one instead of adding
    // to it.
    hidden_messages.clear();
    for (const nlohmann::json& n : list) {
      if (!n.is_number_integer()) return std::string("hideMessages must be a list of numbers");
      hidden_messages.push_back(n.get<int>());
    }
  }
  if (j.contains("defines")) {
    const nlohmann::json& d = j["defines"];
    if (!d.is_object()) return std::string("defines must map names to values");
    // The radix is read in the loop above, so a radix given in this same object already governs
    // these numbers.
    defines.clear();
    for (auto it = d.begin(); it != d.end(); ++it) {
      if (it.value().is_string()) {
        defines.push_back(it.key() + "=" + it.value().get<std::string>());
      } else if (it.value().is_number_integer()) {
        // A number is written in the radix in force: hexadecimal unless "radix" says
        // otherwise, so it is given in that radix.
        long long v = it.value().get<long long>();
        // With radix unset, 255 becomes "FF" and then "0FF"; with "oct", 8 becomes "10"; with
        // "dec", 255 stays "255".
        std::string digits;
        std::string r = radix.value_or("hex");
        if (r == "dec") {
          digits = std::to_string(v);
        } else {
          char buffer[32];
          std::snprintf(buffer, sizeof buffer, r == "oct" ? "%llo" : "%llX", v);
          digits = buffer;
          // A leading 0 keeps a letter-first hex value such as FF from starting with a letter;
          // octal digits never need it.
          if (r != "oct" && !digits.empty() && !(digits[0] >= '0' && digits[0] <= '9')) digits = "0" + digits;
        }
        defines.push_back(it.key() + "=" + digits);
      } else {
        return "defines: the value of " + it.key() + " must be a string or a number";
      }
    }
  }
  if (j.contains("includeDirs")) {
    const nlohmann::json& list = j["includeDirs"];
    if (!list.is_array()) return std::string("includeDirs must be a list of folders");
    include_dirs.clear();
    for (const nlohmann::json& dir : list) {
      if (!dir.is_string()) return std::string("includeDirs must be a list of folders");
      include_dirs.push_back(dir.get<std::string>());
    }
  }
  return std::nullopt;
}

std::vector<std::string> Settings::Arguments(const std::string& root, const std::string& main) const {
  std::vector<std::string> args;
  // The radix first: /D values are read in the radix in force when they come.
  if (radix) args.insert(args.end(), {"/R", *radix});
  if (processor) args.insert(args.end(), {"/P", *processor});
  if (format) args.insert(args.end(), {"/F", *format});
  if (case_insensitive) args.push_back("/I");
  if (error_level) args.insert(args.end(), {"/W", std::to_string(*error_level)});
  for (int n : hidden_messages) args.push_back("/W-" + std::to_string(n));
  for (const std::string& d : defines) args.insert(args.end(), {"/D", d});
  for (const std::string& dir : include_dirs) {
    // A relative folder is joined to the workspace root; an absolute one is kept as given.
    std::filesystem::path p(dir);
    args.push_back("--include-dir=" + (p.is_absolute() ? p : std::filesystem::path(root) / p).string());
  }
  // The workspace root as the last folder: with it an INCLUDE is always looked for in
  // the including file's folder too, as with any --include-dir.
  args.push_back("--include-dir=" + root);
  // Ends the options, so main, which begins with a slash as the options do, is read as the source
  // file.
  args.push_back("--");
  args.push_back(main);
  return args;
}

}  // namespace vorax::lsp
