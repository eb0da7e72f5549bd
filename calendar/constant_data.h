// The program's constant data, read item by item in the order it is laid
// down, as a program reads its DATA lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace calendar {

class ConstantData {
 public:
  explicit ConstantData(std::span<const std::string_view> items) : items_(items) {}

  // The next item as text; past the last item: 4 "Out of DATA".
  std::string ReadDataItem();
  // The next item as a 16-bit whole number.
  int16_t ReadDataNumber();

 private:
  std::span<const std::string_view> items_;
  std::size_t next_ = 0;
};

}  // namespace calendar
