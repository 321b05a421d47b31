// plumbrick_damage FILE missing|half|random: damages one asset file for the fault scripts.
#include <cstdio>

#include "tests/faults/damage.h"

int main(int argc, char** argv) {
  const auto damage = argc == 3 ? DamageNamed(argv[2]) : std::nullopt;
  if (!damage) {
    std::fprintf(stderr, "usage: %s FILE missing|half|random\n", argv[0]);
    return 2;
  }
  if (DamageFile(argv[1], *damage)) return 0;
  std::fprintf(stderr, "%s: cannot damage %s\n", argv[0], argv[1]);
  return 1;
}
