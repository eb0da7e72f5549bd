/*
 * Passes each scanner request to the numbered file layer, which keeps the read position itself.
 */
#include "line_source.h"

#include "deskutils/files.h"

namespace help {

bool NumberedFileSource::AtEnd() { return du::AtEndOfFile(number_); }
void NumberedFileSource::ReadLine(std::string& line) { du::ReadLine(number_, line); }
int32_t NumberedFileSource::Position() { return du::FilePosition(number_); }

}  // namespace help
