/*
 * Gives the current directory of the program's current drive.
 */
#include "deskutils/drives.h"
#include "deskutils/files.h"

namespace du {

std::string CurrentDirectory() {
  const DriveTable& drives = ProgramDrives();
  return drives.current_directory(drives.current_drive());
}

}  // namespace du
