/*
 * Exercises references that read and write either their own constant or a shared variable,
 * depending on useConstant. The tests cover the switch between the two, a reference with no
 * variable set, loading by variable name, and copying. Variables are held by shared pointer and
 * raise OnChangeValue on a write, so counting the raises shows whether an operation touched a
 * shared variable or a separate one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundations/variables/BoolReference.h"
#include "foundations/variables/FloatReference.h"
#include "foundations/variables/IntReference.h"
#include "foundations/variables/StringReference.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using Engine::Json;
using Engine::LogLevel;

namespace {

// Must match the logged warning, because the tests count log lines by this text.
constexpr const char* kUnwired = "A reference is not using constant but no variable is set!";

class ReferenceTest : public TestSupport::TestWorld {};

TEST_F(ReferenceTest, ReadsAndWritesGoToTheConstantOrTheVariable) {
  auto doubleDamage = std::make_shared<BoolVariable>();
  int raised = 0;
  // The returned subscription is kept in a local so that the handler stays attached for the whole
  // test.
  auto heard1 = doubleDamage->OnChangeValue.Subscribe([&](bool) { ++raised; });

  BoolReference ref;  // uses its constant unless told otherwise
  ref.variable = doubleDamage;
  ref.SetValue(true);
  const bool read = ref;
  EXPECT_TRUE(read);
  EXPECT_FALSE(doubleDamage->Value());
  EXPECT_EQ(raised, 0);

  // Switching over copies nothing across: the variable still holds false although the constant was
  // set to true. The later write goes to the variable alone, and the single raise comes from it.
  ref.useConstant = false;
  EXPECT_FALSE(ref.Value());
  ref.SetValue(true);
  EXPECT_TRUE(doubleDamage->Value());
  EXPECT_TRUE(ref.constantVariable);
  EXPECT_EQ(raised, 1);
  doubleDamage->SetValue(false);
  EXPECT_FALSE(ref.Value());
}

TEST_F(ReferenceTest, UnwiredReferenceWarnsOnEveryReadAndRefusesWrites) {
  Engine::LogCapture log;
  IntReference lives;
  lives.useConstant = false;
  lives.constantVariable = 3;

  // Without a variable, reads fall back to the constant, and the conversion operator warns just as
  // Value() does, making two warnings. The refused write below adds the third and leaves the
  // constant at 3.
  EXPECT_EQ(lives.Value(), 3);
  EXPECT_EQ(static_cast<int>(lives), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning, kUnwired), 2);

  lives.SetValue(5);
  EXPECT_EQ(lives.constantVariable, 3);
  EXPECT_EQ(log.Count(LogLevel::Warning, kUnwired), 3);
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(ReferenceTest, LoadsFromComponentSettingsByVariableName) {
  ASSERT_TRUE(content.LoadAssets({
      {"DoubleDamage.json",
       Json::parse(R"({"type": "BoolVariable", "name": "DoubleDamage", "value": true})")},
      {"speed.json", Json::parse(R"({"type": "FloatVariable", "name": "float_speed", "value": 1})")},
  }));
  Engine::LoadContext ctx;
  ctx.content = &content;
  BoolReference doubleDamage;
  ASSERT_TRUE(Engine::FieldCodec<BoolReference>::Load(
      Json::parse(R"({"useConstant": false, "variable": "DoubleDamage"})"), doubleDamage,
      {ctx, "doubleDamage"}));
  // The reference holds the same variable object that content holds, not a private copy, so a
  // change made through one is seen by the other.
  EXPECT_EQ(doubleDamage.variable, content.Find<BoolVariable>("DoubleDamage"));
  EXPECT_TRUE(doubleDamage.Value());

  // A variable named float_speed does exist, but it holds a float. The load must fail, leave the
  // reference unwired and report one error with the full path to the field.
  BoolReference wrongKind;
  EXPECT_FALSE(Engine::FieldCodec<BoolReference>::Load(
      Json::parse(R"({"useConstant": false, "variable": "float_speed"})"), wrongKind, {ctx, "doubleDamage"}));
  EXPECT_FALSE(wrongKind.variable);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("doubleDamage.variable"), std::string::npos);
}

TEST_F(ReferenceTest, CopySharesNothingWithTheSource) {
  auto title = std::make_shared<StringVariable>();
  title->SetValue("Garden");
  int raised = 0;
  auto heard2 = title->OnChangeValue.Subscribe([&](const std::string&) { ++raised; });
  StringReference source;
  source.useConstant = false;
  source.constantVariable = "fallback";
  source.variable = title;

  // Copying has a static and a member form, and both must give the same result: a new variable
  // with the same value and none of the source's subscribers.
  for (const StringReference& copy : {StringReference::Copy(source), source.Copy<StringReference>()}) {
    EXPECT_FALSE(copy.useConstant);
    EXPECT_EQ(copy.constantVariable, "fallback");
    ASSERT_TRUE(copy.variable);
    EXPECT_NE(copy.variable, title);
    EXPECT_EQ(copy.Value(), "Garden");
    EXPECT_TRUE(copy.variable->OnChangeValue.Empty());
  }
  const StringReference copy = StringReference::Copy(source);
  title->SetValue("Meadow");
  EXPECT_EQ(copy.Value(), "Garden");
  // The one raise is the write of "Meadow"; "Garden" was set before the handler subscribed.
  EXPECT_EQ(raised, 1);  // making the copies wrote nothing to the source's variable

  source.variable = nullptr;
  EXPECT_FALSE(StringReference::Copy(source).variable);
}

TEST_F(ReferenceTest, CopyFromAndCopyToKeepTheReceiversVariableWhenTheOtherHasNone) {
  auto own = std::make_shared<FloatVariable>();
  own->SetValue(1.0f);
  auto theirs = std::make_shared<FloatVariable>();
  theirs->SetValue(7.0f);
  int ownRaised = 0;
  auto heard3 = own->OnChangeValue.Subscribe([&](float) { ++ownRaised; });

  FloatReference receiver;
  receiver.useConstant = false;
  receiver.variable = own;
  FloatReference unwired;
  unwired.useConstant = true;
  unwired.constantVariable = 2.5f;

  // The flag and the constant are taken over, but a missing variable on the other side doesn't
  // clear the receiver's own.
  receiver.CopyFrom(unwired);
  EXPECT_TRUE(receiver.useConstant);
  EXPECT_FLOAT_EQ(receiver.constantVariable, 2.5f);
  EXPECT_EQ(receiver.variable, own);

  FloatReference wired;
  wired.useConstant = false;
  wired.variable = theirs;
  receiver.CopyFrom(wired);
  EXPECT_FALSE(receiver.useConstant);
  // The receiver ends up with a third variable, a copy of theirs holding 7. Later writes through
  // the receiver therefore reach neither of the originals.
  EXPECT_NE(receiver.variable, own);
  EXPECT_NE(receiver.variable, theirs);
  EXPECT_FLOAT_EQ(receiver.Value(), 7.0f);
  EXPECT_FLOAT_EQ(own->Value(), 1.0f);  // replaced, not written to: other users keep their value
  EXPECT_EQ(ownRaised, 0);

  FloatReference target;
  target.variable = own;
  // CopyTo follows the same rules in the other direction: an unwired source keeps the target's
  // variable, and a wired one replaces it with a copy.
  unwired.CopyTo(target);
  EXPECT_EQ(target.variable, own);
  wired.CopyTo(target);
  EXPECT_FALSE(target.useConstant);
  EXPECT_NE(target.variable, theirs);
  EXPECT_FLOAT_EQ(target.Value(), 7.0f);
}

}  // namespace
