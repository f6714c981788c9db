/*
 * Sends named analytics events with JSON parameters, and counts the damage done by critters and
 * the best capture combo. LevelEnd and powerupUsed build their parameters and go through Send.
 * Damage arrives from CritterReports while the component is enabled; its counts are shown by
 * Describe and are not among the parameters built here.
 */
#include "services/AnalyticsManager.h"

#include "critters/CritterReports.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/Analytics.h"

void AnalyticsManager::Describe(Engine::Fields& fields) {
  fields.State("highestCaptureCombo", static_cast<int>(highestCaptureCombo));
  fields.State("SpiderBugDamage", static_cast<int>(SpiderBugDamage));
  fields.State("SlaterBugDamage", static_cast<int>(SlaterBugDamage));
  fields.State("LadyBugDamage", static_cast<int>(LadyBugDamage));
}

void AnalyticsManager::OnEnable() {
  // A web reports its cuts as the spider's; critters of any kind report theirs.
  ListenWhileEnabled(CritterReports::BugDidDamage, &AnalyticsManager::OnBugDidDamage);
}

void AnalyticsManager::Send(const std::string& name, const Engine::Json& parameters) {
  Engine::Log::Info("Sending Analytics info.");
  // Raised whether or not a service exists, so listeners see the events on a machine without one.
  OnSend.Raise(name, parameters);
  if (Engine::AnalyticsService* service = Engine::AnalyticsService::Current()) service->CustomEvent(name, parameters);
}

void AnalyticsManager::LevelEnd(std::uint8_t levelno, bool winLevel, double timeTaken) {
  Engine::Json p = Engine::Json::object();
  p["level_id"] = levelno;
  p["successful_pass"] = winLevel;
  p["time_taken"] = timeTaken;
  p["highest_capture_combo"] = highestCaptureCombo;
  Send("level_Complete", p);
  // highestCaptureCombo is left out on purpose of the reset: each level's event carries the best
  // combo of the run so far.
  SpiderBugDamage = SlaterBugDamage = LadyBugDamage = 0;
}

void AnalyticsManager::powerupUsed(const std::string& powerup, std::uint8_t levelno) {
  Engine::Json p = Engine::Json::object();
  p["powerupUsed"] = powerup;
  p["level_id"] = levelno;
  Send("powerup_used", p);
}

void AnalyticsManager::BugDidDamage(const std::string& tag) {
  // The tag must match exactly; other tags are ignored.
  if (tag == "Spider Critter") ++SpiderBugDamage;
  else if (tag == "Slater Critter") ++SlaterBugDamage;
  else if (tag == "LadyBug Critter") ++LadyBugDamage;
}

void AnalyticsManager::SubmitCombo(int combo) {
  if (combo > highestCaptureCombo) highestCaptureCombo = static_cast<std::uint8_t>(combo);
}
