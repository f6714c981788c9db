#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the capture subsystem's component types.
void RegisterCaptureTypes(Engine::TypeRegistry& types);
