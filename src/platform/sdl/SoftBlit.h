#pragma once

#include <cstdint>
#include <vector>

// Pictures laid over the screen by our own loop on SDL's software renderer, where SDL's own
// blend works one pixel at a time: four bytes a pixel in the screen's byte order, the picture
// premultiplied by its alpha (colour bytes already times alpha / 255). Each loop has an SSE2
// form and a plain one. Engine-internal.
namespace Engine::SoftBlit {

/// Multiplies each colour byte of `width` x `rows` pixels by the pixel's alpha byte (at
/// `alphaByte`, 0..3), in place.
void Premultiply(std::uint8_t* pixels, int pitch, int width, int rows, int alphaByte);

/// Lays a premultiplied picture over the screen: screen = picture + screen * (255 - alpha) /
/// 255, per byte, alpha included. `tint` scales the picture per byte first (0..256, 256 for
/// unchanged; the alpha byte's entry is the picture's alpha scale).
void Over(std::uint8_t* screen, int screenPitch, const std::uint8_t* picture, int picturePitch, int width, int rows,
          int alphaByte, const std::uint16_t tint[4]);

/// Adds a premultiplied picture onto the screen, as light adds: screen = screen + picture,
/// per colour byte, capped at 255; the screen's alpha byte is left as it is. `tint` as for
/// Over (the colour entries already times the alpha scale).
void Add(std::uint8_t* screen, int screenPitch, const std::uint8_t* picture, int picturePitch, int width, int rows,
         int alphaByte, const std::uint16_t tint[4]);

/// Where each row of a picture has anything to show: the first pixel that is not fully
/// clear, and one past the last (both 0 for a clear row).
struct Span {
  std::int32_t from = 0, to = 0;
};
/// The spans of `width` x `rows` pixels, `pitch` bytes apart.
std::vector<Span> Spans(const std::uint8_t* pixels, int pitch, int width, int rows, int alphaByte);

/// A corner of a filled triangle: where it is on the screen (pixels, y down) and its colour
/// (0..1 a channel, straight alpha).
struct Corner {
  float x = 0.0f, y = 0.0f;
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  float u = 0.0f, v = 0.0f;  // where it falls on the picture, in its pixels (y down)
};

/// A picture shown through triangles: premultiplied, four bytes a pixel in the screen's
/// byte order.
struct Picture {
  const std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};

/// Where a turned, stretched or mirrored picture's pixels come from on the picture it is made
/// from: the point (in that picture's pixels, x right and y down, (0, 0) its top-left
/// corner) under the centre of the made picture's pixel (x, y) is
/// (u0 + x * dudx + y * dudy, v0 + x * dvdx + y * dvdy).
struct Mapping {
  double u0 = 0.5, v0 = 0.5;
  double dudx = 1.0, dvdx = 0.0;
  double dudy = 0.0, dvdy = 1.0;
  /// Held at the edges: every made pixel is inside the drawn quad, and a sample near the
  /// rim takes the nearest texels of [heldX0, heldX1) x [heldY0, heldY1) (the part drawn),
  /// as a stretched picture's hard edge does. Otherwise clear beyond the picture's edges.
  bool held = false;
  int heldX0 = 0, heldY0 = 0, heldX1 = 0, heldY1 = 0;
};

/// The mapping that draws a `drawnW` x `drawnH` quad showing `part` of a picture (its pixels:
/// x, y, width, height) with its centre at (centreX, centreY) of the made picture (pixels, y
/// down), turned `degrees` counter-clockwise as seen and mirrored first as asked.
Mapping Place(double centreX, double centreY, double degrees, double drawnW, double drawnH, bool flipX, bool flipY,
              const double part[4]);

/// Makes `width` x `rows` pixels of `out` (`outPitch` bytes a row) from `from` through `map`,
/// filtered bilinearly and clear beyond its edges (unless `map.held`), so a turned picture's
/// rim is as smooth as its own. Premultiplied in and out; every pixel of `out` is written.
/// With `firstRow`, `out` holds only rows [firstRow, firstRow + rows) of the made picture,
/// each made exactly as when the whole picture is made at once.
void Resample(const Picture& from, const Mapping& map, std::uint8_t* out, int outPitch, int width, int rows,
              int firstRow = 0);

/// Where a screen's colour bytes are, and which part of it may be drawn on.
struct Target {
  std::uint8_t* pixels = nullptr;  // the pixel at (0, 0) of the drawing's coordinates
  int pitch = 0;
  int rByte = 2, gByte = 1, bByte = 0, aByte = 3;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // pixels, [x0, x1) x [y0, y1)
};

/// Fills triangles (three indices each) with their corners' colours shaded across them
/// (times the picture, nearest pixel, when there is one), blended over the screen (or added
/// to it). A pixel is filled when its centre is inside; a centre on an edge shared by two
/// triangles belongs to one of them only, so a mesh of translucent triangles covers each
/// pixel once.
void FillTriangles(const Target& target, const Corner* corners, std::size_t cornerCount, const int* indices,
                   std::size_t indexCount, bool additive, const Picture* picture = nullptr);

}  // namespace Engine::SoftBlit
