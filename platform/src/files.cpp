#include "deskutils/files.h"

namespace du {

// Replaced by the file and device layer.
void CloseAllFiles() {}

}  // namespace du
