#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/reflection/Fields.h"
#include "terrarium/SortingLayerMask.h"

class TerrariumDecoration;
class TerrariumDecorationData;

/// A point as the arrangement file writes it: {"x": x, "y": y}.
struct SavedPoint {
  float x = 0.0f;
  float y = 0.0f;
  void Describe(Engine::Fields& fields) { fields("x", x)("y", y); }
};

/// Where a placed object stands: its world position and its turn in degrees (0 to 360).
struct DecorLocation {
  Engine::Vector2 pos;
  float rot = 0.0f;

  DecorLocation() = default;
  DecorLocation(Engine::Vector2 position, float rotation) : pos(position), rot(rotation) {}
  void Describe(Engine::Fields& fields) {
    SavedPoint point{pos.x, pos.y};
    fields("pos", point)("rot", rot);
    if (fields.loading()) pos = {point.x, point.y};
  }
};

/// One placed object in "terrarium.sav": its catalogue asset's name and where it stands. The
/// sorting order it had is kept in memory only, to sort its layer by; its place in the
/// layer's list stands for it in the file.
struct SavedDecoration {
  std::string name;
  DecorLocation loc;
  int sortingOrder = 0;  // not written

  SavedDecoration() = default;
  SavedDecoration(const TerrariumDecorationData& data, Engine::Vector2 position, float rotation, int order = 0);
  /// The catalogue asset of that name, or nullptr.
  std::shared_ptr<TerrariumDecorationData> Decoration() const;
  void Describe(Engine::Fields& fields) { fields("name", name)("loc", loc); }
};

/// The objects on one allowed layer, back to front.
struct SavedLayer {
  std::vector<SavedDecoration> decos;

  SavedDecoration& operator[](std::size_t i) { return decos[i]; }
  std::size_t Count() const { return decos.size(); }
  void Add(const TerrariumDecoration& dec);
  /// Back to front: ascending sorting order.
  void Sort();
  void Describe(Engine::Fields& fields) { fields("decos", decos); }
};

/// The arrangement the terrarium saves: one entry per allowed layer, in the mask's order.
struct SavedTerrarium {
  std::vector<SavedLayer> layers;

  SavedTerrarium() = default;
  /// The record of these placed objects: each on the entry of its layer, every layer sorted
  /// back to front. An object on a layer the mask does not allow is left out, with a warning.
  SavedTerrarium(const std::vector<Engine::Handle<TerrariumDecoration>>& decorations, const SortingLayerMask& layerMask);
  void Describe(Engine::Fields& fields) { fields("layers", layers); }
};
