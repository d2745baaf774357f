/*
 * Resets the run state to its defaults, derives the file flags and memory size, and keeps the line
 * settings at the first pass's start so the second pass restores them.
 */
#include "driver/runstate.h"

#include "isa/models.h"

namespace vorax {

void RunState::SetDefaults() {
  *this = RunState{};
  DeriveSettings();
}

void RunState::DeriveSettings() {
  bool ice = output_format == tok::ICE;
  write_ref_file = ice;
  write_map_file = ice;
  write_sym_file = !ice;
  // An unknown model leaves memory_size as it was.
  if (const ProcessorModel* model = FindModel(processor_model)) {
    memory_size = model->second_pass_size;
  }
}

void RunState::KeepLineSettings() {
  pass_start_ = {default_radix, error_level, listing_off, expand_listing};
}

void RunState::RestoreLineSettings() {
  default_radix = pass_start_.default_radix;
  error_level = pass_start_.error_level;
  listing_off = pass_start_.listing_off;
  expand_listing = pass_start_.expand_listing;
}

}  // namespace vorax
