// Where the topic scanner takes its lines from: an open numbered file in
// the program, anything else in a test.
#pragma once

#include <cstdint>
#include <string>

namespace help {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // True when nothing is left before the end of the file or a Ctrl+Z.
  virtual bool AtEnd() = 0;
  // The next line by the help file's line rules, into line (its buffer is
  // reused); past the end: error 62.
  virtual void ReadLine(std::string& line) = 0;
  // 1-based position of the next byte to be read.
  virtual int32_t Position() = 0;
};

// The numbered file layer's reading of one open file.
class NumberedFileSource : public LineSource {
 public:
  explicit NumberedFileSource(int number) : number_(number) {}
  bool AtEnd() override;
  void ReadLine(std::string& line) override;
  int32_t Position() override;

 private:
  int number_;
};

}  // namespace help
