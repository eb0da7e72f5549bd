// The PC speaker: square-wave tones through SDL2 audio, one after another;
// the terminal bell where no audio device opens.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "deskutils/console.h"
#include "deskutils/program.h"
#include "deskutils/textscreen.h"
#include "quiet_libraries.h"

namespace du {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr int kSampleRate = 44100;

struct Tone {
  long id = 0;
  int frequency = 0;
  long samples = 0;
};

// The tones waiting to sound, fed to the audio device's callback.
class Speaker {
 public:
  static Speaker& the() {
    static Speaker speaker;
    return speaker;
  }

  // Back once the tone has started; what the program wrote before it is
  // on the screen by then, and the tone's line is recorded then.
  void play(int frequency, int ticks) {
    if (Console* c = Console::current()) c->present();
    double seconds = ticks > 0 ? ticks / kTicksPerSecond : 0.0;
    if (!open_device()) {
      bell(seconds);
    } else {
      std::unique_lock lock(mutex_);
      long id = ++last_id_;
      queue_.push_back(Tone{id, frequency, static_cast<long>(seconds * kSampleRate + 0.5)});
      // The callback has taken it. The wait is bounded in case the device
      // stops calling back.
      double ahead = 1.0;
      for (const auto& t : queue_) ahead += static_cast<double>(t.samples) / kSampleRate;
      started_.wait_for(lock, std::chrono::duration<double>(ahead), [&] { return started_id_ >= id; });
    }
    record(frequency, ticks);
  }

  ~Speaker() {
    if (device_ > 0) {
      QuietLibraries quiet;
      SDL_CloseAudioDevice(device_);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

 private:
  void record(int frequency, int ticks) {
    std::string path = Setting("DESKUTILS_TONES");
    if (path.empty()) return;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
      std::fprintf(f, "%d %d\n", frequency, ticks);
      std::fclose(f);
    }
  }

  // The bell stands for a tone: it sounds when the tones before it are
  // over, and the next one waits for this one's length.
  void bell(double seconds) {
    auto now = std::chrono::steady_clock::now();
    if (bell_free_ > now) std::this_thread::sleep_until(bell_free_);
    if (Console* c = Console::current()) c->backend().beep();
    bell_free_ = std::max(now, bell_free_) +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(seconds));
  }

  bool open_device() {
    if (tried_) return device_ > 0;
    tried_ = true;
    // ALSA reports a missing device on the terminal the screen is on.
    QuietLibraries quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = kSampleRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      want.callback = &Speaker::callback;
      want.userdata = this;
      SDL_AudioSpec have{};
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_ > 0) {
        rate_ = have.freq;
        SDL_PauseAudioDevice(device_, 0);
      } else {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    return device_ > 0;
  }

  void mark_started(long id) {
    if (id <= started_id_) return;
    started_id_ = id;
    started_.notify_all();
  }

  static void callback(void* userdata, Uint8* stream, int len) {
    static_cast<Speaker*>(userdata)->fill(reinterpret_cast<int16_t*>(stream),
                                          len / static_cast<int>(sizeof(int16_t)));
  }

  void fill(int16_t* out, int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) {
      while (!queue_.empty() && queue_.front().samples <= 0) {
        mark_started(queue_.front().id);
        queue_.pop_front();
        phase_ = 0;
      }
      if (queue_.empty()) {
        out[i] = 0;
        continue;
      }
      Tone& tone = queue_.front();
      mark_started(tone.id);
      // The phase runs in whole samples times the frequency, so the
      // period stays exact over a long tone.
      int16_t level = 0;
      if (tone.frequency > 0) {
        long long period = rate_;
        long long position = (phase_ * tone.frequency) % period;
        level = position * 2 < period ? 6000 : -6000;
      }
      out[i] = level;
      ++phase_;
      --tone.samples;
    }
  }

  std::mutex mutex_;
  std::condition_variable started_;
  std::deque<Tone> queue_;
  long last_id_ = 0;
  long started_id_ = 0;
  long long phase_ = 0;
  int rate_ = kSampleRate;
  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::chrono::steady_clock::time_point bell_free_{};
};

}  // namespace

void PlayTone(int frequency, int ticks) { Speaker::the().play(frequency, ticks); }

}  // namespace du
