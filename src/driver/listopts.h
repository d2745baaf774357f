// The source's LIST options (and the texts of TITLE and SUBTITL): the run settings
// and the listing settings that a LIST statement changes.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// The code of a LIST option name (any case; E is W), or -1.
int FindListOption(const char* name);

// Applies one option with its value: L, X, P, F, W, R and S set run settings (P, F and
// R not when the command line gave them; values they cannot take are reported), N, C
// and T the listing's page length, line width and cutting of long lines; an unknown
// name is reported. Title and Subtitl with text set the listing's title or subtitle.
void ApplyListOption(Assembly& a, const char* name, int32_t value, const char* text = nullptr);

}  // namespace vorax
