#include "platform/sdl/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace Engine {

namespace {

/// The frame counter: frames a second over the last second or so, and the frame times.
void AddCounter(DrawList& list, const FrameStats& stats, int width, int height) {
  const FrameStats::Summary s = stats.Recent(60);
  if (s.frames == 0) return;
  char text[96];
  std::snprintf(text, sizeof text, "%.0f fps  %.1f ms (95th %.1f, worst %.1f)", s.fps, s.medianMs, s.p95Ms,
                s.worstMs);
  const float size = std::max(12.0f, static_cast<float>(height) / 60.0f);
  const Rect box{size * 0.5f, static_cast<float>(height) - size * 2.2f,
                 std::min(static_cast<float>(width) - size, size * 24.0f), size * 1.7f};
  list.AddRect(box, Color{0.0f, 0.0f, 0.0f, 0.6f});
  DrawList::Text label;
  label.text = text;
  label.pixelSize = size;
  label.box = {box.x + size * 0.4f, box.y, box.width - size * 0.8f, box.height};
  label.color = Color{1.0f, 1.0f, 0.6f, 1.0f};
  list.Add(std::move(label));
}

// Whether an OpenGL emulated by the processor (Mesa's llvmpipe) is passed over for the
// software renderer.
constexpr bool kSoftwareBeatsEmulatedGpu = true;

/// The name of the OpenGL renderer when it is the processor emulating a graphics card, else
/// empty (a real card, or not OpenGL at all).
std::string EmulatedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return {};
  const std::string text(reinterpret_cast<const char*>(name));
  for (const char* emulated : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"}) {
    if (text.find(emulated) != std::string::npos) return text;
  }
  return {};
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, int width, int height, bool paced,
                                             const std::string& renderer) {
  // The mouse must not also send touches (and touches not also clicks): each stroke would
  // count twice. Touch screens' mouse copies are dropped in PumpEvents.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("No window: the video system could not start: ") + SDL_GetError());
    return nullptr;
  }
  if (!SdlRenderBackend::StartLibraries()) return nullptr;
  if (width <= 0 || height <= 0) {
    // A phone-shaped window filling most of the display's height.
    SDL_Rect usable{0, 0, 1080, 1920};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::max(480, static_cast<int>(static_cast<float>(usable.h) * 0.9f));
    width = height * 9 / 16;
  }
  std::unique_ptr<GameWindow> w(new GameWindow());
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    Log::Error(std::string("No window could be opened: ") + SDL_GetError());
    return nullptr;
  }
  w->paced_ = paced;
  // Hints last for the process: each window says what it wants (or goes back to what the
  // environment says).
  if (renderer.empty()) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  else SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer.c_str());
  // Unpaced, the display must not hold frames back either.
  if (paced) SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
  else SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The software renderer shows its picture straight through the window system's shared
  // memory, not through a hidden texture of a graphics renderer (measured faster).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (paced ? SDL_RENDERER_PRESENTVSYNC : 0);
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  if (w->renderer_ && !(asked && *asked) && kSoftwareBeatsEmulatedGpu) {
    // The graphics card's renderer when there is a card; an OpenGL that the processor
    // emulates draws this game slower than our own software drawing does.
    if (const std::string gl = EmulatedGl(w->renderer_); !gl.empty()) {
      Log::Info("No graphics card (OpenGL is " + gl + "): drawing in software");
      SDL_DestroyRenderer(w->renderer_);
      w->renderer_ = nullptr;
    }
  }
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0) w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // The desktop's own arrow, shown all the time: over the interface the player points at
  // buttons with it, and the game never hides it.
  w->arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (w->arrow_) SDL_SetCursor(w->arrow_);
  SDL_ShowCursor(SDL_ENABLE);
  w->software_ = w->rendererName() == "software";
  w->backend_ = std::make_unique<SdlRenderBackend>(w->renderer_, 1, 1);
  w->Layout();
  Log::Info("Window open: " + std::to_string(width) + "x" + std::to_string(height) + " points, drawn with " +
            w->rendererName());
  return w;
}

GameWindow::~GameWindow() {
  backend_.reset();
  if (arrow_) SDL_FreeCursor(arrow_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GameWindow::rendererName() const {
  SDL_RendererInfo info;
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "none";
}

int GameWindow::bands() const { return software_ && backend_ ? backend_->bands() : 1; }

void GameWindow::Layout() {
  int dw = 1, dh = 1;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  drawableWidth_ = std::max(1, dw);
  drawableHeight_ = std::max(1, dh);
  // The largest 9:16 area that fits, centred; the rest stays black.
  if (drawableWidth_ * 16 > drawableHeight_ * 9) {
    viewHeight_ = drawableHeight_;
    viewWidth_ = std::max(1, drawableHeight_ * 9 / 16);
  } else {
    viewWidth_ = drawableWidth_;
    viewHeight_ = std::max(1, drawableWidth_ * 16 / 9);
  }
  viewX_ = (drawableWidth_ - viewWidth_) / 2;
  viewY_ = (drawableHeight_ - viewHeight_) / 2;
  backend_->SetSize(viewWidth_, viewHeight_);
  // SDL's software renderer draws into the window's picture in memory; a resize makes a new one.
  backend_->SetScreen(software_ ? SDL_GetWindowSurface(window_) : nullptr);
}

void GameWindow::ToScreen(float& x, float& y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Window points to drawable pixels (they differ on high-DPI displays), then into the
  // letterboxed screen.
  x = x * static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, ww)) - static_cast<float>(viewX_);
  y = y * static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, wh)) - static_cast<float>(viewY_);
}

bool GameWindow::PumpEvents(World& world) {
  const World::Scope current(world);
  if (&world != world_) {
    // A world's input starts on the mouse; a touch switches it over.
    world_ = &world;
    Input::SetPointerKind(PointerKind::Mouse);
  }
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) Layout();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Input::mouse().OnMouseCancel();
          Application::FocusChanged.Raise(false);  // a game in progress pauses
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::FocusChanged.Raise(true);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (Input::pointerKind() != PointerKind::Mouse) Input::SetPointerKind(PointerKind::Mouse);
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        ToScreen(x, y);
        Input::mouse().OnMouseButton(e.type == SDL_MOUSEBUTTONDOWN, x, y);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
        ToScreen(x, y);
        Input::mouse().OnMouseMove(x, y);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        if (Input::pointerKind() != PointerKind::Mouse) Input::SetPointerKind(PointerKind::Mouse);
        // Notches, fractions of one from a smooth wheel or touchpad; a wheel set to turn the
        // other way reports it, so away from the player stays positive.
        const float notches = e.wheel.preciseY;
        Input::mouse().OnMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (Input::pointerKind() != PointerKind::Touch) Input::SetPointerKind(PointerKind::Touch);
        // Finger positions are fractions of the window.
        const float x = e.tfinger.x * static_cast<float>(drawableWidth_) - static_cast<float>(viewX_);
        const float y = e.tfinger.y * static_cast<float>(drawableHeight_) - static_cast<float>(viewY_);
        auto& fingers = Input::fingers();
        if (e.type == SDL_FINGERDOWN) fingers.OnFingerDown(e.tfinger.fingerId, x, y);
        else if (e.type == SDL_FINGERMOTION) fingers.OnFingerMove(e.tfinger.fingerId, x, y);
        else fingers.OnFingerUp(e.tfinger.fingerId, x, y);
        break;
      }
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // The desktop's full-screen keys belong to the window; the game hears the rest.
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
          ToggleFullScreen();
          break;
        }
        if (key == SDLK_SPACE) Input::PressKey(Key::Space);
        if (key == SDLK_F3) counterShown_ = !counterShown_;
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) Input::PressKey(Key::Escape);
        if (key == SDLK_p) Input::PressKey(Key::P);
        break;
      }
      default: break;
    }
  }
  // The game sees the letterboxed picture as its screen, resized or not.
  Screen::SetSize(viewWidth_, viewHeight_);
  return open;
}

void GameWindow::Present(World& world) {
  DrawList list;
  SceneDrawer::Build(world, list, viewWidth_, viewHeight_);
  if (counterShown_) AddCounter(list, stats_, viewWidth_, viewHeight_);
  DrawFrame(list);
  SDL_RenderPresent(renderer_);
  const double now = Seconds();
  if (lastPresent_ >= 0.0) stats_.Add(now - lastPresent_);
  lastPresent_ = now;
}

void GameWindow::DrawFrame(const DrawList& list) {
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);  // the letterbox bars
  const SDL_Rect view{viewX_, viewY_, viewWidth_, viewHeight_};
  SDL_RenderSetViewport(renderer_, &view);
  backend_->Draw(list);
}

void GameWindow::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  // The desktop's own resolution: the picture keeps its 9:16 with bars at the sides.
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("The window could not switch to ") + (full ? "a window" : "full screen") + ": " +
                 SDL_GetError());
    return;
  }
  Log::Info(full ? "Window: back from full screen" : "Window: full screen");
  Layout();
}

bool GameWindow::SetIcon(const std::filesystem::path& svg) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(svg, ec)) {
    // Content of its own without the icon (a test's, a modder's): the desktop's default.
    Log::Info("The window has the desktop's default icon: there is no " + svg.string());
    return false;
  }
  SDL_RWops* stream = SDL_RWFromFile(svg.string().c_str(), "rb");
  SDL_Surface* icon = stream ? IMG_LoadSizedSVG_RW(stream, kIconSize, kIconSize) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (!icon) {
    Log::Warning("The window has no icon: " + svg.string() + " could not be drawn: " + IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

std::vector<OffscreenTarget::Pixel> GameWindow::DrawAndRead(const DrawList& list) {
  DrawFrame(list);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(viewWidth_) * static_cast<std::size_t>(viewHeight_) * 4);
  SDL_RenderSetViewport(renderer_, nullptr);
  const SDL_Rect view{viewX_, viewY_, viewWidth_, viewHeight_};
  if (SDL_RenderReadPixels(renderer_, &view, SDL_PIXELFORMAT_ABGR8888, rows.data(), viewWidth_ * 4) != 0) {
    Log::Error(std::string("The window's picture could not be read: ") + SDL_GetError());
    return {};
  }
  // ABGR8888 is R, G, B, A in memory on a little-endian machine, and on a big-endian one
  // too once read as bytes of the packed value; read it by its masks to be sure.
  std::vector<OffscreenTarget::Pixel> out(static_cast<std::size_t>(viewWidth_) * static_cast<std::size_t>(viewHeight_));
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
  for (int y = 0; y < viewHeight_; ++y) {
    for (int x = 0; x < viewWidth_; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, rows.data() + (static_cast<std::size_t>(viewHeight_ - 1 - y) * viewWidth_ + x) * 4, 4);
      OffscreenTarget::Pixel& p = out[static_cast<std::size_t>(y) * viewWidth_ + x];
      SDL_GetRGBA(value, format, &p.r, &p.g, &p.b, &p.a);
    }
  }
  SDL_FreeFormat(format);
  return out;
}

void GameWindow::SetLightMapRemadeEveryFrame(bool remade) { backend_->SetLightMapRemadeEveryFrame(remade); }

double GameWindow::Seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void GameWindow::WaitForFrameEnd(double frameStart, double frameSeconds) const {
  if (vsync_ || !paced_) return;
  const double left = frameStart + frameSeconds - Seconds();
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

}  // namespace Engine
