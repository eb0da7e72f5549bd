// Tabs of a topic line become blanks up to the next stop; the stops lie at
// the 1-based columns 4, 8, 12 and so on.
#pragma once

#include <string>
#include <string_view>

namespace help {

std::string ExpandTabs(std::string_view line);

}  // namespace help
