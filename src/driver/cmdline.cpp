// Options are read from left to right and take effect when they are met, so a later
// /F, /P, /R, /W or /T overrides an earlier one and /R affects only the /D definitions
// after it. An argument that starts with "/" or "-" is an option, unless it is a path
// ("/" followed by a further "/" somewhere) or stands after "--". An argument that
// begins with "--" and goes on is a long option (longopts.cpp).

#include "driver/cmdline.h"


#include <cstdlib>
#include <ostream>

#include "driver/assembly.h"
#include "driver/longopts.h"
#include "input/numconv.h"
#include "isa/models.h"
#include "support/ascii.h"
#include "support/format.h"
#include "support/runstop.h"

namespace vorax {

// Printed to the error stream by /H, by /?, and by a command line with no arguments; each then
// stops the run with exit code 0.
const char* const kHelpText =
    "\n"
    "Syntax: VORAX [/options] <program>[.asm]\n"
    "\n"
    "Opt Arguments                           Description                     Default\n"
    "--- ----------------------------------- ------------------------------- -------\n"
    "\n"
    "/F  [ICE | INHX16 | INHX8S | INHX8M]    Specify Output Format           INHX8M\n"
    "/W  [0 | 1 | 2 | 3 ]                    Specify Error Reporting Level   1\n"
    "/W-<error code>                         Turn off Specific Error Code    NONE\n"
    "/P  TZK[ 10|11|20|30|31|40|41|42 ]      Specify Processor Type          TZK10\n"
    "/R  [HEX | DEC | OCT]                   Specify Default Radix           HEX\n"
    "/T  [<TABWIDTH>]                        Replace Tabs w/Specified Spaces TAB\n"
    "/I                                      Turn off Case Sensitivity       ON\n"
    "/H                                      Display Help Message\n"
    "/?                                      Display Help Message\n"
    "\n\n\n\n\n\n";

namespace {

// Callers rely on this never returning: the RunStop exception carries the exit code out of
// command-line parsing.
[[noreturn]] void Stop(Assembly& a, const std::string& text, int code) {
  a.err << text;
  throw RunStop{code};
}

// /P and -P are options, but /home/me/prog.asm is a file name because a second slash follows; an
// empty argument counts as a file name.
bool IsOption(const std::string& arg) {
  if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) return false;
  // An absolute path such as /home/me/prog.asm is a file name.
  return !(arg[0] == '/' && arg.find('/', 1) != std::string::npos);
}

void SelectFormat(Assembly& a, const std::string& word) {
  struct FormatWord {
    const char* keyword;
    int16_t code;
  };
  // Matching ignores case, so /F Inhx8m selects INHX8M; vexa is accepted but mapped to INHX16.
  static constexpr FormatWord kFormats[] = {
      {"vexa", tok::INHX16}, {"ice", tok::ICE},       {"inhx8m", tok::INHX8M},
      {"inhx8s", tok::INHX8S}, {"inhx16", tok::INHX16},
  };
  for (const FormatWord& f : kFormats) {
    if (EqualNoCase(f.keyword, word)) {
      if (f.keyword[0] == 'v') a.err << "VEXA format is no longer supported, using INHX16\n";
      a.state.output_format = f.code;
      return;
    }
  }
  // An empty word, which is what a /F at the end of the arguments passes, also stops the run here
  // with exit code 2.
  Stop(a, Format("Unknown format: %s\n", word.c_str()), 2);
}

void SelectProcessor(Assembly& a, const std::string& word) {
  const ProcessorModel* model = FindModelByKeyword(word.c_str());
  if (!model) Stop(a, Format("Unknown processor: %s\n", word.c_str()), 3);
  a.state.processor_model = model->code;
  a.state.memory_size = model->selected_size;
}

void SelectRadix(Assembly& a, const std::string& word) {
  // Only the first letter counts, so /R DECIMAL and /R D both select decimal; an empty word stops
  // the run with exit code 4.
  switch (word.empty() ? '\0' : ToUpperAscii(word[0])) {
    case 'H': a.state.default_radix = tok::RADIX_HEX; return;
    case 'D': a.state.default_radix = tok::RADIX_DEC; return;
    case 'O': a.state.default_radix = tok::RADIX_OCT; return;
    default: Stop(a, Format("Unknown radix: %s\n", word.c_str()), 4);
  }
}

// atoi reads leading digits and gives 0 when there are none: "12x" gives 12, an empty text gives
// 0.
int DecimalArgument(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

std::string ParseCommandLine(Assembly& a, const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  if (args.empty()) args.push_back("/h");

  std::string input;
  bool have_input = false;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The argument after an option letter that takes one; empty when none is left.
    auto next = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };

    // After "--" every argument is taken as the input, so a file named -x.asm can be given.
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    // TakeLongOption may advance i past an argument of the long option.
    if (!options_ended && IsLongOption(arg)) {
      TakeLongOption(a, args, i);
      continue;
    }
    if (options_ended || !IsOption(arg)) {
      if (have_input) {
        Stop(a, "Illegal command line argument, appears as multiple input files.  Exiting.\n", 10);
      }
      input = arg;
      have_input = true;
      continue;
    }

    // The option letter ignores case; a bare "/" or "-" yields '\0' and so the unknown-option exit
    // 9.
    char letter = arg.size() > 1 ? arg[1] : '\0';
    switch (ToUpperAscii(letter)) {
      case 'F':
        a.state.options_given |= kFormatGiven;
        SelectFormat(a, next());
        break;
      case 'P':
        a.state.options_given |= kProcessorGiven;
        SelectProcessor(a, next());
        break;
      case 'R':
        a.state.options_given |= kRadixGiven;
        SelectRadix(a, next());
        break;
      case 'W':
        // /W-305 suppresses message 305 (an unknown number exits 4); /W 2 takes the level from the
        // next argument, unchecked here.
        if (arg.size() > 2 && arg[2] == '-') {
          if (!a.diag.SuppressMessage(DecimalArgument(arg.substr(3)))) {
            Stop(a, "Unknown error number\n", 4);
          }
        } else {
          a.state.error_level = static_cast<uint16_t>(DecimalArgument(next()));
        }
        break;
      case 'T': {
        // The tab width may be attached (/T8) or be the next argument (/T 8).
        std::string rest = arg.substr(2);
        a.state.tab_width = static_cast<uint16_t>(DecimalArgument(rest.empty() ? next() : rest));
        break;
      }
      case 'I':
        a.state.case_insensitive = true;
        break;
      case 'M':
        break;
      case 'D':
        DefineCommandLineSymbol(a, next());
        break;
      case 'H':
      case '?':
        Stop(a, kHelpText, 0);
      default: {
        std::string text = "Unknown option: ";
        text += letter;
        text += '\n';
        Stop(a, text, 9);
      }
    }
  }
  // Checked after the loop because --disassemble may stand anywhere among the arguments.
  const DisassemblyRequest& disassembly = a.state.disassembly;
  if (disassembly.requested) {
    // The object file is the value of --disassemble; no program is assembled.
    if (have_input) Stop(a, "--disassemble reads one object file: no program may be given\n", 10);
    return input;
  }
  if (disassembly.to_file) Stop(a, "--output is an option of --disassemble\n", 9);
  if (!have_input) Stop(a, "Missing input file\n", 10);
  return input;
}

void DefineCommandLineSymbol(Assembly& a, const std::string& text) {
  size_t equals = text.find('=');
  // A definition without '=' stops the run with exit code 7.
  if (equals == std::string::npos) Stop(a, "Bad command line symbol definition, ignored", 7);
  std::string name = text.substr(0, equals);
  std::string digits = text.substr(equals + 1);
  char first = digits.empty() ? '\0' : ToUpperAscii(digits[0]);

  int32_t value;
  // Hex radix converts the whole value as hex; decimal radix reads a leading B as binary; octal
  // radix reads a leading A, C, E or F as hex, B as binary, D as decimal, and anything else as
  // octal.
  switch (a.state.default_radix) {
    case tok::RADIX_HEX:
      value = ConvertHex(a, digits.data());
      break;
    case tok::RADIX_DEC:
      value = first == 'B' ? ConvertBinary(a, digits.data()) : ConvertDecimal(a, digits.data());
      break;
    default:
      if (first == 'A' || first == 'C' || first == 'E' || first == 'F') {
        value = ConvertHex(a, digits.data());
      } else if (first == 'B') {
        value = ConvertBinary(a, digits.data());
      } else if (first == 'D') {
        value = ConvertDecimal(a, digits.data());
      } else {
        value = ConvertOctal(a, digits.data());
      }
      break;
  }

  // The value is cut to 16 bits; the lookup uses the case setting in force now, so a /I given
  // after this /D does not apply to it.
  if (a.symbols.AssignSymbol(name, static_cast<uint16_t>(value), true)) {
    a.symbols.FindSymbol(name, a.state.case_insensitive)->type = tok::IDENT;
  }
}

void DefinePredefinedSymbols(Assembly& a) {
  // With no model found, __PROCESSOR__ gets 0.
  const ProcessorModel* model = FindModel(a.state.processor_model);
  struct Predefined {
    const char* name;
    uint16_t value;
  };
  // Both cases of W and F are inserted, so the destination symbols resolve whether or not /I is
  // given: W is 0 and F is 1.
  const Predefined kSymbols[] = {
      {"W", 0}, {"w", 0}, {"F", 1}, {"f", 1},
      {"__PROCESSOR__", static_cast<uint16_t>(model ? model->number : 0)},
  };
  for (const Predefined& p : kSymbols) {
    a.symbols.InsertSymbol(p.name, tok::IDENT, p.value);
    // Replaces any flags the symbol had with SYM_ASSIGNED alone.
    a.symbols.FindSymbol(p.name, a.state.case_insensitive)->flags = SYM_ASSIGNED;
  }
}

}  // namespace vorax
