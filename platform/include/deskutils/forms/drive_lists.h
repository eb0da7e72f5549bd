// The drive, directory and file lists of the forms runtime (kinds
// "drivelist", "dirlist" and "filelist"). A program that puts them on a
// form includes this header, which registers them.
#pragma once

#include <functional>

#include "deskutils/drives.h"

namespace du {

// Where the lists find their drives when a form loads them.
using DriveSource = std::function<const DriveTable&()>;

// Registers the three kinds over the given drives; registering again (a
// test with its own drives) replaces them for forms loaded later.
bool RegisterDriveListKinds(DriveSource drives);

inline const bool kDriveListKindsRegistered =
    RegisterDriveListKinds([]() -> const DriveTable& { return ProgramDrives(); });

}  // namespace du
