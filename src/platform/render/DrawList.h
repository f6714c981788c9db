#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"

namespace Engine {

/// One corner of a drawn triangle: a point in screen pixels, its colour, and where it falls
/// on the mesh's picture (0..1 across the picture, (0, 0) at its bottom-left).
struct DrawVertex {
  Vector2 position;
  Color color = Color::white();
  Vector2 uv;
};

enum class TextAlign { Left, Center, Right };

/// Everything one frame draws, back to front, with no graphics library behind it: the scene
/// drawer and the interface canvases fill it, a backend (window or offscreen picture) turns
/// it into pixels. Points are screen pixels with (0, 0) at the bottom-left of the screen and
/// y up, as touches and the camera use; rotations are degrees counter-clockwise.
class DrawList {
 public:
  /// A picture from content/art drawn as a quad, tinted (each channel multiplied).
  struct Sprite {
    std::string art;
    Vector2 center;
    Vector2 size;          // pixels; a picture is stretched to it
    float rotation = 0.0f;
    Color tint = Color::white();
    bool flipX = false;
    bool flipY = false;
    /// The part of the picture to draw, as fractions of it from its bottom-left; the quad
    /// keeps `size` for the whole picture and shows only this part in its place (a partly
    /// filled bar).
    Rect source{0.0f, 0.0f, 1.0f, 1.0f};
    bool additive = false;  // adds light instead of covering
    bool operator==(const Sprite&) const = default;
  };
  /// Triangles, untextured (`art` empty) or showing a picture through their uv.
  struct Mesh {
    std::string art;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // three per triangle
    /// Adds light instead of covering (particles that glow).
    bool additive = false;
  };
  struct Text {
    std::string text;  // UTF-8; "\n" starts a new line
    float pixelSize = 32.0f;
    bool bold = false;
    Rect box;          // laid out inside it, top line at the top, lines wrapped to its width
    Color color = Color::white();
    TextAlign align = TextAlign::Left;
    bool middle = true;  // centred vertically in the box, else from its top
  };
  /// Drawing after it shows only inside the rectangle (intersected with any clip in force),
  /// until the matching PopClip.
  struct PushClip {
    Rect rect;
  };
  struct PopClip {};
  /// A round light: full `color` out to (1 - falloff) of the radius (pixels), then fading
  /// linearly with the distance to nothing at the rim. falloff 0 is a hard disc, 1 a fade
  /// all the way from the centre.
  struct PointLight {
    Vector2 center;
    float radius = 0.0f;
    float falloff = 1.0f;
    Color color = Color::white();
    bool operator==(const PointLight&) const = default;
  };
  /// Multiplies everything drawn so far by a light map: `ambient` everywhere plus each light
  /// added on top (each channel capped at 1 on the map, so their order does not matter).
  /// Comes once, between the world and the interface, when the scene has lights.
  struct Lighting {
    Color ambient = Color::white();
    std::vector<PointLight> points;
    std::vector<Sprite> sprites;  // lights in a picture's shape
  };
  using Command = std::variant<Sprite, Mesh, Text, PushClip, PopClip, Lighting>;

  /// The colour the picture starts from before the first command.
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};

  void Add(Command command) { commands_.push_back(std::move(command)); }
  const std::vector<Command>& commands() const { return commands_; }
  void Clear() { commands_.clear(); }

  // Shapes built out of meshes; each returns its mesh, good until the next command is added.
  /// A filled rectangle.
  Mesh& AddRect(const Rect& rect, Color color);
  /// A filled disc approximated by `segments` triangles.
  Mesh& AddDisc(Vector2 center, float radius, Color color, int segments = 24);
  /// A thick polyline: each point gets its colour from start to end along the line's length,
  /// with round joints so that sharp turns leave no gaps. Fewer than two points draw nothing.
  void AddPolyline(const std::vector<Vector2>& points, float width, Color startColor, Color endColor);
  /// Like AddPolyline, with a width and colour per point (a trail that thins as it ages).
  void AddPolyline(const std::vector<Vector2>& points, const std::vector<float>& widths,
                   const std::vector<Color>& colors);
  /// A thick strip through the points, a width and colour per point, its sides bent at each
  /// point half way between the two segments there: one seamless band with no piece drawn
  /// twice, so a translucent trail keeps one even shade. Fewer than two points draw nothing.
  void AddStrip(const std::vector<Vector2>& points, const std::vector<float>& widths,
                const std::vector<Color>& colors);
  /// A picture shown only over fillAmount of a full turn about its centre (a radial health
  /// fill), starting from the top, or `startDegreesFromTop` further on, and turning clockwise
  /// or counter-clockwise. `art` empty fills with plain colour.
  void AddRadialFill(const std::string& art, const Rect& rect, float fillAmount, Color tint,
                     bool clockwise = true, float startDegreesFromTop = 0.0f);

 private:
  std::vector<Command> commands_;
};

}  // namespace Engine
