/*
 * Keeps a frame's drawing calls as a list of pieces and later lays them down in order, sharing the
 * screen's rows out between threads. Fill, Lay, LayResampled, Triangles and Rows only add to the
 * list; Flush runs DrawBand over it through RunInBands and then empties it. Share uses the same
 * threads for work that runs at once. The calling thread takes the first band and workers take the
 * others, each job being handed over through fields guarded by mutex_ and a rising generation_.
 * Pixels, spans and textures are kept by pointer, so they must stay valid until the flush.
 */
#include "platform/sdl/SoftFrame.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace Engine {

namespace {

std::atomic<int> chosenBands{0};  // set by SetDefaultBands; 0 for none

}  // namespace

// Halving 0 or 1 gives 0, which the clamp lifts to 1; 6 cores give 3 bands and 16 stop at 4.
int SoftFrame::BandsForCores(unsigned cores) { return std::clamp(static_cast<int>(cores / 2), 1, 4); }

int SoftFrame::DefaultBands() {
  if (const int chosen = chosenBands.load()) return chosen;
  if (const char* text = std::getenv("CRITTERLOOP_BANDS"); text && *text) {
    int bands = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, bands);
    // The whole text has to be a number in range: "4x" stops before the end and is refused, as are
    // "0" and "65".
    if (error == std::errc{} && at == end && bands >= 1 && bands <= kMaxBands) return bands;
    Log::WarnOnce("CRITTERLOOP_BANDS=\"" + std::string(text) + "\" is not a band count from 1 to " +
                  std::to_string(kMaxBands) + "; the machine's choice is used");
  }
  return BandsForCores(std::thread::hardware_concurrency());
}

void SoftFrame::SetDefaultBands(int bands) { chosenBands.store(std::clamp(bands, 0, kMaxBands)); }

SoftFrame::SoftFrame() : bands_(DefaultBands()) {}

// The workers must be joined here: mutex_ and the condition variables are declared after workers_,
// so they would be destroyed before it while threads still wait on them.
SoftFrame::~SoftFrame() { StopWorkers(); }

void SoftFrame::SetScreen(std::uint8_t* pixels, int pitch, int height) {
  if (pixels == pixels_ && pitch == pitch_ && height == height_) return;
  // Kept fills and pictures hold no screen of their own: DrawBand reads pixels_ and pitch_ when it
  // runs, so they must be drawn before these change.
  Flush();
  pixels_ = pixels, pitch_ = pitch, height_ = std::max(0, height);
}

void SoftFrame::SetBands(int bands) {
  bands = std::clamp(bands, 1, kMaxBands);
  if (bands == bands_) return;
  Flush();
  // The next job that needs more than one band starts workers for the new count.
  StopWorkers();
  bands_ = bands;
}

void SoftFrame::Fill(const Box& box, std::uint32_t value) {
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  Op op;
  op.kind = Kind::Fill;
  op.box = box;
  op.value = value;
  ops_.push_back(op);
}

void SoftFrame::Lay(const Picture& picture, int dx, int dy, const Box& box, const std::uint16_t tint[4],
                    bool additive) {
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  Op op;
  op.kind = Kind::Lay;
  op.box = box;
  op.picture = picture;
  op.dx = dx, op.dy = dy;
  // Copied, so the caller's array need not last until the flush.
  std::copy(tint, tint + 4, op.tint);
  op.additive = additive;
  ops_.push_back(op);
}

void SoftFrame::LayResampled(const SoftBlit::Picture& from, const SoftBlit::Mapping& map, const Box& box,
                             int alphaByte, const std::uint16_t tint[4], bool additive) {
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  Op op;
  op.kind = Kind::Resampled;
  op.box = box;
  op.texture = from;
  op.map = map;
  // For this kind only the alpha byte of op.picture is used; the source is in op.texture.
  op.picture.alphaByte = alphaByte;
  std::copy(tint, tint + 4, op.tint);
  op.additive = additive;
  ops_.push_back(op);
}

void SoftFrame::Triangles(const SoftBlit::Target& target, const std::vector<SoftBlit::Corner>& corners,
                          const std::vector<int>& indices, bool additive, const SoftBlit::Picture* picture) {
  if (target.clipX1 <= target.clipX0 || target.clipY1 <= target.clipY0 || indices.size() < 3) return;
  Op op;
  op.kind = Kind::Triangles;
  op.box = Box{target.clipX0, target.clipY0, target.clipX1, target.clipY1};
  op.target = target;
  op.additive = additive;
  if (picture) op.texture = *picture, op.textured = true;
  // Offsets, not pointers, since corners_ and indices_ may move as later pieces are added. The
  // indices stay relative to this piece's first corner.
  op.corners = corners_.size(), op.cornerCount = corners.size();
  op.indices = indices_.size(), op.indexCount = indices.size();
  corners_.insert(corners_.end(), corners.begin(), corners.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  ops_.push_back(op);
}

void SoftFrame::Rows(std::function<void(int y0, int y1)> rows) {
  Op op;
  op.kind = Kind::Rows;
  // One column is enough to keep the box from being empty: DrawBand reads only its rows for this
  // kind.
  op.box = Box{0, 0, 1, height_};
  op.rows = rows_.size();
  rows_.push_back(std::move(rows));
  ops_.push_back(op);
}

// Runs on several threads at once over the same list, so it changes no member and must write only
// to rows y0 up to y1. Keeping the list's order lets later pieces cover earlier ones within each
// band.
void SoftFrame::DrawBand(int y0, int y1) const {
  for (const Op& op : ops_) {
    const int r0 = std::max(op.box.y0, y0), r1 = std::min(op.box.y1, y1);
    if (r1 <= r0) continue;
    switch (op.kind) {
      case Kind::Fill:
        for (int r = r0; r < r1; ++r) {
          auto* row = reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(r) * pitch_) + op.box.x0;
          std::fill(row, row + (op.box.x1 - op.box.x0), op.value);
        }
        break;
      case Kind::Lay: {
        const Picture& p = op.picture;
        for (int r = r0; r < r1; ++r) {
          const int v = r - op.dy;
          int a = op.box.x0, b = op.box.x1;
          if (p.spans) {
            // A span counts picture columns, so dx moves it onto the screen. With dx 10, a span of
            // 3 to 8 and a box of 0 to 15, columns 13 up to 15 are drawn; a clear row's 0 to 0
            // leaves b <= a and is skipped.
            const SoftBlit::Span span = p.spans[v];
            a = std::max(a, op.dx + span.from), b = std::min(b, op.dx + span.to);
          }
          if (b <= a) continue;
          std::uint8_t* d = pixels_ + static_cast<std::ptrdiff_t>(r) * pitch_ + static_cast<std::ptrdiff_t>(a) * 4;
          const std::uint8_t* s =
              p.pixels + static_cast<std::ptrdiff_t>(v) * p.pitch + static_cast<std::ptrdiff_t>(a - op.dx) * 4;
          // Additive is tested first, so an opaque picture is still added when asked; the plain
          // copy applies no tint.
          if (op.additive) SoftBlit::Add(d, pitch_, s, p.pitch, b - a, 1, p.alphaByte, op.tint);
          else if (p.opaque) std::memcpy(d, s, static_cast<std::size_t>(b - a) * 4);
          else SoftBlit::Over(d, pitch_, s, p.pitch, b - a, 1, p.alphaByte, op.tint);
        }
        break;
      }
      case Kind::Resampled: {
        // One row of the picture at a time, made into this thread's own row and laid down
        // from its first pixel that is not clear to its last.
        thread_local std::vector<std::uint8_t> made;
        const int w = op.box.x1 - op.box.x0, alphaByte = op.picture.alphaByte;
        made.resize(static_cast<std::size_t>(w) * 4);
        for (int r = r0; r < r1; ++r) {
          // The row is counted from the box's top, not the band's, so it comes out the same
          // wherever the bands are cut.
          SoftBlit::Resample(op.texture, op.map, made.data(), w * 4, w, 1, r - op.box.y0);
          int a = 0, b = w;
          while (a < b && made[static_cast<std::size_t>(a) * 4 + static_cast<std::size_t>(alphaByte)] == 0) ++a;
          while (b > a && made[static_cast<std::size_t>(b - 1) * 4 + static_cast<std::size_t>(alphaByte)] == 0) --b;
          if (b <= a) continue;
          std::uint8_t* d = pixels_ + static_cast<std::ptrdiff_t>(r) * pitch_ + static_cast<std::ptrdiff_t>(op.box.x0 + a) * 4;
          const std::uint8_t* s = made.data() + static_cast<std::ptrdiff_t>(a) * 4;
          if (op.additive) SoftBlit::Add(d, pitch_, s, w * 4, b - a, 1, alphaByte, op.tint);
          else SoftBlit::Over(d, pitch_, s, w * 4, b - a, 1, alphaByte, op.tint);
        }
        break;
      }
      case Kind::Triangles: {
        SoftBlit::Target t = op.target;
        // Only the rows are cut to the band; the corners stay whole, so neighbouring bands shade
        // the same triangles.
        t.clipY0 = r0, t.clipY1 = r1;
        SoftBlit::FillTriangles(t, corners_.data() + op.corners, op.cornerCount, indices_.data() + op.indices,
                                op.indexCount, op.additive, op.textured ? &op.texture : nullptr);
        break;
      }
      case Kind::Rows: rows_[op.rows](r0, r1); break;
    }
  }
}

void SoftFrame::Flush() {
  if (ops_.empty()) return;
  if (before_) before_();
  // No band thinner than kMinBandRows: a small picture's few rows are not worth a thread.
  RunInBands(height_, kMinBandRows, [this](int y0, int y1) { DrawBand(y0, y1); });
  // The workers read all four lists, so they are emptied only after RunInBands has returned.
  ops_.clear();
  corners_.clear();
  indices_.clear();
  rows_.clear();
}

void SoftFrame::Share(int rows, int minRows, const std::function<void(int y0, int y1)>& work) {
  RunInBands(rows, minRows, work);
}

// The job fields describe a single job, so `work` must not start another split one while it runs.
void SoftFrame::RunInBands(int rows, int minRows, const std::function<void(int y0, int y1)>& work) {
  if (rows <= 0) return;
  // 200 rows with a minimum of 64 give 3 bands, if bands_ allows; 100 rows give 1 and stay on this
  // thread without locking.
  const int bands = std::clamp(rows / std::max(1, minRows), 1, bands_);
  if (bands == 1) {
    work(0, rows);
    return;
  }
  // Started for the full bands_, not this job's count, so a later, taller job finds enough.
  if (static_cast<int>(workers_.size()) < bands_ - 1) StartWorkers(bands_ - 1);
  {
    const std::lock_guard lock(mutex_);
    job_ = &work;
    jobRows_ = rows;
    flushBands_ = bands;
    // Counts only the workers that have a band, not this thread.
    busy_ = bands - 1;
    ++generation_;
  }
  start_.notify_all();
  work(0, static_cast<int>(static_cast<long long>(rows) / bands));
  std::unique_lock lock(mutex_);
  // job_ points at the caller's function, so returning before the last worker is done would leave
  // it dangling.
  done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void SoftFrame::StartWorkers(int count) {
  StopWorkers();
  std::uint64_t now = 0;
  {
    const std::lock_guard lock(mutex_);
    now = generation_;
  }
  // Each starts from the flushes begun so far, so one begun before it runs is not missed.
  for (int i = 0; i < count; ++i)
    workers_.emplace_back([this, i, now](const std::stop_token& stop) { Work(stop, i, now); });
}

void SoftFrame::StopWorkers() {
  // All are asked before any is joined, so they wind down together.
  for (std::jthread& t : workers_) t.request_stop();  // wakes each from its wait
  workers_.clear();                                    // and joins it
}

void SoftFrame::Work(const std::stop_token& stop, int index, std::uint64_t seen) {
  for (;;) {
    int bands = 0, rows = 0;
    const std::function<void(int, int)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (!start_.wait(lock, stop, [&] { return generation_ != seen; })) return;  // stopped
      seen = generation_;
      bands = flushBands_, rows = jobRows_, job = job_;
    }
    // Each band ends where the next begins: 200 rows in 3 bands split at 66 and 133.
    const int band = index + 1;
    // A spare worker is not counted in busy_, so it must not lower it. It may also wake after the
    // job is over, when job_ is null, so it leaves the pointer alone.
    if (band >= bands) continue;
    (*job)(static_cast<int>(static_cast<long long>(rows) * band / bands),
           static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands));
    bool last = false;
    {
      const std::lock_guard lock(mutex_);
      last = --busy_ == 0;
    }
    if (last) done_.notify_one();
  }
}

}  // namespace Engine
