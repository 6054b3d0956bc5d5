/*
 * Packs repeated two-byte words behind a marker byte and restores them from blocks cut at
 * arbitrary places. pack handles one whole buffer and keeps nothing, while unpack leaves an
 * unfinished group in carried for its next call. One stream therefore needs an object of its own,
 * its blocks in order and a flush after the last.
 */
#include "framework/services/RunLength.h"

namespace {

unsigned char at(const char* p, std::size_t i) { return static_cast<unsigned char>(p[i]); }

}  // namespace

std::string RunLength::pack(const char* p, std::size_t n, bool shifted) {
  std::string out;
  out.reserve(n + n / 8 + 4);
  std::size_t i = 0;
  while (i < n) {
    if (at(p, i) == marker) {
      out += static_cast<char>(marker);
      out += static_cast<char>(marker);
      ++i;
      continue;
    }
    // Repeats beyond the first word. The cap holds the written count at 252, because 253 would
    // read as an escaped marker. "ababab" gives copies = 2 and packs to FD 03 61 62.
    int copies = 0;
    if (i + 1 < n) {
      while (copies < maxRepeat - 1) {
        std::size_t next = i + 2 * static_cast<std::size_t>(copies + 1);
        if (next + 1 >= n || p[next] != p[i] || p[next + 1] != p[i + 1]) break;
        ++copies;
      }
    }
    if (copies >= 1) {
      out += static_cast<char>(marker);
      out += static_cast<char>(copies + 1);
      out += p[i];
      out += p[i + 1];
      i += 2 * static_cast<std::size_t>(copies + 1);
      continue;
    }
    out += p[i];
    ++i;
  }
  // Markers and counts are shifted too, wrapping at 256: FD becomes 27.
  if (shifted) {
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) + shiftOffset);
  }
  return out;
}

void RunLength::unpack(const char* p, std::size_t n, bool shifted, std::string& out) {
  std::string data;
  data.swap(carried);
  // Carried bytes were shifted back when they arrived, so only those from start on still need it.
  std::size_t start = data.size();
  data.append(p, n);
  if (shifted) {
    for (std::size_t i = start; i < data.size(); ++i) {
      data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) - shiftOffset);
    }
  }
  const char* d = data.data();
  std::size_t len = data.size();
  std::size_t j = 0;
  while (j < len) {
    if (at(d, j) != marker) {
      out += d[j++];
      continue;
    }
    if (j + 1 >= len) break;
    unsigned count = at(d, j + 1);
    if (count == marker) {
      out += static_cast<char>(marker);
      j += 2;
      continue;
    }
    // A count outside 2..252 cannot come from the packer: the marker is
    // taken as an ordinary byte so damaged data never expands wildly.
    if (count < 2 || count > maxRepeat) {
      out += d[j++];
      continue;
    }
    // The group's word is not complete yet, so its two or three bytes wait in carried.
    if (j + 4 > len) break;
    for (unsigned k = 0; k < count; ++k) {
      out += d[j + 2];
      out += d[j + 3];
    }
    j += 4;
  }
  carried.assign(d + j, len - j);
}

void RunLength::flush(std::string& out) {
  out += carried;
  carried.clear();
}
