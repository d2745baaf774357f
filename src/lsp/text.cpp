/*
 * Helpers that map between LSP's file URIs, line and character positions and the source text. They
 * split text into lines, find the assembler name under a column, list the columns where a name
 * stands outside comments and strings, and apply a ranged edit to a buffer. Positions are byte
 * offsets within a line, and names follow one shared rule for their first and later characters.
 */
#include "lsp/text.h"

#include <algorithm>
#include <filesystem>

#include "support/ascii.h"

namespace vorax::lsp {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The offset of the start of line number line (0-based) in text; text.size() past the end.
size_t LineOffset(const std::string& text, size_t line) {
  size_t at = 0;
  for (size_t l = 0; l < line; ++l) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) return text.size();
    at = nl + 1;
  }
  return at;
}

}  // namespace

std::string UriToPath(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return {};
  uri.remove_prefix(kScheme.size());
  // file://host/path: only the local host (empty or "localhost") is a path here.
  if (!uri.starts_with('/')) {
    size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return {};
    uri.remove_prefix(slash);
  }
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // A '%' not followed by two hex digits is kept as a literal character.
    if (uri[i] == '%' && i + 2 < uri.size() && HexDigitValue(uri[i + 1]) >= 0 && HexDigitValue(uri[i + 2]) >= 0) {
      path += static_cast<char>(HexDigitValue(uri[i + 1]) * 16 + HexDigitValue(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

std::string PathToUri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    if (IsLetter(ch) || (c >= '0' && c <= '9') || ch == '-' || ch == '.' || ch == '_' ||
        ch == '~' || ch == '/') {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::string NormalPath(std::string_view path) {
  // Errors are ignored; in that case absolute yields an empty path.
  std::error_code ignored;
  return std::filesystem::absolute(std::filesystem::path(path), ignored).lexically_normal().string();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  // Text after the first 0x1A byte is treated as past the end of the file.
  if (size_t eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string_view> lines;
  size_t at = 0;
  // The <= keeps the line after a final newline: "a\n" gives "a" and "", and empty text gives one
  // empty line. The views point into text and are only valid while it lives.
  while (at <= text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    // A CR before the LF is dropped from the line.
    size_t end = nl > at && text[nl - 1] == '\r' ? nl - 1 : nl;
    lines.push_back(text.substr(at, end - at));
    at = nl + 1;
  }
  return lines;
}

bool IsNameStart(char c) { return IsLetter(c) || c == '_' || c == '#' || c == ':' || c == '?' || c == '@'; }

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

Span NameAt(std::string_view line, size_t column) {
  // A column just past a name still finds it: "call foo" at column 8 gives 5 to 8.
  if (column > line.size()) return {};
  size_t begin = column;
  while (begin > 0 && IsNameChar(line[begin - 1])) --begin;
  size_t end = column;
  while (end < line.size() && IsNameChar(line[end])) ++end;
  // A run that begins with a digit is a number; its name part does not start there.
  while (begin < end && !IsNameStart(line[begin])) ++begin;
  // For "12ab" at column 0 the name part starts at 2, after the cursor, so nothing is found.
  if (begin > column || begin == end) return {};
  // The run must not continue a number (0x1F) or another name before begin.
  if (begin > 0 && IsNameChar(line[begin - 1])) return {};
  return {begin, end};
}

std::vector<size_t> NameColumns(std::string_view line, std::string_view name, bool ignore_case) {
  std::vector<size_t> columns;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // Text after ';' is a comment and is not searched.
    if (c == ';') break;
    if (c == '"' || c == '\'') {
      size_t close = line.find(c, i + 1);
      // An unmatched quote runs to the line's end, as the scanner reads it.
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    if (IsNameChar(c)) {
      size_t start = i;
      while (i < line.size() && IsNameChar(line[i])) ++i;
      std::string_view word = line.substr(start, i - start);
      // A word must match whole and start like a name: in "ld a,'a' ; a" the name "a" is found at
      // column 3 only.
      if (IsNameStart(word[0]) && word.size() == name.size() &&
          (ignore_case ? EqualNoCase(word, name) : word == name)) {
        columns.push_back(start);
      }
      continue;
    }
    ++i;
  }
  return columns;
}

void ReplaceRange(std::string& text, size_t start_line, size_t start_char, size_t end_line,
                  size_t end_char, std::string_view replacement) {
  auto offset = [&](size_t line, size_t character) {
    size_t at = LineOffset(text, line);
    size_t line_end = text.find('\n', at);
    if (line_end == std::string::npos) line_end = text.size();
    // A character past the line's end is clamped to that end, so an edit never spills into the
    // next line.
    return std::min(at + character, line_end);
  };
  size_t from = offset(start_line, start_char);
  // An end before the start gives an empty range, which is a pure insertion. For "abc\ndef",
  // replacing (0,1) to (1,1) with "X" gives "aXef".
  size_t to = std::max(from, offset(end_line, end_char));
  text.replace(from, to - from, replacement);
}

}  // namespace vorax::lsp
