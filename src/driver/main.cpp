// The entry point of vorax: one run over the process's arguments and console.

#include <iostream>
#include <string>
#include <vector>

#include "driver/assembly.h"
#include "driver/console.h"
#include "driver/longopts.h"
#include "lsp/server.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (vorax::WantsLanguageServer(args)) return vorax::lsp::RunLanguageServer();
  vorax::ConsoleBuf out_buf(1), err_buf(2);
  out_buf.Pair(&err_buf);
  err_buf.Pair(&out_buf);
  std::ostream out(&out_buf), err(&err_buf);
  int code = vorax::RunAssembler(args, out, err);
  out.flush();
  err.flush();
  return code;
}
