// Long options follow the GNU conventions (getopt_long without abbreviations): a value
// is written after "=" or as the next argument, a later option overrides an earlier
// one, and --help and --version print to the standard output and end the run with
// exit code 0 (nothing but their text: no banner). An unknown long option keeps the
// classic refusal "Unknown option: -" with exit code 9.

#include "driver/longopts.h"

#include <ostream>

#include "driver/assembly.h"
#include "support/runstop.h"
#include "version.h"

namespace vorax {

// Printed as it stands by --help through PrintAndStop, with nothing before or after it, so it
// carries its own final newline.
const char* const kUsageText =
    "Usage: vorax [options] program[.asm]\n"
    "\n"
    "Long options (a value as --name=value or --name value):\n"
    "  --help                     print this text and exit\n"
    "  --version                  print the version and exit\n"
    "  --status=classic|posix     exit status: classic 30 + the number of Warning,\n"
    "                             Fatal and Critical messages (default); posix 0,\n"
    "                             or 1 when a Fatal or Critical message was met (also\n"
    "                             one hidden by /W), and then no object file is kept\n"
    "  --warnings-as-errors       with --status=posix, a shown Warning fails the run\n"
    "  --diagnostics=classic|gnu  console message lines as FILE:LINE: severity: text [n]\n"
    "                             with gnu; classic by default\n"
    "  --quiet                    no banner and no summary when the run is clean\n"
    "  --include-dir=DIR          an INCLUDE file not found as written is looked for\n"
    "                             in the including file's folder, then in each DIR\n"
    "                             in the order given (repeatable)\n"
    "  --output-dir=DIR           writes the output files into DIR\n"
    "  --depfile=FILE             writes a make dependency file when the run puts its\n"
    "                             object file in place\n"
    "  --disassemble=FILE         reads the object file FILE (of format /F, for model\n"
    "                             /P) and prints it as a source to the standard output;\n"
    "                             with inhx8s, FILE is either file of the pair\n"
    "  --output=FILE              with --disassemble, writes the source to FILE\n"
    "  --lsp                      runs as a language server on the standard input and\n"
    "                             output (no other argument)\n"
    "\n"
    "Classic options (a letter after \"/\" or \"-\", in either case):\n"
    "  /F format                  ice, inhx16, inhx8s or inhx8m (default)\n"
    "  /P model                   tzk10 (default), tzk11, tzk20, tzk30, tzk31, tzk40,\n"
    "                             tzk41 or tzk42\n"
    "  /R radix                   hex (default), dec or oct\n"
    "  /W level                   lowest severity shown: 0 Comment, 1 Warning (default),\n"
    "                             2 Fatal, 3 Critical\n"
    "  /W-n                       hides message n (1 to 73)\n"
    "  /T width                   tabs in the listing expanded to width (also /Twidth)\n"
    "  /I                         symbol names compared without regard to case\n"
    "  /D name=value              defines a symbol\n"
    "  /H, /?                     prints the classic help text\n"
    "\n"
    "\"--\" ends the options; an argument after it is the program's name.\n";

std::string VersionLine() { return std::string("vorax ") + VORAX_VERSION + "\n"; }

bool WantsLanguageServer(const std::vector<std::string>& args) {
  // Only the single argument "--lsp" selects the server; next to any other argument, --lsp reaches
  // TakeLongOption and is refused with code 9.
  return args.size() == 1 && args[0] == "--lsp";
}

bool IsLongOption(const std::string& arg) {
  // The length test keeps "--" alone, which ends the options, out; "---x" passes and yields the
  // name "-x", which is then refused as unknown.
  return arg.size() > 2 && arg[0] == '-' && arg[1] == '-';
}

namespace {

// The message goes to the error stream, and the thrown RunStop carries exit code 9 out of option
// parsing, so nothing after the call runs.
[[noreturn]] void Refuse(Assembly& a, const std::string& text) {
  a.err << text;
  throw RunStop{9};
}

// The reporting flag is set before the text is written and the RunStop with code 0 is thrown.
[[noreturn]] void PrintAndStop(Assembly& a, const std::string& text) {
  a.state.reporting.information_only = true;
  a.out << text;
  throw RunStop{0};
}

// value must be one of the two words; true for the second.
bool Choose(Assembly& a, const std::string& name, const std::string& value, const char* first,
            const char* second) {
  // The match is exact and case sensitive, so "POSIX" is refused; Refuse never returns, so the
  // function needs no final return.
  if (value == first) return false;
  if (value == second) return true;
  Refuse(a, "Unknown value for --" + name + ": " + value + "\n");
}

}  // namespace

void TakeLongOption(Assembly& a, const std::vector<std::string>& args, size_t& i) {
  const std::string& arg = args[i];
  size_t equals = arg.find('=');
  // For "--status=posix", equals is 8 and the name is substr(2, 6), "status"; with no "=", the
  // rest after the dashes is the name, and "--=x" gives an empty name, which is refused as
  // unknown.
  const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  Reporting& r = a.state.reporting;

  // These options take no value, so i is never advanced for them; "--quiet=1" is refused rather
  // than read as a value.
  if (name == "help" || name == "version" || name == "quiet" || name == "warnings-as-errors") {
    if (equals != std::string::npos) Refuse(a, "Option --" + name + " takes no value\n");
    if (name == "help") PrintAndStop(a, kUsageText);
    if (name == "version") PrintAndStop(a, VersionLine());
    (name == "quiet" ? r.quiet : r.warnings_as_errors) = true;
    return;
  }
  // The language server is a program of its own (main.cpp): never part of a run.
  if (name == "lsp") Refuse(a, "Option --lsp takes no other argument\n");

  // Unknown names are refused before any value is read, so the argument after an unknown option is
  // not taken as its value.
  if (name != "status" && name != "diagnostics" && name != "include-dir" && name != "output-dir" &&
      name != "depfile" && name != "disassemble" && name != "output") {
    Refuse(a, "Unknown option: -\n");
  }
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    Refuse(a, "Missing value for --" + name + "\n");
  }
  FilePlaces& places = a.state.places;
  DisassemblyRequest& disassembly = a.state.disassembly;
  if (name == "status") {
    r.posix_status = Choose(a, name, value, "classic", "posix");
  } else if (name == "diagnostics") {
    r.gnu_diagnostics = Choose(a, name, value, "classic", "gnu");
  } else if (value.empty()) {
    Refuse(a, "Missing value for --" + name + "\n");
  } else if (name == "include-dir") {
    // Include folders build up in the order given, while every other value is replaced by a later
    // occurrence of its option.
    places.include_dirs.push_back(value);
  } else if (name == "output-dir") {
    places.output_dir = value;
  } else if (name == "depfile") {
    places.depfile = value;
  } else if (name == "disassemble") {
    disassembly.requested = true;
    disassembly.object_file = value;
  } else {
    disassembly.to_file = true;
    disassembly.output = value;
  }
}

}  // namespace vorax
