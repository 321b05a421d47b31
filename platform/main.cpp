// The OS entry point: one copy per run directory, then the game's WinMain.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace {

// The game rewrites its own image files while loading them, so two copies in one
// directory must never run at once. The lock lasts as long as the process.
bool AnotherCopyRunsHere() {
  const int fd = open("plumbrick.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;  // no lock to be had (a read-only directory): run all the same
  return flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

}  // namespace

int main() {
  if (AnotherCopyRunsHere()) return 0;
  return WinMain(nullptr, nullptr, nullptr, 0);
}
