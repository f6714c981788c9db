#pragma once

#include <memory>

class TerrariumDecorationData;

/// A part of an inventory item that shows something of the item's catalogue asset (its icon
/// and count, a critter's progress bar): the inventory hands each one the asset as it builds
/// the item.
class IDecorationMenu {
 public:
  virtual ~IDecorationMenu() = default;
  virtual void SetDecorationData(const std::shared_ptr<TerrariumDecorationData>& data) = 0;
};
