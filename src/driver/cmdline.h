// The command line: options, the input argument, /D symbols, the help text, and the
// symbols that exist before the source is read.
#pragma once

#include <string>
#include <vector>

namespace vorax {

class Assembly;

// Reads every argument and returns the input argument; stops the run with the help
// text, or with a failure text and its exit code when an argument is not accepted.
std::string ParseCommandLine(Assembly& a, const std::vector<std::string>& args);

// The /D handler: name=value, the value converted by the current default radix.
void DefineCommandLineSymbol(Assembly& a, const std::string& text);

// Makes W, w, F, f and __PROCESSOR__.
void DefinePredefinedSymbols(Assembly& a);

// The help text, line by line as printed.
extern const char* const kHelpText;

}  // namespace vorax
