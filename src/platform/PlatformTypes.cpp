/*
 * Fills a TypeRegistry with the platform layer's components, its material asset and the events
 * that can be watched by name. Animation and UI types come from their own functions, called from
 * here with the same registry, so one call to RegisterPlatformTypes covers all three groups.
 */
#include "platform/PlatformTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/reflection/TypeRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/SceneLinks.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/AdMediation.h"
#include "platform/services/HouseAdverts.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/UiTypes.h"

namespace Engine {

void RegisterPlatformTypes(TypeRegistry& types) {
  types.AddComponent<SpriteRenderer>();
  types.AddComponent<SceneLoader>();
  types.AddComponent<KeepAcrossLoads>();
  types.AddComponent<CircleCollider2D>();
  types.AddComponent<BoxCollider2D>();
  types.AddComponent<PolygonCollider2D>();
  types.AddComponent<Camera>();
  types.AddComponent<LineRenderer>();
  types.AddComponent<TrailRenderer>();
  types.AddComponent<TextMesh>();
  types.AddComponent<ParticleSystem>();
  types.AddComponent<Light2D>();
  types.AddComponent<AudioSource>();
  types.AddAsset<Material>();
  // Adds the Animator and its controller assets; a new animation type belongs in that function,
  // not in this list.
  RegisterAnimTypes(types);
  // What the sources play, whatever plays it: a headless run's trace shows every sound.
  types.AddEvent("Audio.PlayOneShot", AudioSource::OnPlayOneShot);
  // The events are static members of their classes, so one registration covers every source in the
  // game and nothing has to be added per object.
  types.AddEvent("Audio.Play", AudioSource::OnPlay);
  types.AddEvent("Audio.Stop", AudioSource::OnStop);
  types.AddEvent("Audio.SetVolume", AudioSource::OnVolumeChanged);
  RegisterUiTypes(types);
  // The advert view is a component like those above, while AdMediation and LocalNotifications
  // contribute only events here.
  types.AddComponent<HouseAdvertView>();
  // Every advert event the service hands over and every advert asked for, whoever asked.
  types.AddEvent("Ads.Event", AdMediation::OnAnyEvent);
  types.AddEvent("Ads.Request", AdMediation::OnRequest);
  types.AddEvent("Notifications.Delivered", LocalNotifications::OnDelivered);
}

}  // namespace Engine
