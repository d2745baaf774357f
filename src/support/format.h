// printf-style formatting into std::string, for the fixed output formats of the tool.
#pragma once

#include <cstdarg>
#include <string>

namespace vorax {

// Returns the text that printf would print for fmt and the arguments.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Appends the printf text for fmt and the arguments to out.
void AppendFormat(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace vorax
