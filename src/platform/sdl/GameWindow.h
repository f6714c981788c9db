#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameStats.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/OffscreenTarget.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace Engine {

class SdlRenderBackend;
class World;

/// The game's window: portrait, resizable, high-DPI aware, with the picture letterboxed to a
/// phone's 9:16 so the game looks the same on any desktop. It turns the window's mouse and
/// touch events into the game's touches (one stream at a time, never both) and draws the
/// world each frame. The desktop's conventions hold: F11 or Alt+Enter toggles full screen,
/// the arrow pointer always shows, and losing the player's attention is said to the game
/// (Application::FocusChanged). F3 shows and hides a frame counter in the picture's top-left
/// corner. One window per process.
class GameWindow {
 public:
  /// Opens the window at about width x height window points (0: a size that fits the
  /// display). Paced, frames keep to the display's refresh (or 60 a second where it does
  /// not pace them); unpaced, they come as fast as the machine draws them, for measuring.
  /// `renderer` names SDL's render driver to use ("software", "opengl", ...); empty, the
  /// window chooses (SDL_RENDER_DRIVER still has the last word). Nothing and an error line
  /// when no window can be opened.
  static std::unique_ptr<GameWindow> Open(const std::string& title, int width = 0, int height = 0,
                                          bool paced = true, const std::string& renderer = "");
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Handles the window's events since the last call, feeding the world's input and giving it
  /// the window's screen size. False once the player has closed the window.
  bool PumpEvents(World& world);
  /// Draws the world and shows it.
  void Present(World& world);
  /// A monotonic clock, in seconds.
  double Seconds() const;
  /// Sleeps what is left of a frame of `frameSeconds` begun at `frameStart` (when the
  /// display does not pace the frames itself, and the window is paced).
  void WaitForFrameEnd(double frameStart, double frameSeconds) const;
  /// The name of the renderer in use ("software", "opengl", ...).
  std::string rendererName() const;
  /// The picture the desktop shows for the window (its task bar, its switcher): an SVG
  /// drawn at 128 x 128. False, with a warning, when it cannot be drawn.
  bool SetIcon(const std::filesystem::path& svg);
  /// Full screen at the desktop's resolution, or back to the window.
  void ToggleFullScreen();
  /// Draws `list` as a frame is drawn, without showing it, and reads the picture back:
  /// viewWidth() x viewHeight() pixels, bottom row first, as OffscreenTarget::At counts them.
  /// What the window's renderer makes of a list, for tests; empty when it cannot be read.
  std::vector<OffscreenTarget::Pixel> DrawAndRead(const DrawList& list);
  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }
  /// Makes the light map afresh every frame, as moving lights would (for benchmarks).
  void SetLightMapRemadeEveryFrame(bool remade);
  /// The time from one present to the next, for every frame shown so far.
  const FrameStats& frameStats() const { return stats_; }
  /// Whether the frame counter is on the screen (F3 switches it).
  bool counterShown() const { return counterShown_; }
  void ShowCounter(bool shown) { counterShown_ = shown; }

 private:
  GameWindow() = default;
  /// Fits the 9:16 screen into the drawable area.
  void Layout();
  /// Clears the bars and draws the list into the letterboxed view.
  void DrawFrame(const DrawList& list);
  /// Window points (top-left origin) to the game screen's pixels (top-left origin).
  void ToScreen(float& x, float& y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  static constexpr int kIconSize = 128;
  std::unique_ptr<SdlRenderBackend> backend_;
  const World* world_ = nullptr;  // the world the events went to last; only compared
  bool vsync_ = false;
  bool paced_ = true;
  bool software_ = false;  // SDL's software renderer, drawing into the window's picture
  bool counterShown_ = false;
  FrameStats stats_;
  double lastPresent_ = -1.0;  // seconds
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int viewX_ = 0, viewY_ = 0, viewWidth_ = 1, viewHeight_ = 1;
};

}  // namespace Engine
