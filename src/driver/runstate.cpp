#include "driver/runstate.h"

#include "isa/models.h"

namespace vorax {

void RunState::SetDefaults() {
  processor_model = tok::TZK10;
  output_format = tok::INHX8M;
  symbol_file_format = tok::STANDARD_SYMBOL_FILE;
  default_radix = tok::RADIX_HEX;
  case_insensitive = false;
  error_level = 1;
  tab_width = 0;
  options_given = 0;
  listing_off = false;
  expand_listing = true;
  file_register_limit = 0x7F;
  DeriveSettings();
}

void RunState::DeriveSettings() {
  bool ice = output_format == tok::ICE;
  write_ref_file = ice;
  write_map_file = ice;
  write_sym_file = !ice;
  if (const ProcessorModel* model = FindModel(processor_model)) {
    memory_size = model->second_pass_size;
  }
}

}  // namespace vorax
