// Start-up, the window and its messages, shut-down.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/layer.h"

namespace {

std::string caption;
bool windowed = true;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screen = nullptr;    // the back buffer's copy in the renderer
SDL_Surface* backBuffer = nullptr;
bool composedInWindow = false;    // the back buffer is the window's own surface
bool closed = false;
bool active = true;
bool damaged = true;  // the window may no longer show what was last presented

void CloseDisplay() {
  if (backBuffer != nullptr && !composedInWindow) SDL_FreeSurface(backBuffer);
  if (screen != nullptr) SDL_DestroyTexture(screen);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  backBuffer = nullptr;
  composedInWindow = false;
  screen = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

// The game prints nothing of its own, so the layer says once why it stops.
int FailStart(const char* what) {
  std::fprintf(stderr, "plumbrick: %s: %s\n", what, SDL_GetError());
  CloseDisplay();
  return -1;
}

void HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closed = true;
  } else if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: closed = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: active = false; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: active = true; break;
      case SDL_WINDOWEVENT_ENTER:
      case SDL_WINDOWEVENT_LEAVE:
      case SDL_WINDOWEVENT_TAKE_FOCUS: break;
      default: damaged = true; break;  // exposed, shown, moved, resized, ...
    }
  } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    damaged = true;
  }
}

// SDL falls back on drivers that show nothing when there is no display; the game takes
// them only when asked for by name, as the layer's tests do.
bool ShowsNothingUnasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked == nullptr || std::strstr(asked, driver) == nullptr;
}

// The software renderer draws into the window's own surface and presents it as it is: a
// windowed game composes there directly and spares a copy into a texture and one out of
// it. Anything else (full screen scales; other renderers; other pixel layouts) keeps the
// back buffer of its own.
SDL_Surface* ComposableWindowSurface() {
  SDL_RendererInfo info{};
  if (!windowed || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w != SCREEN_W || surface->h != SCREEN_H) return nullptr;
  const SDL_PixelFormat& f = *surface->format;
  const bool argbLayout = f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u &&
                          f.Bmask == 0x000000FFu && (f.Amask == 0 || f.Amask == 0xFF000000u);
  return argbLayout ? surface : nullptr;
}

}  // namespace

SDL_Surface* LayerTarget() { return backBuffer; }
SDL_Surface* LayerBackBuffer() {
  ComposeDraws();
  return backBuffer;
}
SDL_Renderer* LayerRenderer() { return renderer; }
SDL_Window* LayerWindow() { return window; }

// Nothing is logged either way; the layer keeps no log file.
int EnableLogFile(int) { return 0; }

int SetWindowCaption(const char* text) {
  if (text == nullptr) return -1;
  caption = text;
  if (window != nullptr) SDL_SetWindowTitle(window, text);
  return 0;
}

int ChangeWindowMode(int wantWindowed) {
  if (window != nullptr) return -1;  // the mode is chosen once, before start-up
  windowed = wantWindowed != 0;
  return 0;
}

int InitializeSystem() {
  if (window != nullptr) return -1;
  // Each scene frees its pictures and loads the next ones, of the same sizes: kept in the
  // heap rather than handed back to the system and faulted in afresh, the memory is reused.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  SilenceLibraries();
  // The layer composes the back buffer itself; the renderer only shows it, and the software
  // one does that straight through the window system, cheaply on any machine, where SDL
  // would otherwise go through OpenGL. Environment variables of the same names override both.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game stands still while it is not the active window, so the pad may always be read;
  // without this a display with no window manager, which never gives focus, would mute it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return FailStart("cannot open the display");
  if (ShowsNothingUnasked()) {
    SDL_SetError("no display found");
    return FailStart("cannot open the display");
  }
  const Uint32 flags = SDL_WINDOW_SHOWN | (windowed ? 0u : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
  window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            SCREEN_W, SCREEN_H, flags);
  if (window == nullptr) return FailStart("cannot create the window");
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return FailStart("cannot draw into the window");
  if (!windowed) SDL_RenderSetLogicalSize(renderer, SCREEN_W, SCREEN_H);
  backBuffer = ComposableWindowSurface();
  composedInWindow = backBuffer != nullptr;
  if (!composedInWindow) {
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    backBuffer = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W, SCREEN_H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (screen == nullptr || backBuffer == nullptr) return FailStart("cannot draw into the window");
  }

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  StartPacing(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
  ResetDrawing();
  StartInput();
  StartSound();
  closed = false;
  active = true;
  damaged = true;
  return 0;
}

int TerminateSystem() {
  if (window == nullptr) return -1;
  StopSound();
  StopInput();
  DropDrawing();
  ReleaseImages();
  CloseDisplay();
  return 0;
}

int PumpWindowMessages() {
  if (window == nullptr || closed) return -1;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // While another window is active the game does not go on; a close still ends the wait.
  while (!active && !closed) {
    if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
  }
  CloseEndedMusic();
  return closed ? -1 : 0;
}

void ShowBackBuffer() {
  // An unchanged frame is not shown again; the caller still waits for the refresh.
  if (!ComposeFrame(damaged)) return;
  damaged = false;
  if (!composedInWindow) {
    SDL_UpdateTexture(screen, nullptr, backBuffer->pixels, backBuffer->pitch);
    SDL_RenderCopy(renderer, screen, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer);
}

int PresentBackBuffer() {
  if (backBuffer == nullptr) return -1;
  ShowBackBuffer();
  WaitForNextRefresh();
  return 0;
}
