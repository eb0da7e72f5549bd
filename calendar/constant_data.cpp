/*
 * Walks a list of text items with one shared position, which both reads advance; a read past the
 * end raises an error and leaves it unchanged.
 */
#include "constant_data.h"

#include "deskutils/errors.h"
#include "deskutils/numbers.h"

namespace calendar {

namespace {
constexpr int kOutOfData = 4;
}

std::string ConstantData::ReadDataItem() {
  if (next_ >= items_.size()) du::RaiseError(kOutOfData);
  return std::string(items_[next_++]);
}

int16_t ConstantData::ReadDataNumber() {
  double value = du::TextToNumber(ReadDataItem());
  // The range is tested before the cast, which could not hold a larger value.
  if (value < INT16_MIN || value > INT16_MAX) du::RaiseError(du::err::kOverflow);
  return static_cast<int16_t>(du::RoundToInteger(value));
}

}  // namespace calendar
