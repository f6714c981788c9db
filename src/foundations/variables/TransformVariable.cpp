#include "foundations/variables/TransformVariable.h"
#include "platform/core/reflection/Fields.h"

namespace {

// The value as a content file may give it: a loaded asset is never bound to a scene, so an
// object path there would be dropped without a word; refusing it tells the designer.
struct RunTimeTransform {
  Engine::Handle<Engine::Transform>* target;
};

}  // namespace

template <>
struct Engine::FieldCodec<RunTimeTransform> {
  static bool Load(const Json& j, RunTimeTransform& v, const FieldScope& s) {
    if (!j.is_null()) return s.Fail("null (a transform variable is only set while the game runs)", j);
    *v.target = nullptr;
    return true;
  }
  static Json Dump(const RunTimeTransform& v) { return FieldCodec<Handle<Transform>>::Dump(*v.target); }
};

void TransformVariable::Describe(Engine::Fields& fields) {
  RunTimeTransform field{&value};
  fields("value", field);
}
