#include <algorithm>
#include <unordered_set>

#include "deskutils/drives.h"
#include "deskutils/screen.h"
#include "utf8.h"

namespace du {

namespace {

constexpr char kStandIn = '_';

// The code of one decoded character in a DOS name. Below 32 the code page
// has control codes, which no name carries, and DOS paths cannot hold
// blanks, tabs, brackets or backslashes.
char NameCode(char32_t ch) {
  if (ch < 0x80) {
    if (ch <= ' ' || ch == 0x7F || ch == '[' || ch == ']' || ch == '\\') return kStandIn;
    if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
    return static_cast<char>(ch);
  }
  uint8_t code = UnicodeToCp437(ch);
  return code ? static_cast<char>(code) : kStandIn;
}

// The length of the well-formed UTF-8 sequence at text[at], and its
// character; 0 when the bytes there are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& ch) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {
    ch = lead;
    return 1;
  }
  Utf8Lead first = LeadOf(lead);
  std::size_t length = static_cast<std::size_t>(first.continuation) + 1;
  if (first.continuation == 0 || at + length > text.size()) return 0;
  ch = first.value;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char b = byte(at + i);
    if (b < (i == 1 ? first.min_next : 0x80) || b > (i == 1 ? first.max_next : 0xBF)) return 0;
    ch = (ch << 6) | (b & 0x3F);
  }
  return length;
}

// The name with "~n" before its extension: the part after its last dot,
// unless that dot begins the name.
std::string Numbered(const std::string& name, unsigned n) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) dot = name.size();
  return name.substr(0, dot) + "~" + std::to_string(n) + name.substr(dot);
}

}  // namespace

std::string DosName(std::string_view host_name) {
  std::string out;
  out.reserve(host_name.size());
  for (std::size_t at = 0; at < host_name.size();) {
    char32_t ch;
    std::size_t length = DecodeUtf8(host_name, at, ch);
    if (length == 0) {
      out += static_cast<char>(host_name[at]);
      ++at;
    } else {
      out += NameCode(ch);
      at += length;
    }
  }
  return out;
}

DirListing::DirListing(std::vector<DirEntry> entries) : entries_(std::move(entries)) {
  const auto count = static_cast<uint32_t>(entries_.size());
  for (auto& e : entries_) e.dos_name = DosName(e.name);
  by_name_.resize(count);
  for (uint32_t i = 0; i < count; ++i) by_name_[i] = i;
  // Alike names side by side, each run in the byte order of its host names.
  std::sort(by_name_.begin(), by_name_.end(), [&](uint32_t a, uint32_t b) {
    const DirEntry &x = entries_[a], &y = entries_[b];
    int c = x.dos_name.compare(y.dos_name);
    return c != 0 ? c < 0 : x.name < y.name;
  });
  // Every name as it came out is taken, and so is each number given; the
  // numbers go in once all are chosen, so that find still sees the names
  // as they came out.
  std::vector<std::pair<uint32_t, std::string>> numbers;
  std::unordered_set<std::string> given;
  for (uint32_t i = 0; i < count;) {
    const std::string& name = entries_[by_name_[i]].dos_name;
    uint32_t run = i + 1;
    unsigned n = 1;
    for (; run < count && entries_[by_name_[run]].dos_name == name; ++run) {
      std::string numbered;
      do numbered = Numbered(name, n++);
      while (given.count(numbered) || find(numbered));
      given.insert(numbered);
      numbers.emplace_back(by_name_[run], std::move(numbered));
    }
    i = run;
  }
  if (!numbers.empty()) {
    for (auto& [index, name] : numbers) entries_[index].dos_name = std::move(name);
    std::sort(by_name_.begin(), by_name_.end(),
              [&](uint32_t a, uint32_t b) { return entries_[a].dos_name < entries_[b].dos_name; });
  }
  for (uint32_t i = 0; i < count; ++i) {
    const DirEntry& e = entries_[i];
    if (e.kind == EntryKind::Directory && !e.hidden()) subdirectories_.push_back(i);
    bytes_ += sizeof(DirEntry) + sizeof(uint32_t) + e.name.capacity() + e.dos_name.capacity();
  }
  bytes_ += sizeof(*this) + subdirectories_.size() * sizeof(uint32_t);
}

const DirEntry* DirListing::find(std::string_view dos_name) const {
  auto it = std::lower_bound(by_name_.begin(), by_name_.end(), dos_name,
                             [&](uint32_t a, std::string_view name) { return entries_[a].dos_name < name; });
  if (it == by_name_.end() || entries_[*it].dos_name != dos_name) return nullptr;
  return &entries_[*it];
}

const DirEntry* DirListing::find_host(std::string_view host_name) const {
  for (const auto& e : entries_)
    if (e.name == host_name) return &e;
  return nullptr;
}

}  // namespace du
