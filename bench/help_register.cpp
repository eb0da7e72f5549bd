// Registering a large help file (50 MB, 32,000 topics) reads it once, in a
// time within 3 times that of `grep -c` counting its topic markers in the
// same run; showing a topic reads only that topic's lines (bytes read as
// the kernel counts them, /proc/self/io).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "deskutils/console.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "help.h"
#include "help_state.h"

namespace {

constexpr int kTopics = 32000;
constexpr long kTargetBytes = 50L * 1000 * 1000;

long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Topics of about 1,560 bytes: 26 lines, some with tabs and links.
void WriteHelpFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  const long per_topic = kTargetBytes / kTopics;
  std::string text;
  for (int t = 1; t <= kTopics; ++t) {
    text = ".TOPIC:\r\nTopic " + std::to_string(t) + "\r\n";
    int line = 0;
    while (static_cast<long>(text.size()) < per_topic) {
      ++line;
      if (line % 7 == 0)
        text += "See also \x11Topic " + std::to_string(t % kTopics + 1) + "\x10 for more.\r\n";
      else if (line % 5 == 0)
        text += "\tIndented\tline with tabs and a few words of text here.\r\n";
      else
        text += "Line " + std::to_string(line) + " of the topic, a sentence of ordinary help text.\r\n";
    }
    out << text;
  }
}

// One run of grep counting the markers; 1e9 when it fails.
double GrepSeconds(const std::string& path) {
  auto start = std::chrono::steady_clock::now();
  // Read through a pipe: grep writing to /dev/null would stop at the
  // first match.
  std::string command = "grep -c '^\\.TOPIC:' '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 1e9;
  long count = 0;
  if (std::fscanf(pipe, "%ld", &count) != 1) count = 0;
  if (pclose(pipe) != 0 || count != kTopics) return 1e9;
  return Seconds(start);
}

}  // namespace

int main() {
  const std::string dir = std::filesystem::temp_directory_path() / ("bench_help_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/HELP.TXT";
  WriteHelpFile(path);
  const long size = static_cast<long>(std::filesystem::file_size(path));

  auto console = du::MakeHeadlessConsole();
  du::ConsoleScope scope(*console);
  // Best of several runs each, interleaved, so that a busy machine weighs
  // on both alike.
  double best = 1e9;
  double grep = 1e9;
  long read_by_register = 0;
  for (int run = 0; run < 7; ++run) {
    grep = std::min(grep, GrepSeconds(path));
    du::ResetFormsRuntime();
    help::ResetHelpState();
    du::CloseAllFiles();
    long before = BytesRead();
    auto start = std::chrono::steady_clock::now();
    int ok = 0;
    help::HelpRegister(path, ok);
    best = std::min(best, Seconds(start));
    read_by_register = BytesRead() - before;
    if (!ok) {
      std::fprintf(stderr, "help_register: registration failed\n");
      return 1;
    }
  }

  help::HelpState& h = help::TheHelp();
  const int topic = kTopics / 2;
  const long topic_bytes = h.tables.topicIndex[topic + 1].filePos - h.tables.topicIndex[topic].filePos;
  long before = BytesRead();
  help::HelpShowTopic("Topic " + std::to_string(topic));
  const long read_by_display = BytesRead() - before;

  du::ResetFormsRuntime();
  du::CloseAllFiles();
  std::filesystem::remove_all(dir);

  const double ratio = best / grep;
  // The file layer reads in blocks of 256 KiB; a display may read one
  // block more than its topic, never the file.
  constexpr long kBlock = 256 * 1024;
  const long display_limit = topic_bytes + kBlock;
  std::printf("help_register: %.3f s for %.1f MB, %d topics (%.2f x grep -c, target <= 3); "
              "reference grep -c: %.3f s; bytes read %ld of %ld (%.2f times the file)\n",
              best, size / 1e6, kTopics, ratio, grep, read_by_register, size,
              static_cast<double>(read_by_register) / size);
  std::printf("help_show_topic: %ld bytes read for a topic of %ld bytes (target <= %ld: one read "
              "block); the file is %ld bytes\n",
              read_by_display, topic_bytes, display_limit, size);
  bool pass = grep < 1e9 && ratio <= 3 && read_by_register < size + 2 * kBlock &&
              read_by_display <= display_limit;
  return pass ? 0 : 1;
}
