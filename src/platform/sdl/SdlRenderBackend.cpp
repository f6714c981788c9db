/*
 * Replays a draw list through an SDL renderer, writing straight into the screen's memory where a
 * suitable surface was given. Draw resets the clips and reads the viewport's corner before it
 * dispatches the commands in order, so the helpers work from the current frame's state. Meshes,
 * text and sprites shown at their made size first try FillInMemory or LayOver; these flush SDL's
 * queue before touching pixels, and a false result sends the caller on to SDL's own calls. List
 * coordinates have y up and the screen has y down, so positions are flipped with height_.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SoftBlit.h"

namespace Engine {

// The static local runs the lambda on the first call and keeps its result, so a failed start is
// not tried again. The WasInit tests leave a library alone that the process has already started.
bool SdlRenderBackend::StartLibraries() {
  static const bool started = [] {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL could not start: ") + SDL_GetError());
      return false;
    }
    // IMG_Init returns the formats that are ready as bits, so the PNG bit itself is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      Log::Error(std::string("SDL_image could not start: ") + IMG_GetError());
      return false;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
      return false;
    }
    return true;
  }();
  return started;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pictures_(renderer),
      text_(renderer),
      lightMap_(renderer) {
  // SDL calls its processor-only renderer "software". When the query fails, the && stops before
  // info.name is read and software_ is false.
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void SdlRenderBackend::SetScreen(SDL_Surface* screen) {
  // Our own loops write four bytes a pixel.
  screen_ = screen && screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen) ? screen : nullptr;
  // The light map gets the surface as passed, even when the test above left screen_ null.
  lightMap_.SetScreen(screen);
  pictures_.SetScreenFormat(screen ? screen->format->format : SDL_PIXELFORMAT_UNKNOWN);
  // Asked after SetScreenFormat, since the alpha format comes from pictures_. With 0 the text
  // cache keeps no pixels, and text is drawn from its textures.
  text_.SetPixelFormat(screen_ ? pictures_.alphaFormat() : 0);
}

void SdlRenderBackend::Draw(const DrawList& list) {
  ++frame_;
  clips_.clear();
  // A clip still set from before would cut the background fill short.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  // Drawing positions count from the viewport's corner, but screen_ is addressed from its own, so
  // the memory loops add this offset.
  viewX_ = viewport.x, viewY_ = viewport.y;
  const SDL_Color c = ToSdl(list.clearColor);
  if (!CoversScreen(list)) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    // A plain fill, not a blend of an opaque colour over the last frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, nullptr);  // the viewport only, unlike RenderClear
  }
  for (const DrawList::Command& command : list.commands()) {
    std::visit(
        [this](const auto& cmd) {
          using T = std::decay_t<decltype(cmd)>;
          // The type is chosen at compile time. A command type without a branch here is skipped
          // silently, so a new one needs its own line.
          if constexpr (std::is_same_v<T, DrawList::Sprite>) DrawSprite(cmd);
          else if constexpr (std::is_same_v<T, DrawList::Mesh>) DrawMesh(cmd);
          else if constexpr (std::is_same_v<T, DrawList::Text>) DrawText(cmd);
          else if constexpr (std::is_same_v<T, DrawList::PushClip>) PushClip(cmd.rect);
          else if constexpr (std::is_same_v<T, DrawList::PopClip>) PopClip();
          else if constexpr (std::is_same_v<T, DrawList::Lighting>) DrawLighting(cmd);
        },
        command);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Evicting waits until the commands are done, because the pointers the caches hand out are good
  // only until then. Once in 60 frames is enough to keep the search cheap.
  if (frame_ % 60 == 0) {
    pictures_.Evict(frame_);
    text_.Evict(frame_);
  }
}

bool SdlRenderBackend::CoversScreen(const DrawList& list) {
  // A level's ground is drawn first over the whole screen: clearing under it is wasted.
  if (list.commands().empty()) return false;
  // Only the first command is looked at. A turned, tinted-through, additive or partly shown
  // picture could let the last frame show; flips are not tested, since a mirrored quad covers the
  // same pixels.
  const auto* s = std::get_if<DrawList::Sprite>(&list.commands().front());
  if (!s || s->rotation != 0.0f || s->tint.a < 1.0f || s->additive || !(s->source == Rect{0.0f, 0.0f, 1.0f, 1.0f}))
    return false;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // On an 800 x 600 view, a picture of that size centred at (400, 300) has its edges at 0 and 800
  // and passes; centred at x = 401 its left edge is at 1, so the background is filled.
  if (s->center.x - s->size.x * 0.5f > 0.0f || s->center.x + s->size.x * 0.5f < w ||
      s->center.y - s->size.y * 0.5f > 0.0f || s->center.y + s->size.y * 0.5f < h)
    return false;
  const SdlTexture* art = pictures_.Picture(s->art, s->size.x, s->size.y, frame_);
  return art && art->opaque;
}

// Picks the cheapest way that gives the right picture: the borders round a clear middle, a
// pixel-for-pixel copy, a scaled copy, a turned picture from the cache, and last SDL's own
// turning. The order matters, as each test relies on the earlier ones having failed.
void SdlRenderBackend::DrawSprite(const DrawList::Sprite& s) {
  if (s.tint.a <= 0.0f || s.source.width <= 0.0f || s.source.height <= 0.0f) return;
  const SdlTexture* art = pictures_.Picture(s.art, s.size.x, s.size.y, frame_);
  if (!art) return;
  const Rect& src = s.source;
  // Where the shown part sits inside the whole quad, mirrored with the picture.
  Vector2 offset{(src.x + src.width * 0.5f - 0.5f) * s.size.x, (src.y + src.height * 0.5f - 0.5f) * s.size.y};
  // With source x 0.5 and width 0.5 on a quad 100 wide, the part's middle is 25 right of the
  // quad's centre; flipped, it moves to 25 left.
  if (s.flipX) offset.x = -offset.x;
  if (s.flipY) offset.y = -offset.y;
  // The offset turns about the whole quad's centre, so parts of one picture drawn separately stay
  // joined when rotated.
  const Vector2 center = s.center + offset.Rotated(s.rotation);
  const float dw = src.width * s.size.x, dh = src.height * s.size.y;
  // The source is given in fractions from the bottom, while SDL counts rows from the top: the
  // lowest quarter of a picture 64 high starts at row (1 - 0 - 0.25) * 64 = 48 and is 16 high. At
  // least one pixel is taken, however thin the part.
  const SDL_Rect srcRect{static_cast<int>(std::lround(src.x * static_cast<float>(art->width))),
                         static_cast<int>(std::lround((1.0f - src.y - src.height) * static_cast<float>(art->height))),
                         std::max(1, static_cast<int>(std::lround(src.width * static_cast<float>(art->width)))),
                         std::max(1, static_cast<int>(std::lround(src.height * static_cast<float>(art->height))))};
  const SDL_FRect dst{center.x - dw * 0.5f, static_cast<float>(height_) - center.y - dh * 0.5f, dw, dh};
  const SDL_Color c = ToSdl(s.tint);
  // Tint, alpha and blend mode stay on the shared cached texture, so they are set for this draw
  // whatever the last one left there.
  SDL_SetTextureColorMod(art->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(art->texture, c.a);
  // A picture that covers every pixel it is drawn on needs no blending: a plain copy.
  const bool covers = art->opaque && c.a == 255 && !s.additive;
  SDL_SetTextureBlendMode(art->texture,
                          s.additive ? SDL_BLENDMODE_ADD : (covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND));
  const bool whole = src == Rect{0.0f, 0.0f, 1.0f, 1.0f};
  const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
  if (s.rotation == 0.0f && flip == 0) {
    // Checked before the plain copy, which would spend time blending the clear middle. The hole is
    // in picture pixels, so it fits only when the picture is drawn at its own size.
    if (whole && art->holeW > 0 && std::lround(dw) == art->width && std::lround(dh) == art->height) {
      DrawAroundHole(*art, dst, c);
      return;
    }
    if (whole && std::lround(dw) == art->width && std::lround(dh) == art->height) {
      // Made at its drawn size: a copy pixel for pixel, on whole pixels, never a scaling.
      const SDL_Rect to{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), art->width,
                        art->height};
      // LayOver only blends over, so additive sprites go to SDL.
      if (!s.additive && LayOver(*art, to.x, to.y, c)) return;
      SDL_RenderCopy(renderer_, art->texture, nullptr, &to);
      return;
    }
    SDL_RenderCopyF(renderer_, art->texture, whole ? nullptr : &srcRect, &dst);
    return;
  }
  if (software_ && whole) {
    // Whole degrees let nearby angles share one turned picture. C++'s % keeps the sign, hence the
    // added 360: -30 becomes 330, and 370 becomes 10. ApplyClip is handed along so that the cache
    // can have the clip in force set again.
    const int degrees = static_cast<int>(std::lround(s.rotation)) % 360;
    const int w = static_cast<int>(std::lround(dw)), h = static_cast<int>(std::lround(dh));
    const SdlTexture* turned =
        w > 0 && h > 0 ? pictures_.Turned(*art, w, h, (degrees + 360) % 360, flip, frame_, [this] { ApplyClip(); })
                       : nullptr;
    if (turned) {
      SDL_SetTextureColorMod(turned->texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(turned->texture, c.a);
      SDL_SetTextureBlendMode(turned->texture, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      const float tw = static_cast<float>(turned->width), th = static_cast<float>(turned->height);
      // The turned picture has a size of its own, so it is centred by that size and not by dw and
      // dh. The turn and the flip are already in its pixels.
      const SDL_Rect box{static_cast<int>(std::lround(center.x - tw * 0.5f)),
                         static_cast<int>(std::lround(static_cast<float>(height_) - center.y - th * 0.5f)),
                         turned->width, turned->height};
      if (!s.additive && LayOver(*turned, box.x, box.y, c)) return;
      SDL_RenderCopy(renderer_, turned->texture, nullptr, &box);
      return;
    }
  }
  // SDL turns clockwise on a y-down screen; the game turns counter-clockwise with y up.
  SDL_RenderCopyExF(renderer_, art->texture, whole ? nullptr : &srcRect, &dst, -s.rotation, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

SDL_Rect SdlRenderBackend::DrawableBox() const {
  // The screen, within the clip in force.
  int cx0 = 0, cy0 = 0, cx1 = width_, cy1 = height_;
  // Edges round outwards, as in ApplyClip, so both ways of drawing cut at the same pixels. With a
  // height of 600, a clip from y 10.5 to 30.5 gives rows 600 - 31 = 569 up to 600 - 10 = 590.
  if (!clips_.empty()) {
    const Rect& r = clips_.back();
    if (r.width <= 0.0f || r.height <= 0.0f) return {0, 0, 0, 0};  // clipped away whole
    cx0 = std::max(cx0, static_cast<int>(std::floor(r.x)));
    cx1 = std::min(cx1, static_cast<int>(std::ceil(r.x + r.width)));
    cy0 = std::max(cy0, height_ - static_cast<int>(std::ceil(r.y + r.height)));
    cy1 = std::min(cy1, height_ - static_cast<int>(std::floor(r.y)));
  }
  return {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
}

bool SdlRenderBackend::ScreenInMemory() const {
  // DrawableBox stays within width_ and height_, so once the whole view lies on the surface,
  // offsets made from that box cannot leave its memory.
  return screen_ && viewX_ >= 0 && viewY_ >= 0 && viewX_ + width_ <= screen_->w && viewY_ + height_ <= screen_->h;
}

bool SdlRenderBackend::FillInMemory(const DrawList::Mesh& m, const SdlTexture* art) {
  if (!ScreenInMemory() || (art && !art->pixels)) return false;
  const SDL_Rect box = DrawableBox();
  // Nothing can show, which counts as done: false would make the caller draw it again through SDL.
  if (box.w <= 0 || box.h <= 0) return true;
  SDL_RenderFlush(renderer_);  // what SDL has queued goes under it
  SoftBlit::Target t;
  // The target starts at the view's corner, four bytes a pixel, so the clip and corners below stay
  // in view coordinates.
  t.pixels = static_cast<std::uint8_t*>(screen_->pixels) + static_cast<std::ptrdiff_t>(viewY_) * screen_->pitch +
             static_cast<std::ptrdiff_t>(viewX_) * 4;
  t.pitch = screen_->pitch;
  const SDL_PixelFormat* f = screen_->format;
  // A shift of 16 bits means byte 2 in little-endian memory. The four places add up to 6, so red
  // 2, green 1 and blue 0 leave 3, even for a format that declares no alpha.
  t.rByte = f->Rshift / 8, t.gByte = f->Gshift / 8, t.bByte = f->Bshift / 8;
  t.aByte = 6 - t.rByte - t.gByte - t.bByte;  // the byte left of 0..3
  t.clipX0 = box.x, t.clipY0 = box.y, t.clipX1 = box.x + box.w, t.clipY1 = box.y + box.h;
  corners_.clear();
  const float h = static_cast<float>(height_);
  const float pw = art ? static_cast<float>(art->width) : 0.0f, ph = art ? static_cast<float>(art->height) : 0.0f;
  for (const DrawVertex& v : m.vertices) {
    const Color c = v.color;
    // Texture coordinates become picture pixels with rows counted from the top: a v of 0.25 on a
    // picture 64 high is row 48. Without art they are 0 and no picture is passed on.
    corners_.push_back({v.position.x, h - v.position.y, std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                        std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f), v.uv.x * pw, (1.0f - v.uv.y) * ph});
  }
  SoftBlit::Picture picture;
  if (art) {
    picture.pixels = static_cast<const std::uint8_t*>(art->pixels->pixels);
    picture.pitch = art->pixels->pitch;
    picture.width = art->width, picture.height = art->height;
  }
  SoftBlit::FillTriangles(t, corners_, m.indices, m.additive, art ? &picture : nullptr);
  return true;
}

bool SdlRenderBackend::LayOver(const SdlTexture& t, int x, int y, SDL_Color c, const SDL_Rect* part) {
  // False means only that the pixels cannot be reached, and nothing has been drawn yet, so the
  // caller may safely use SDL instead.
  if (!ScreenInMemory() || !t.pixels) return false;
  const SDL_Rect whole{0, 0, t.width, t.height};
  const SDL_Rect& p = part ? *part : whole;
  // Picture pixel (u, v) of the part lands on screen pixel (x + u - p.x, y + v - p.y).
  const int dx = x - p.x, dy = y - p.y;
  const SDL_Rect box = DrawableBox();
  const int x0 = std::max(x, box.x), y0 = std::max(y, box.y);
  const int x1 = std::min(x + p.w, box.x + box.w), y1 = std::min(y + p.h, box.y + box.h);
  // Wholly outside the clip: done, with no need to flush.
  if (x1 <= x0 || y1 <= y0) return true;
  SDL_RenderFlush(renderer_);  // what SDL has queued goes under it
  const SDL_PixelFormat* f = t.pixels->format;
  // Factors are in 256ths, so 256 leaves a byte unchanged. The kept pixels are premultiplied, so
  // the colour factors must carry the alpha too: white at alpha 128 scales to 129, and (256 * 129
  // + 128) >> 8 gives 129 for each colour as well.
  std::uint16_t tint[4] = {256, 256, 256, 256};
  const auto scale = [](Uint8 v) { return static_cast<std::uint16_t>((v * 256 + 127) / 255); };
  const std::uint16_t alpha = scale(c.a);
  tint[f->Rshift / 8] = static_cast<std::uint16_t>((scale(c.r) * alpha + 128) >> 8);
  tint[f->Gshift / 8] = static_cast<std::uint16_t>((scale(c.g) * alpha + 128) >> 8);
  tint[f->Bshift / 8] = static_cast<std::uint16_t>((scale(c.b) * alpha + 128) >> 8);
  tint[t.alphaByte] = alpha;
  auto* screen = static_cast<std::uint8_t*>(screen_->pixels);
  const auto* picture = static_cast<const std::uint8_t*>(t.pixels->pixels);
  // Row by row, over each row's part that is not clear.
  for (int row = y0; row < y1; ++row) {
    const int v = row - dy;
    const auto [from, to] = t.spans[static_cast<std::size_t>(v)];
    // The row's span is cut to the visible columns: a span of 10 to 90 with dx 100 covers 110 to
    // 190, and a clip starting at 150 leaves 40 pixels. A clear row has nothing left and is
    // skipped.
    const int a = std::max(x0, dx + from), b = std::min(x1, dx + to);
    if (b <= a) continue;
    SoftBlit::Over(screen + static_cast<std::ptrdiff_t>(viewY_ + row) * screen_->pitch +
                       static_cast<std::ptrdiff_t>(viewX_ + a) * 4,
                   screen_->pitch,
                   picture + static_cast<std::ptrdiff_t>(v) * t.pixels->pitch + static_cast<std::ptrdiff_t>(a - dx) * 4,
                   t.pixels->pitch, b - a, 1, t.alphaByte, tint);
  }
  return true;
}

void SdlRenderBackend::DrawAroundHole(const SdlTexture& art, const SDL_FRect& dst, SDL_Color color) {
  // Drawn at its own size, so source and screen pixels match one to one: the four borders
  // round the clear middle, top and bottom across the whole width.
  const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
  const int hx = art.holeX, hy = art.holeY, hw = art.holeW, hh = art.holeH;
  // The borders must not overlap, or a translucent picture would be blended twice there. A 100 x
  // 80 picture with a 60 x 50 hole at (20, 10) gives a top of 100 x 10, a bottom of 100 x 20, and
  // sides of 20 x 50 each.
  const SDL_Rect parts[] = {
      {0, 0, art.width, hy},                                  // top
      {0, hy + hh, art.width, art.height - hy - hh},          // bottom
      {0, hy, hx, hh},                                        // left
      {hx + hw, hy, art.width - hx - hw, hh},                 // right
  };
  for (const SDL_Rect& part : parts) {
    // A hole that touches an edge leaves no border on that side.
    if (part.w <= 0 || part.h <= 0) continue;
    const SDL_Rect to{x + part.x, y + part.y, part.w, part.h};
    if (LayOver(art, to.x, to.y, color, &part)) continue;
    // Uses the tint and blend mode that DrawSprite has already set on the texture.
    SDL_RenderCopy(renderer_, art.texture, &part, &to);
  }
}

void SdlRenderBackend::DrawMesh(const DrawList::Mesh& m) {
  if (m.vertices.empty() || m.indices.empty()) return;
  // SDL's software renderer fills each triangle into a box of its own and blends that in
  // pixel by pixel (a line of round joints is a thousand of them), and onto a window's
  // picture without alpha it left a critter's health ring empty: ours draws them all.
  if (m.art.empty() && FillInMemory(m, nullptr)) return;
  SDL_Texture* texture = nullptr;
  if (!m.art.empty()) {
    // A mesh has no size of its own, so the box round its vertices tells the cache how large the
    // picture is wanted.
    float x0 = m.vertices[0].position.x, x1 = x0, y0 = m.vertices[0].position.y, y1 = y0;
    for (const DrawVertex& v : m.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    const SdlTexture* art = pictures_.Picture(m.art, x1 - x0, y1 - y0, frame_);
    if (!art) return;
    if (FillInMemory(m, art)) return;
    texture = art->texture;
    // A sprite may have left its tint on this shared texture; here the colour comes from the
    // vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, m.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(m.vertices.size());
  const float h = static_cast<float>(height_);
  for (const DrawVertex& v : m.vertices)
    vertices.push_back({{v.position.x, h - v.position.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}});
  // SDL takes this mode for geometry without a texture; with one, the texture's own mode counts.
  SDL_SetRenderDrawBlendMode(renderer_, m.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), m.indices.data(),
                     static_cast<int>(m.indices.size()));
}

void SdlRenderBackend::DrawText(const DrawList::Text& t) {
  if (t.text.empty() || t.color.a <= 0.0f) return;
  const SdlTexture* tex = text_.LaidOut(t, frame_);
  if (!tex) return;
  const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
  float x = t.box.x;
  // This places the block as a whole; the lines within it were aligned when the text was laid out.
  if (t.align == TextAlign::Center) x = t.box.x + (t.box.width - w) * 0.5f;
  else if (t.align == TextAlign::Right) x = t.box.x + t.box.width - w;
  // With y up, a box from 100 to 150 and text 20 high put the middle case's top at 100 + (50 + 20)
  // / 2 = 135, leaving 15 above and below. Otherwise the text hangs from the box's top.
  const float top = t.middle ? t.box.y + (t.box.height + h) * 0.5f : t.box.y + t.box.height;
  // Whole pixels keep the glyphs sharp and make the casts to int below exact.
  const SDL_FRect dst{std::round(x), std::round(static_cast<float>(height_) - top), w, h};
  const SDL_Color c = ToSdl(t.color);
  if (LayOver(*tex, static_cast<int>(dst.x), static_cast<int>(dst.y), c)) return;
  SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex->texture, c.a);
  SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
}

void SdlRenderBackend::PushClip(const Rect& r) {
  // Cut to the clip around it, so a nested clip can only narrow the area and the last entry alone
  // is enough.
  clips_.push_back(clips_.empty() ? r : Rect::Intersect(clips_.back(), r));
  ApplyClip();
}

void SdlRenderBackend::PopClip() {
  // A pop without a push leaves the whole view open.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SdlRenderBackend::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
  const int top = height_ - static_cast<int>(std::ceil(r.y + r.height));
  const int bottom = height_ - static_cast<int>(std::floor(r.y));
  // An empty clip must still clip everything: SDL reads a zero-sized rectangle as "no clip".
  const SDL_Rect clip{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
  if (r.width <= 0.0f || r.height <= 0.0f) {
    // One pixel outside the view, so nothing drawn can fall inside it.
    const SDL_Rect nothing{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &nothing);
  } else {
    SDL_RenderSetClipRect(renderer_, &clip);
  }
}

void SdlRenderBackend::DrawLighting(const DrawList::Lighting& l) {
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  // Keeps the viewport's corner but takes the size this class draws with. The two callbacks let
  // the light map draw sprites the same way as here and put the clip back.
  view.w = width_, view.h = height_;
  lightMap_.Draw(
      l, view, [this](const DrawList::Sprite& s) { DrawSprite(s); }, [this] { ApplyClip(); });
}

}  // namespace Engine
