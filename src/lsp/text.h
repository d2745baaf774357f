// Text helpers of the language server: file URIs and paths, the lines of a text, the
// name under a position and the places of a name within a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorax::lsp {

// file:///a%20b/c.asm -> /a b/c.asm; an empty string for a URI of another scheme.
std::string UriToPath(std::string_view uri);
// The file URI of an absolute path, with the characters outside the unreserved set and
// "/" percent-encoded.
std::string PathToUri(std::string_view path);
// path made absolute against the current folder and normalised (no "." or "..").
std::string NormalPath(std::string_view path);

// The lines of text without their line ends (LF or CR LF; a 0x1A ends the text, as the
// assembler reads it).
std::vector<std::string_view> SplitLines(std::string_view text);

// Characters of a name as the scanner reads one: a start character, then name
// characters.
bool IsNameStart(char c);
bool IsNameChar(char c);

// The name (a run of name characters that begins with a start character) that covers
// column (or ends right at it) in line, as [begin, end); begin == end when none does.
struct Span {
  size_t begin = 0;
  size_t end = 0;
};
Span NameAt(std::string_view line, size_t column);

// The columns where name stands as a whole name in line, outside strings, character
// constants and the comment; case-blind when ignore_case.
std::vector<size_t> NameColumns(std::string_view line, std::string_view name, bool ignore_case);

// Applies an LSP content change's range (0-based line and character) to text.
void ReplaceRange(std::string& text, size_t start_line, size_t start_char, size_t end_line,
                  size_t end_char, std::string_view replacement);

}  // namespace vorax::lsp
