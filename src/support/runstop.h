// A stop of the run with a fixed exit code, unwound to the entry point.
#pragma once

namespace vorax {

// Thrown where a resource or the command line fails; the entry point catches it and
// returns exit_code. The text of the stop has been written before the throw.
struct RunStop {
  int exit_code;
};

}  // namespace vorax
