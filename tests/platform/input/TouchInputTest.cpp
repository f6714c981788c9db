/*
 * Feeds scripted touches, keys and wheel turns to Input between frames and checks what the next
 * frame reports. Step() turns the waiting events into a frame, which the tests read through
 * Input's getters, from a component's Update or as JSON. A finger has one phase in a frame, so
 * events that need more are spread over the frames that follow. Recorded frames take the same way
 * back in through PlayFrame, and bad records must be refused with a message naming the field.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace {

using Engine::Input;
using Engine::Key;
using Engine::ScriptedTouchSource;
using Engine::Vector2;

// "id:Phase@(x,y)+(dx,dy)" for every touch of this frame, so a whole frame reads as one value.
std::vector<std::string> FrameTouches() {
  std::vector<std::string> out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Engine::Touch t = Input::GetTouch(i);
    // The cast drops fractions, so positions less than a pixel apart can print alike; the scripts
    // keep to whole numbers.
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    out.push_back(std::to_string(t.fingerId) + ":" + std::string(Engine::TouchPhaseName(t.phase)) + "@(" +
                  n(t.position.x) + "," + n(t.position.y) + ")+(" + n(t.deltaPosition.x) + "," +
                  n(t.deltaPosition.y) + ")");
  }
  return out;
}

using Frames = std::vector<std::string>;

class TouchInputTest : public TestSupport::TestWorld {};

TEST_F(TouchInputTest, ScriptedTouchesGoThroughTheirPhasesFrameByFrame) {
  struct Frame {
    std::function<void(ScriptedTouchSource&)> feed;  // between the previous frame and this one
    Frames expected;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const auto none = [](ScriptedTouchSource&) {};
  // In the brisk stroke, the second frame gets moves to (120,210) and (150,190) and a lift. The
  // moves merge into one Moved with the delta from the last reported place, (150-100, 190-200) =
  // (50,-10), and Ended waits for the third frame with a delta of zero. A lift away from the last
  // position counts as a move first: down at (10,10), dragged to (40,10) and lifted at (50,20)
  // gives Began, then Moved by (40,10), then Ended.
  const std::vector<Case> cases = {
      {"a whole stroke",
       {{[](auto& s) { s.Down(0, {100, 200}); }, {"0:Began@(100,200)+(0,0)"}},
        {none, {"0:Stationary@(100,200)+(0,0)"}},
        {[](auto& s) { s.Move(0, {110, 205}); s.Move(0, {130, 180}); }, {"0:Moved@(130,180)+(30,-20)"}},
        {[](auto& s) { s.Move(0, {130, 180}); }, {"0:Stationary@(130,180)+(0,0)"}},
        {[](auto& s) { s.Up(0, {130, 180}); }, {"0:Ended@(130,180)+(0,0)"}},
        {none, {}}}},
      {"a brisk stroke: moved and lifted between two frames, the movement first, the lift after",
       {{[](auto& s) { s.Down(0, {100, 200}); }, {"0:Began@(100,200)+(0,0)"}},
        {[](auto& s) { s.Move(0, {120, 210}); s.Move(0, {150, 190}); s.Up(0, {150, 190}); },
         {"0:Moved@(150,190)+(50,-10)"}},
        {none, {"0:Ended@(150,190)+(0,0)"}},
        {none, {}}}},
      {"lifted somewhere else than it last was: moved there, then lifted",
       {{[](auto& s) { s.Down(0, {100, 200}); }, {"0:Began@(100,200)+(0,0)"}},
        {[](auto& s) { s.Up(0, {140, 180}); }, {"0:Moved@(140,180)+(40,-20)"}},
        {none, {"0:Ended@(140,180)+(0,0)"}},
        {none, {}}}},
      {"down, drag and up between two frames: Began at the down point, then Moved, then Ended",
       {{[](auto& s) { s.Down(3, {10, 10}); s.Move(3, {40, 10}); s.Up(3, {50, 20}); }, {"3:Began@(10,10)+(0,0)"}},
        {none, {"3:Moved@(50,20)+(40,10)"}},
        {none, {"3:Ended@(50,20)+(0,0)"}},
        {none, {}}}},
      {"lifted and put down again between frames: Ended, then a new Began",
       {{[](auto& s) { s.Down(0, {10, 10}); }, {"0:Began@(10,10)+(0,0)"}},
        {[](auto& s) { s.Up(0, {10, 10}); s.Down(0, {500, 900}); }, {"0:Ended@(10,10)+(0,0)"}},
        {none, {"0:Began@(500,900)+(0,0)"}}}},
      {"dragged, lifted and put down again between frames: Moved, Ended, then a new Began",
       {{[](auto& s) { s.Down(0, {10, 10}); }, {"0:Began@(10,10)+(0,0)"}},
        {[](auto& s) { s.Move(0, {12, 10}); s.Up(0, {12, 10}); s.Down(0, {500, 900}); }, {"0:Moved@(12,10)+(2,0)"}},
        {none, {"0:Ended@(12,10)+(0,0)"}},
        {none, {"0:Began@(500,900)+(0,0)"}}}},
      {"cancelled where it was, then gone",
       {{[](auto& s) { s.Down(1, {10, 10}); }, {"1:Began@(10,10)+(0,0)"}},
        {[](auto& s) { s.Cancel(1); }, {"1:Canceled@(10,10)+(0,0)"}},
        {none, {}}}},
      {"two fingers keep the order they went down in",
       {{[](auto& s) { s.Down(5, {1, 1}); s.Down(2, {2, 2}); }, {"5:Began@(1,1)+(0,0)", "2:Began@(2,2)+(0,0)"}},
        {[](auto& s) { s.Up(5, {1, 1}); s.Move(2, {3, 2}); }, {"5:Ended@(1,1)+(0,0)", "2:Moved@(3,2)+(1,0)"}},
        {none, {"2:Stationary@(3,2)+(0,0)"}}}},
      {"moves and lifts of a finger that is not down are dropped",
       {{[](auto& s) { s.Move(7, {1, 1}); s.Up(7, {1, 1}); s.Cancel(7); }, {}}, {none, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a finger still down at the end of one case, such as the one that ends in a new
    // Began, would show up in the next.
    Input::Reset();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      c.frames[i].feed(Input::script());
      Step();
      // The trailing frames with no touches matter as much as the others: they show that an ended
      // or cancelled finger is reported once and then gone.
      EXPECT_EQ(FrameTouches(), c.frames[i].expected) << "frame " << i + 1;
    }
  }
}

// Copies what Input says in its Update, the way game code reads it.
class TouchProbe : public Engine::Component {
  ENGINE_TYPE_NAME(TouchProbe)

 public:
  Frames seen;
  std::vector<bool> space;

 protected:
  void Update() override {
    // A frame without touches is noted as "-", so the list has one entry for each Update and its
    // index tells the frame.
    seen.push_back(Input::touchCount() > 0 ? std::string(Engine::TouchPhaseName(Input::GetTouch(0).phase)) : "-");
    space.push_back(Input::GetKeyDown(Key::Space));
  }
};

TEST_F(TouchInputTest, UpdateSeesTheTouchesAndKeysOfItsOwnFrame) {
  auto& probe = world.CreateObject("Probe").AddComponent<TouchProbe>();
  // This step already records an entry, the leading "-" and false in the lists expected below.
  Step();  // Start runs; the probe now updates every frame

  Input::script().Down(0, {5, 5});
  Input::PressKey(Key::Space);
  Step();
  Input::script().Up(0, {5, 5});
  Step();
  Step();
  // Four steps give four entries. The touch and the key fed before the second step are seen in
  // that same step's Update, not one frame late.
  EXPECT_EQ(probe.seen, (Frames{"-", "Began", "Ended", "-"}));
  EXPECT_EQ(probe.space, (std::vector<bool>{false, true, false, false})) << "a key press lasts one frame";
}

TEST_F(TouchInputTest, RecordedFramesReplayExactlyAndLiveInputCarriesOn) {
  std::vector<Engine::Json> recording;
  Input::script().Down(0, {100, 100});
  Step();
  recording.push_back(Input::frame().ToJson());
  Input::script().Move(0, {150, 120});
  Input::script().Down(1, {900, 1800});
  Input::PressKey(Key::Space);
  Step();
  recording.push_back(Input::frame().ToJson());
  // A copy, because the reset and the replay below change what Input::frame() returns.
  const Engine::InputFrame last = Input::frame();

  Input::Reset();  // a fresh start, as a replay run has
  for (const Engine::Json& record : recording) {
    std::string error;
    // Going through text and back shows that nothing is lost when a record is written out and
    // parsed again.
    const auto frame = Engine::InputFrame::FromJson(Engine::Json::parse(record.dump()), error);
    ASSERT_TRUE(frame) << error;
    // Frames queue up here and are played one for each step, so the two recorded ones need the
    // Step(2) below.
    Input::PlayFrame(*frame);
  }
  Input::script().Down(4, {1, 1});  // dropped: the recording plays alone
  Step(2);
  EXPECT_EQ(Input::frame(), last);

  // Finger 0 goes on from its replayed place: (160,120) less (150,120) gives the delta (10,0).
  // Finger 1 is still held down though no live event ever put it there after the reset. Finger 4
  // is absent, so what was fed during the playback was dropped and not merely delayed.
  Input::script().Move(0, {160, 120});
  Step();
  EXPECT_EQ(FrameTouches(), (Frames{"0:Moved@(160,120)+(10,0)", "1:Stationary@(900,1800)+(0,0)"}));
}

TEST_F(TouchInputTest, ABadRecordSaysWhatIsWrong) {
  // Each error text is looked for as part of the message. It gives the path to the field with its
  // list index, what was expected and what was found instead.
  const struct {
    const char* record;
    const char* error;
  } cases[] = {
      {R"([1, 2])", "expected an input frame object"},
      {R"({"touches": [{"position": [1, 2], "phase": "Began"}]})",
       "field \"touches[0].fingerId\": expected an integer, got nothing"},
      {R"({"touches": [{"fingerId": 0, "position": [1], "phase": "Began"}]})",
       "field \"touches[0].position\": expected a point [x, y], got a list"},
      {R"({"touches": [{"fingerId": 0, "position": [1, 2], "phase": "Lifted"}]})",
       "field \"touches[0].phase\": expected one of \"Began\" \"Moved\" \"Stationary\" \"Ended\" \"Canceled\", got the "
       "string \"Lifted\""},
      {R"({"keysDown": ["Enter"]})", "field \"keysDown[0]\": expected one of \"Space\" \"Escape\" \"P\", got the string \"Enter\""},
      {R"({"touches": "all"})", "field \"touches\": expected a list, got the string \"all\""},
  };
  for (const auto& c : cases) {
    std::string error;
    // A new error string for each record keeps one case's message from satisfying the next.
    EXPECT_FALSE(Engine::InputFrame::FromJson(Engine::Json::parse(c.record), error)) << c.record;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.record << " gave: " << error;
  }
}

}  // namespace

namespace {

// The wheel counts for the one frame after it turned, from a script and from the mouse
// while the mouse is the pointer; a touch screen's frames drop the mouse's wheel.
TEST_F(TouchInputTest, TheWheelTurnsForOneFrameAndOnlyWhileTheMouseIsThePointer) {
  Input::Reset();
  Input::script().Wheel(1.0f);
  Input::mouse().OnMouseWheel(0.5f);
  Step();
  // The two sources add up, 1.0 from the script and 0.5 from the mouse. The recorded form of the
  // frame must carry the same sum.
  EXPECT_FLOAT_EQ(Input::mouseWheel(), 1.5f);
  EXPECT_FLOAT_EQ(Input::frame().ToJson()["wheel"].get<float>(), 1.5f);
  Step();
  // The turn is an amount for one frame, not a state, so a frame with no new turn reads zero.
  EXPECT_FLOAT_EQ(Input::mouseWheel(), 0.0f);
  Input::SetPointerKind(Engine::PointerKind::Touch);
  Input::mouse().OnMouseWheel(3.0f);
  Step();
  EXPECT_FLOAT_EQ(Input::mouseWheel(), 0.0f);
}

}  // namespace
