#pragma once

#include <string>

#include "platform/core/Event.h"

/// The game's sign-in to the game services: tried once from the loading screen. The end of
/// each attempt, whatever its result, is when every kept record loads (cloud saves when
/// signed in, local files otherwise).
class SocialIntegration {
 public:
  using SignInAttemptEvent = Engine::Event<bool>;
  /// Raised once at the end of each sign-in attempt, with whether it succeeded. Each record
  /// keeper starts its read in its handler, so the reads (and their log lines and answers)
  /// go in the order the keepers subscribed: the order their objects woke in the scene.
  static inline SignInAttemptEvent OnSignInAttempt;

  /// Whether Initialize ran in this world.
  static bool Initialized();
  /// Whether a sign-in attempt has ended in this world (whatever its result).
  static bool AttemptFinished();
  static bool IsSignedIn();
  static std::string UserName();

  /// Readies the services, then signs in.
  static void Initialize();
  /// Asks the services to sign the player in, unless signed in already; the answer comes to
  /// SignInCallback in a later frame. Without services the attempt fails at once.
  static void SignIn();
  static void SignInCallback(bool success);
  static void SignOut();
};
