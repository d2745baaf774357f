#include "listing/list.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "driver/assembly.h"
#include "support/format.h"

namespace vorax {

std::string ListingDate() {
  std::time_t when = 0;
  std::tm parts{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  errno = 0;
  long long seconds = epoch ? std::strtoll(epoch, &end, 10) : 0;
  if (epoch && *epoch && end && *end == '\0' && errno == 0) {
    when = static_cast<std::time_t>(seconds);
    gmtime_r(&when, &parts);
  } else {
    when = std::time(nullptr);
    localtime_r(&when, &parts);
  }
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The standard library's 24-character date text, as ctime() writes it.
  return Format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[parts.tm_wday], kMonths[parts.tm_mon],
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, 1900 + parts.tm_year);
}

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
  date_text = ListingDate();
}

void Listing::ListLine() {}
void Listing::ListDataLine() {}
void Listing::ListContinuation() {}
void Listing::PageHeader() {}
int Listing::FindListOption(const char*) { return -1; }
void Listing::ApplyListOption(const char*, int32_t, const char*) {}

}  // namespace vorax
