#include "listing/list.h"

#include "driver/assembly.h"

namespace vorax {

void Listing::ListingInit() {
  line_text.Clear();
  line_start_address = 0;
  line_flags = static_cast<uint8_t>((line_flags & ~(LF_LISTED | LF_NO_ADDRESS)) | LF_NO_OPCODE);
  page_length = 51;
  source_width = 57;
  lines_on_page = 0;
  listing_line_number = 0;
  source_line_count = 0;
  page_number = 1;
  header_shown = title_shown = page_eject = false;
  truncate_lines = a_.state.output_format == tok::ICE;
  hide_lines = false;
  title_text.clear();
  subtitle_text.clear();
}

void Listing::ListLine() {}
void Listing::ListDataLine() {}
void Listing::ListContinuation() {}
void Listing::PageHeader() {}
int Listing::FindListOption(const char*) { return -1; }
void Listing::ApplyListOption(const char*, int32_t, const char*) {}

}  // namespace vorax
