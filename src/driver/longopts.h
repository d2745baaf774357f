// The long options: "--name", "--name=value" or "--name value". They choose how the run
// reports and ends (Reporting in runstate.h), or make it a disassembly (--disassemble,
// --output: DisassemblyRequest in runstate.h), and never change what the classic
// options do.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorax {

class Assembly;

// True when arg is written as a long option: two dashes and a name ("--" alone ends the
// options instead).
bool IsLongOption(const std::string& arg);

// Takes the long option args[i]; a value written as the next argument moves i on to it.
// --help and --version print their text to the standard output and stop the run with
// exit code 0; an unknown option or a bad value stops it with exit code 9.
void TakeLongOption(Assembly& a, const std::vector<std::string>& args, size_t& i);

// True when args ask for the language server: --lsp, alone (see src/lsp/server.h).
bool WantsLanguageServer(const std::vector<std::string>& args);

// The text of --help and the line of --version.
extern const char* const kUsageText;
std::string VersionLine();

}  // namespace vorax
