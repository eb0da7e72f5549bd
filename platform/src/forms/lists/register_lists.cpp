/*
 * Registers a creator for each of the three list kinds, all sharing one drive source. The source
 * is called when a control is created, not at registration, so each new control gets the table it
 * supplies at that moment.
 */
#include "deskutils/forms/drive_lists.h"

#include <memory>

#include "deskutils/forms/design.h"
#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"

namespace du {

bool RegisterDriveListKinds(DriveSource drives) {
  // Shared ownership keeps the source alive in the creators after this function returns.
  auto source = std::make_shared<DriveSource>(std::move(drives));
  RegisterControlKind(kind::kDriveList, [source](LoadedForm& form, const ControlDesign& design,
                                                 int index) -> std::unique_ptr<Control> {
    return std::make_unique<lists::DriveListControl>(form, design, index, (*source)());
  });
  RegisterControlKind(kind::kDirList, [source](LoadedForm& form, const ControlDesign& design,
                                               int index) -> std::unique_ptr<Control> {
    return std::make_unique<lists::DirListControl>(form, design, index, (*source)());
  });
  RegisterControlKind(kind::kFileList, [source](LoadedForm& form, const ControlDesign& design,
                                                int index) -> std::unique_ptr<Control> {
    return std::make_unique<lists::FileListControl>(form, design, index, (*source)());
  });
  return true;
}

}  // namespace du
