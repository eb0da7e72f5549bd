/*
 * Forwards reads to a numbered file that it neither opens nor closes.
 */
#include "line_source.h"

namespace help {

bool NumberedFileSource::AtEnd() { return du::AtEndOfFile(number_); }
du::LinePart NumberedFileSource::ReadLinePart(std::size_t limit) { return du::ReadLinePart(number_, limit); }
// ScanTopics stores this as filePos, right after reading the name line.
int32_t NumberedFileSource::Position() { return du::FilePosition(number_); }

}  // namespace help
