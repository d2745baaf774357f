// The entry point of vorax: one run over the process's arguments and console.

#include <iostream>
#include <string>
#include <vector>

#include "driver/assembly.h"
#include "driver/longopts.h"
#include "lsp/server.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (vorax::WantsLanguageServer(args)) return vorax::lsp::RunLanguageServer();
  int code = vorax::RunAssembler(args, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return code;
}
