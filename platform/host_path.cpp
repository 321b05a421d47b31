/*
 * Copies a game path into the caller's buffer with forward slashes, checking each part as it ends.
 */
#include "platform/host_path.h"

#include <cstring>

bool HostPath(const char* gamePath, char* out, std::size_t size) {
  if (size == 0) return false;
  out[0] = '\0';
  if (gamePath == nullptr) return false;
  const char* p = gamePath;
  if (p[0] == '.' && (p[1] == '\\' || p[1] == '/')) p += 2;
  // Tested after the prefix is dropped, so ".//a" is refused too.
  if (p[0] == '\\' || p[0] == '/' || p[0] == '\0') return false;
  std::size_t n = 0;
  const char* partStart = p;
  for (;; ++p) {
    const char c = *p;
    const bool end = (c == '\0' || c == '\\' || c == '/');
    if (end) {
      const std::size_t len = static_cast<std::size_t>(p - partStart);
      // Only a whole part counts: "a/../b" fails, "..a" passes.
      if (len == 2 && partStart[0] == '.' && partStart[1] == '.') {
        out[0] = '\0';
        return false;
      }
      partStart = p + 1;
    }
    if (c == '\0') break;
    // Keeps a byte for the terminator: size 4 takes "a/b", not "a/bc".
    if (n + 1 >= size) {
      out[0] = '\0';
      return false;
    }
    out[n++] = (c == '\\') ? '/' : c;
  }
  out[n] = '\0';
  return true;
}
