// The libraries under SDL print on stderr by themselves: Wayland when there is no Wayland
// display, ALSA on a machine without a sound card, FluidSynth on a MIDI file it cannot
// read. The game keeps quiet, so their messages go nowhere. Each hook is looked up by name
// and skipped when that library is not there.
#include <dlfcn.h>

#include <cstdarg>

#include "platform/sdl/layer.h"

namespace {

void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void IgnoreWayland(const char*, va_list) {}

template <typename Hook>
Hook Find(const char* name) {
  return reinterpret_cast<Hook>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void SilenceLibraries() {
  using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = Find<int (*)(AlsaHandler)>("snd_lib_error_set_handler")) set(IgnoreAlsa);
  if (auto set = Find<void (*)(void (*)(const char*, va_list))>("wl_log_set_handler_client")) set(IgnoreWayland);
  if (auto set = Find<void* (*)(int, void*, void*)>("fluid_set_log_function")) {
    for (int level = 0; level <= 4; ++level) set(level, nullptr, nullptr);  // panic to debug
  }
}
