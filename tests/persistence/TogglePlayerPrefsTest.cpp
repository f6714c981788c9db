/*
 * Checks that a switch and its stored preference follow each other. The stored value, if there is
 * one, goes into the switch while it is being built; after that, changes to the switch go out to
 * the preference as 0 or 1 for as long as its object is active. A preference therefore has to be
 * set before the switch is built.
 */
#include <gtest/gtest.h>

#include "persistence/TogglePlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Engine::PlayerPrefs;

class TogglePlayerPrefsTest : public TestSupport::TestWorld {
 protected:
  Engine::Toggle& Switch(bool isOn) {
    Json spec = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Switch", "components": [{"type": "Image"}, {"type": "Toggle"},
                                          {"type": "TogglePlayerPrefs", "playerPrefsKey": "censorCritters"}]}]})");
    // Index 1 is the Toggle, after the Image; reordering the components above would put the state
    // on the wrong one.
    spec["children"][0]["components"][1]["isOn"] = isOn;
    return *Build(spec)->transform().Find("Switch")->gameObject().GetComponent<Engine::Toggle>();
  }
};

TEST_F(TogglePlayerPrefsTest, AStoredValueSetsTheSwitchQuietlyAndEveryChangeIsStored) {
  // Nothing stored: the scene's state stays, and nothing is written for it.
  Engine::Toggle& fresh = Switch(true);
  EXPECT_TRUE(fresh.isOn());
  EXPECT_FALSE(PlayerPrefs::HasKey("censorCritters"));
  fresh.SetIsOn(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("censorCritters", -1), 0);

  PlayerPrefs::SetInt("censorCritters", 1);
  // Built as off, so showing on can only come from the preference.
  Engine::Toggle& shown = Switch(false);
  EXPECT_TRUE(shown.isOn()) << "the stored 1 shows as on";
  EXPECT_EQ(PlayerPrefs::GetInt("censorCritters"), 1);
  shown.SetIsOn(false);
  EXPECT_EQ(PlayerPrefs::GetInt("censorCritters"), 0);
  // The preference holds 0 at this point, so a change that was still listened to would show up as
  // 1.
  shown.gameObject().SetActive(false);
  shown.SetIsOn(true);
  EXPECT_EQ(PlayerPrefs::GetInt("censorCritters"), 0) << "a hidden switch is not listened to";
}

}  // namespace
