#include "graphics/displays.h"

namespace du {

namespace {

// Writes the frame to its file when it has changed and the program next
// reads the keyboard; input comes from the console's own back end.
class OffscreenDisplay : public Backend {
 public:
  OffscreenDisplay(const Frame& frame, Backend& inner, std::string file)
      : frame_(frame), inner_(inner), file_(std::move(file)) {}

  void present(Screen& screen) override {
    inner_.present(screen);
    if (file_.empty() || frame_.generation() == written_) return;
    if (WriteFramePng(frame_, file_)) written_ = frame_.generation();
  }
  void wait_input(EventQueue& queue, int timeout_ms) override { inner_.wait_input(queue, timeout_ms); }
  void shutdown() override { inner_.shutdown(); }
  void beep() override { inner_.beep(); }
  bool interactive() const override { return inner_.interactive(); }
  bool colour() const override { return inner_.colour(); }

 private:
  const Frame& frame_;
  Backend& inner_;
  std::string file_;
  uint64_t written_ = ~uint64_t{0};
};

}  // namespace

std::unique_ptr<Backend> MakeOffscreenDisplay(const Frame& frame, Backend& inner, std::string file) {
  return std::make_unique<OffscreenDisplay>(frame, inner, std::move(file));
}

}  // namespace du
