#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"  // ENGINE_TYPE_NAME

namespace Engine {

class Fields;
struct LoadContext;

/// A shared data asset: one named object loaded from one content file, alive for the whole
/// run. Components and other assets refer to it by name; it reaches disk only through the
/// save store, never by itself. Assets are held by shared pointers, so one can hand out a
/// pointer to itself (`weak_from_this`).
class Asset : public std::enable_shared_from_this<Asset> {
 public:
  virtual ~Asset() = default;
  virtual std::string_view TypeName() const = 0;
  /// The asset's settings, as for a component.
  virtual void Describe(Fields& fields);
  /// Called once every asset of the project is loaded and its references resolved: the
  /// place for checks that need another asset's settings (an override naming the states of
  /// the controller it changes). Problems go to ctx, as errors of the asset's own file.
  virtual void OnLoaded(LoadContext& ctx);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The content file it came from, or empty for one made at run time.
  const std::string& file() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }

 private:
  std::string name_;
  std::string file_;
};

}  // namespace Engine
