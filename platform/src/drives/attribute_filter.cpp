/*
 * Decides whether a list shows an entry: each special attribute it has must be allowed, and an
 * entry with none needs show_normal.
 */
#include "deskutils/drives.h"

namespace du {

bool AttributeFilter::passes(const DirEntry& entry) const {
  bool hidden = entry.hidden(), system = entry.system(), read_only = entry.read_only;
  if (hidden && !show_hidden) return false;
  if (system && !show_system) return false;
  if (read_only && !show_read_only) return false;
  return hidden || system || read_only || show_normal;
}

}  // namespace du
