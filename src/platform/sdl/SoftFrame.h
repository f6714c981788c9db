#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/sdl/SoftBlit.h"

namespace Engine {

/// What our own loops draw into a screen in memory during one frame, kept in order and laid
/// down when the frame (or a piece of SDL's own drawing that must come after it) needs the
/// pixels: split into horizontal bands of the screen, one for each of a few worker threads,
/// which each draw every piece into their band alone and are all done before the call
/// returns. Each piece draws a pixel the same way whichever band it falls in, so the picture
/// is the same for any number of bands. The game never sees the workers: only the drawing
/// of the frame's pixels is shared out. Engine-internal.
class SoftFrame {
 public:
  SoftFrame();
  ~SoftFrame();
  SoftFrame(const SoftFrame&) = delete;
  SoftFrame& operator=(const SoftFrame&) = delete;

  /// The screen to draw on: `pixels` is its pixel (0, 0) (the view's top-left), `height`
  /// rows of `pitch` bytes. Lays down what is kept first.
  void SetScreen(std::uint8_t* pixels, int pitch, int height);
  /// The bands to split the screen into (at least 1; none thinner than kMinBandRows rows).
  void SetBands(int bands);
  int bands() const { return bands_; }
  static constexpr int kMinBandRows = 64;
  static constexpr int kMaxBands = 64;

  /// The bands a new frame is drawn in: the one set by SetDefaultBands (the --bands flag),
  /// else the environment's CRITTERLOOP_BANDS, else the machine's choice: half its cores, up
  /// to 4 (the rest are left to the game, the sound and the display), at least 1.
  static int DefaultBands();
  /// Sets DefaultBands for frames made from now on; 0 goes back to the environment's or the
  /// machine's choice.
  static void SetDefaultBands(int bands);
  /// The machine's choice for `cores` hardware threads (0: unknown).
  static int BandsForCores(unsigned cores);

  /// A rectangle of the screen (pixels, y down, [x0, x1) x [y0, y1)).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  /// Sets every pixel of `box` to `value` (four bytes in memory order).
  void Fill(const Box& box, std::uint32_t value);
  /// A premultiplied picture laid over the screen (SoftBlit::Over) or added onto it
  /// (SoftBlit::Add), tinted: its pixel (u, v) on the screen's (u + dx, v + dy), inside
  /// `box` only and each row inside its span. `opaque` (every pixel solid, no tint): copied.
  struct Picture {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    const SoftBlit::Span* spans = nullptr;  // one a row of the picture
    int alphaByte = 3;
    bool opaque = false;
  };
  void Lay(const Picture& picture, int dx, int dy, const Box& box, const std::uint16_t tint[4], bool additive);
  /// A picture made for this frame alone from `from` through `map` (SoftBlit::Resample: a
  /// part of a picture stretched, or turned where no turned copy is kept), its pixel (0, 0)
  /// on the screen's (box.x0, box.y0), laid over the screen or added onto it like Lay. Each
  /// band makes only its own rows of it, just before laying them down.
  void LayResampled(const SoftBlit::Picture& from, const SoftBlit::Mapping& map, const Box& box, int alphaByte,
                    const std::uint16_t tint[4], bool additive);
  /// Triangles (SoftBlit::FillTriangles): the corners and indices are copied.
  void Triangles(const SoftBlit::Target& target, const std::vector<SoftBlit::Corner>& corners,
                 const std::vector<int>& indices, bool additive, const SoftBlit::Picture* picture);
  /// Any other work done row by row: `rows(y0, y1)` draws rows [y0, y1) of the screen and
  /// touches nothing outside them (the light map's making and multiply).
  void Rows(std::function<void(int y0, int y1)> rows);

  /// Runs `work(y0, y1)` now over rows [0, rows) split into bands of at least `minRows`
  /// rows, one a worker, and returns once every band is done: for making a picture that is
  /// kept (a critter turned to a new heading) whose rows do not depend on one another.
  void Share(int rows, int minRows, const std::function<void(int y0, int y1)>& work);

  /// Called before anything kept is laid down (the backend has SDL's own queued drawing
  /// done first, so it stays under ours).
  void SetBeforeFlush(std::function<void()> before) { before_ = std::move(before); }
  /// Lays down everything kept, in order, band by band; returns once every band is done.
  void Flush();
  /// Whether anything is kept.
  bool pending() const { return !ops_.empty(); }

 private:
  enum class Kind { Fill, Lay, Resampled, Triangles, Rows };
  struct Op {
    Kind kind = Kind::Fill;
    Box box;
    std::uint32_t value = 0;
    Picture picture;
    int dx = 0, dy = 0;
    std::uint16_t tint[4] = {256, 256, 256, 256};
    bool additive = false;
    SoftBlit::Target target;
    SoftBlit::Picture texture;  // of the triangles, or what a Resampled picture is made from
    bool textured = false;
    SoftBlit::Mapping map;
    std::size_t corners = 0, cornerCount = 0, indices = 0, indexCount = 0;
    std::size_t rows = 0;  // into rows_
  };
  /// Draws every kept piece into rows [y0, y1).
  void DrawBand(int y0, int y1) const;
  /// Runs `work` over rows [0, rows) in bands of at least `minRows` rows: band 0 on the
  /// calling thread, the others on the workers.
  void RunInBands(int rows, int minRows, const std::function<void(int y0, int y1)>& work);
  void StartWorkers(int count);
  void StopWorkers();
  void Work(const std::stop_token& stop, int index, std::uint64_t seen);

  std::function<void()> before_;
  std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0, height_ = 0;
  int bands_ = 1;
  std::vector<Op> ops_;
  std::vector<SoftBlit::Corner> corners_;
  std::vector<int> indices_;
  std::vector<std::function<void(int, int)>> rows_;

  // The workers: each runs band index + 1 of each piece of work (the calling thread band 0).
  std::vector<std::jthread> workers_;
  std::mutex mutex_;
  std::condition_variable_any start_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;  // flushes begun
  int busy_ = 0;                  // workers still drawing this flush
  int flushBands_ = 1;            // the bands of the work under way
  int jobRows_ = 0;               // its rows
  const std::function<void(int, int)>* job_ = nullptr;  // what each band does
};

}  // namespace Engine
