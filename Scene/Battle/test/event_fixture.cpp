/*
 * Turns a list of labels into a compiled script of waiting events, and attaches such a script to
 * an engine while keeping its bytes alive.
 */
#include "Scene/Battle/test/event_fixture.h"

#include <gtest/gtest.h>

#include <deque>

#include "game/modes/story/event_manager.h"

kit::Bytes IdleEventScript(const std::vector<std::string>& labels, kit::EventSet set) {
  std::string source;
  for (const std::string& label : labels) source += "EventHead \"" + label + "\"\nWait 2000000000\nEventEnd\n";
  std::string error;
  kit::Bytes bytes;
  EXPECT_TRUE(kit::CompileEventScript(source, set, &bytes, &error)) << error;
  return bytes;
}

void AttachIdleEvents(GAME_CEventScriptBase& engine, const std::vector<std::string>& labels) {
  // A deque doesn't move its elements when it grows at the end, so scripts attached earlier keep
  // their addresses; none is removed before the program ends.
  static std::deque<kit::Bytes> kept;  // attached scripts are read in place
  const kit::EventSet set =
      &engine == &GAME_CEventManager::GetInstance()->lessonEngine ? kit::EventSet::kLesson : kit::EventSet::kArcade;
  kit::Bytes& bytes = kept.emplace_back(IdleEventScript(labels, set));
  ASSERT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
}
