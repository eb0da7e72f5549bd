// Where the topic scanner takes its lines from: an open numbered file in
// the program, anything else in a test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "deskutils/files.h"

namespace help {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // True when nothing is left before the end of the file or a Ctrl+Z.
  virtual bool AtEnd() = 0;
  // At most limit bytes of the next line by the help file's line rules,
  // valid until the next read; when it is not whole, the next call goes on
  // with the same line. Past the end: error 62.
  virtual du::LinePart ReadLinePart(std::size_t limit) = 0;
  // 1-based position of the next byte to be read.
  virtual int32_t Position() = 0;
};

// The numbered file layer's reading of one open file.
class NumberedFileSource : public LineSource {
 public:
  explicit NumberedFileSource(int number) : number_(number) {}
  bool AtEnd() override;
  du::LinePart ReadLinePart(std::size_t limit) override;
  int32_t Position() override;

 private:
  int number_;
};

}  // namespace help
