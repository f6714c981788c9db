/*
 * Drives UI controls built from JSON with taps, strokes and direct calls, and checks what they
 * report and the state they end in. The main test is a table: for each row the world is cleared
 * and rebuilt, the act runs, two frames pass, and then the hook calls, the heard texts, the row's
 * own check and the error log are compared. A change to a toggle, slider or drop-down has to reach
 * both the hook and the code listener, while an unchanged value or a non-notifying call reaches
 * neither. Finger positions are worked out from the layout in the JSON, so the two must be changed
 * together.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/reflection/Operations.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "UiTestWorld.h"

namespace {

using Engine::Vector2;

// One canvas with a toggle, a slider, a drop-down and a scroll list, each reporting to the
// counter through its hook and to `heard` through a code listener.
const char* kControls = R"({"name": "Canvas", "components": [
   {"type": "Canvas"}],
 "children": [
  {"name": "Toggle", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 600]},
     {"type": "Image"},
     {"type": "Toggle", "graphic": "/Canvas/Toggle/Check", "onValueChanged": HOOK}],
   "children": [
    {"name": "Check", "components": [
       {"type": "RectTransform"},
       {"type": "Image"}]}]},
  {"name": "Slider", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [800, 50]},
     {"type": "Image"},
     {"type": "Slider", "fillRect": "/Canvas/Slider/Fill Area/Fill", "handleRect": "/Canvas/Slider/Handle Area/Handle",
      "value": 0.5, "onValueChanged": HOOK}],
   "children": [
    {"name": "Fill Area", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Fill", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Image"}]}]},
    {"name": "Handle Area", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Handle", "components": [
         {"type": "RectTransform", "sizeDelta": [40, 80]},
         {"type": "Image"}]}]}]},
  {"name": "Dropdown", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 80]},
     {"type": "Image"},
     {"type": "Dropdown", "options": ["Easy", "Normal", "Hard"], "value": 1, "captionText": "/Canvas/Dropdown/Label",
      "onValueChanged": HOOK}],
   "children": [
    {"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "fontSize": 30, "alignment": "Center"}]}]},
  {"name": "Scroll", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [600, 400]},
     {"type": "Image"},
     {"type": "ScrollRect", "content": "/Canvas/Scroll/Viewport/Content", "viewport": "/Canvas/Scroll/Viewport",
      "horizontal": false}],
   "children": [
    {"name": "Viewport", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Content", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}],
       "children": [
        {"name": "Row", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
           {"type": "Image"},
           {"type": "Button", "onClick": HOOK}]}]}]}]}]})";

// Screen points: the slider runs from x 140 to 940 at y 1360; the drop-down's list opens
// below it, 80 pixels an item from y 1120 down; the scroll view spans y 360 to 760.
float SliderX(float fraction) { return 140.0f + 800.0f * fraction; }
constexpr float kSliderY = 1360.0f;
// Item 0 spans y 1040 to 1120, so its centre is 1080; item 2 is two heights lower, at 920.
Vector2 ItemCenter(int i) { return {540.0f, 1080.0f - 80.0f * static_cast<float>(i)}; }
constexpr Vector2 kToggle{540, 1560};
constexpr Vector2 kDropdown{540, 1160};
// The row is 100 high and hangs from the top of the scroll view at y 760, which puts its centre at
// 710.
constexpr Vector2 kRow{540, 710};

class ControlsTest : public TestSupport::UiTestWorld {
 protected:
  // Can be called again after the world is cleared: the control pointers are fetched afresh and
  // new listeners are added. Pointers from an earlier build must not be used in between.
  void BuildControls() {
    std::string json = kControls;
    const std::string hook = CountHook().dump();
    // HOOK stands unquoted in the template, which becomes valid JSON once the hook's own text
    // replaces it. The search restarts from the front each time, so the loop ends only if that
    // text does not itself contain HOOK.
    for (auto at = json.find("HOOK"); at != std::string::npos; at = json.find("HOOK")) json.replace(at, 4, hook);
    BuildUi(json);
    toggle = &Get<Engine::Toggle>("/Canvas/Toggle");
    slider = &Get<Engine::Slider>("/Canvas/Slider");
    dropdown = &Get<Engine::Dropdown>("/Canvas/Dropdown");
    content = &Get<Engine::RectTransform>("/Canvas/Scroll/Viewport/Content");
    listening.push_back(
        toggle->onValueChanged.Subscribe([this](bool on) { heard.push_back(on ? "toggle on" : "toggle off"); }));
    listening.push_back(slider->onValueChanged.Subscribe([this](float v) {
      std::ostringstream text;
      // Default stream formatting drops trailing zeros, so 1.0 is heard as "slider 1" and 0.25625
      // keeps its digits. The expected texts rely on this.
      text << "slider " << v;
      heard.push_back(text.str());
    }));
    listening.push_back(
        dropdown->onValueChanged.Subscribe([this](int i) { heard.push_back("dropdown " + std::to_string(i)); }));
  }
  // Runs a named operation on the object at the path, with the single argument wrapped in the
  // array that the call takes. A failed call shows up as a test failure with its error text, so a
  // row expecting no event cannot pass merely because the operation was refused.
  void Call(const std::string& path, const std::string& call, Engine::Json arg) {
    const auto outcome = Engine::CallOperation(Object(path), call, Engine::Json::array({arg}));
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  }

  Engine::Toggle* toggle = nullptr;
  Engine::Slider* slider = nullptr;
  Engine::Dropdown* dropdown = nullptr;
  Engine::RectTransform* content = nullptr;
  std::vector<std::string> heard;
  // Rebuilding appends here and removes nothing, so subscriptions of earlier rows stay in the list
  // until the fixture goes.
  std::vector<Engine::Subscription> listening;
};

TEST_F(ControlsTest, ControlsRaiseTheirEventOncePerChangeMadeByTheFingerOrByNotifyingCalls) {
  using Heard = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void()> act;
    // Counted apart from the heard texts because the two can differ: the row's button has a hook
    // but no code listener, so a click gives one call and nothing heard.
    int hookCalls;
    Heard heard;
    std::function<void()> check;
  };
  // The control pointers are still null while this table is built. The lambdas read them through
  // the fixture when they are called, after BuildControls has set them.
  const Case cases[] = {
      {"a tap flips a toggle and hides its tick", [&] { Tap(kToggle); }, 1, {"toggle off"},
       [&] {
         EXPECT_FALSE(toggle->isOn());
         EXPECT_FALSE(Get<Engine::Graphic>("/Canvas/Toggle/Check").enabled());
       }},
      {"a toggle set without notifying", [&] { toggle->SetIsOnWithoutNotify(false); }, 0, {},
       [&] { EXPECT_FALSE(Get<Engine::Graphic>("/Canvas/Toggle/Check").enabled()); }},
      {"a toggle set by operation to what it already is",
       [&] { Call("/Canvas/Toggle", "Toggle.SetIsOn", true); }, 0, {}, [&] { EXPECT_TRUE(toggle->isOn()); }},

      {"a tap on a slider takes the value under the finger", [&] { Tap({SliderX(0.25f), kSliderY}); }, 1,
       {"slider 0.25"},
       [&] {
         // The fill shows the value through its right anchor, as a fraction of the fill area, so
         // 0.25 covers a quarter of the width. The handle's centre lands at 140 + 800 * 0.25 =
         // 340.
         EXPECT_FLOAT_EQ(Get<Engine::RectTransform>("/Canvas/Slider/Fill Area/Fill").anchorMax.x, 0.25f);
         EXPECT_NEAR(CenterOf("/Canvas/Slider/Handle Area/Handle").x, SliderX(0.25f), 1e-3f);
       }},
      {"a slider follows the finger even under the drag threshold",
       [&] {
         const Vector2 at{SliderX(0.25f), kSliderY};
         // Five pixels of an 800-pixel slider are 0.00625, which takes 0.25 to 0.25625. The
         // repeated last point changes nothing and so adds no event.
         Stroke({at, at + Vector2{5, 3}, at + Vector2{5, 3}});
       },
       2, {"slider 0.25", "slider 0.25625"}, [] {}},
      {"a whole-number slider rounds what the finger picks",
       [&] {
         slider->maxValue = 10;
         slider->wholeNumbers = true;
         // With a maximum of 10 the finger picks 3, 3.2 and 7.3, which round to 3, 3 and 7. The
         // middle move leaves the value alone, so two events are expected from the stroke.
         Stroke({{SliderX(0.3f), kSliderY}, {SliderX(0.32f), kSliderY}, {SliderX(0.73f), kSliderY},
                 {SliderX(0.73f), kSliderY}});
       },
       2, {"slider 3", "slider 7"}, [&] { EXPECT_EQ(slider->value(), 7.0f); }},
      {"a slider dragged past its end stops at its maximum",
       [&] { Stroke({{SliderX(0.25f), kSliderY}, {1070, kSliderY}, {1070, 1500}}); }, 2,
       {"slider 0.25", "slider 1"}, [&] { EXPECT_EQ(slider->value(), 1.0f); }},
      {"a slider set out of range without notifying is clamped", [&] { slider->SetValueWithoutNotify(5); }, 0, {},
       [&] { EXPECT_FLOAT_EQ(Get<Engine::RectTransform>("/Canvas/Slider/Fill Area/Fill").anchorMax.x, 1.0f); }},
      {"a slider set by operation below its minimum", [&] { Call("/Canvas/Slider", "Slider.SetValue", -3); }, 1,
       {"slider 0"}, [&] { EXPECT_EQ(slider->value(), 0.0f); }},

      {"a drop-down option picked from its list",
       [&] {
         // The list exists only while the drop-down is open, so the tap on an item needs this one
         // first, and the checks between them look at the list before it goes.
         Tap(kDropdown);
         EXPECT_TRUE(dropdown->isExpanded());
         EXPECT_EQ(Object("/Canvas/Dropdown List").transform().childCount(), 3);
         EXPECT_EQ(Get<Engine::Text>("/Canvas/Dropdown List/Item 2/Label").text, "Hard");
         Tap(ItemCenter(2));
       },
       1, {"dropdown 2"},
       [&] {
         EXPECT_EQ(dropdown->value(), 2);
         EXPECT_EQ(Get<Engine::Text>("/Canvas/Dropdown/Label").text, "Hard");
         EXPECT_FALSE(dropdown->isExpanded());
         // Closing has to remove both helper objects from the canvas; a blocker left behind could
         // take later taps.
         EXPECT_FALSE(world.Find("/Canvas/Dropdown List"));
         EXPECT_FALSE(world.Find("/Canvas/Dropdown Blocker"));
       }},
      {"a drop-down closed by a tap beside its list",
       [&] {
         Tap(kDropdown);
         // The toggle lies outside the list, and in this position a tap would normally flip it.
         // Here the tap is used up by closing the list.
         Tap(kToggle);
       },
       0, {},
       [&] {
         EXPECT_FALSE(dropdown->isExpanded());
         EXPECT_EQ(dropdown->value(), 1);
         EXPECT_TRUE(toggle->isOn()) << "the tap closing the list reaches nothing behind it";
       }},
      {"a drop-down's chosen option picked again",
       [&] {
         Tap(kDropdown);
         // Option 1 is already chosen, so picking it closes the list without raising an event.
         Tap(ItemCenter(1));
       },
       0, {}, [&] { EXPECT_FALSE(dropdown->isExpanded()); }},
      {"a drop-down set out of range without notifying", [&] { dropdown->SetValueWithoutNotify(7); }, 0, {},
       [&] {
         // 7 is brought down to the last index, 2, and the caption follows even though nobody is
         // notified.
         EXPECT_EQ(dropdown->value(), 2);
         EXPECT_EQ(Get<Engine::Text>("/Canvas/Dropdown/Label").text, "Hard");
       }},
      {"a drop-down set by operation", [&] { Call("/Canvas/Dropdown", "Dropdown.SetValue", 0); }, 1,
       {"dropdown 0"}, [&] { EXPECT_EQ(Get<Engine::Text>("/Canvas/Dropdown/Label").text, "Easy"); }},

      {"a scroll list dragged up follows the finger",
       [&] { Stroke({{540, 500}, {540, 650}, {540, 800}, {540, 800}}); }, 0, {},
       [&] { EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300.0f); }},
      {"a scroll list stops where its end meets the viewport's",
       [&] { Stroke({{540, 400}, {540, 1100}, {540, 1900}, {540, 1900}}); }, 0, {},
       [&] {
         // The content is 1000 high and the viewport 400, so it can travel 600 at most, although
         // the finger moves 1500.
         EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f);
         EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f) << "it scrolls vertically only";
       }},
      {"a drag begun on a row scrolls and does not click it",
       [&] { Stroke({kRow, kRow + Vector2{30, 50}, kRow, kRow}); }, 0, {},
       [&] { EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f); }},
      {"a tap on a row clicks it", [&] { Tap(kRow); }, 1, {}, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing comes before the log capture and the build, so that a row starts from fresh
    // controls and its log covers just its own build and act. The heard texts are emptied by hand
    // because they belong to the fixture, not to the world.
    ClearWorld();
    heard.clear();
    Engine::LogCapture log;
    BuildControls();
    c.act();
    // Gives work that is finished on a later frame time to happen before the checks read the
    // result.
    Step(2);
    // The expected count is for one row, so the counter has to start from zero with each build.
    EXPECT_EQ(counter->calls, c.hookCalls);
    EXPECT_EQ(heard, c.heard);
    c.check();
    // Errors alone are counted, so a row that clamps a value may log a warning and still pass.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
  }
}

// Covers both ways in: a value of 5 loaded from JSON with two options becomes the last index, 1,
// and -1 set from code becomes 0. The warning for the loaded value must give the object's path,
// the field, the bad value and the one used instead.
TEST_F(ControlsTest, ADropDownValueOutsideItsOptionsIsClampedWithAWarningNamingIt) {
  Engine::LogCapture log;
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Level", "components": [{"type": "Dropdown", "options": ["A", "B"], "value": 5}]}]})");
  EXPECT_EQ(Get<Engine::Dropdown>("/Canvas/Level").value(), 1);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning,
                      "Dropdown \"/Canvas/Level\": field \"value\": 5 is outside its 2 options; using 1"));
  // Emptied so that the warning from loading cannot stand in for the one expected from SetValue.
  log.Clear();
  Get<Engine::Dropdown>("/Canvas/Level").SetValue(-1);
  EXPECT_EQ(Get<Engine::Dropdown>("/Canvas/Level").value(), 0);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "-1 is outside"));
}

}  // namespace
