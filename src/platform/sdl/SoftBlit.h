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
void FillTriangles(const Target& target, const std::vector<Corner>& corners, const std::vector<int>& indices,
                   bool additive, const Picture* picture = nullptr);

}  // namespace Engine::SoftBlit
