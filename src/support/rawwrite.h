// Writing a finished text to an output stream.
#pragma once

#include <ostream>
#include <string_view>

namespace vorax {

// Writes text as it stands: straight to the stream's buffer while the stream is good,
// as the text needs none of the stream's formatting and an output file's buffer keeps
// its own record of a failed write; else through the stream, which then writes nothing.
inline void WriteRaw(std::ostream& stream, std::string_view text) {
  if (std::streambuf* buffer = stream.rdbuf(); buffer != nullptr && stream.good()) {
    buffer->sputn(text.data(), static_cast<std::streamsize>(text.size()));
  } else {
    stream << text;
  }
}

}  // namespace vorax
