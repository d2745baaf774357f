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
  if (const ProcessorModel* model = FindModel(processor_model)) {
    memory_size = model->second_pass_size;
  }
}

}  // namespace vorax
