// Menus and message windows driven frame by frame through the front-end frame as the
// program runs it: pad 0's keys held by the test (a scripted menu key controller), the
// commands every frame appended (kept for the last frame), and the menu cues it played,
// read from the system effects channel of the real sound routing on the manual mixer.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "engine/core/task_list.h"
#include "game/framework/test/scripted_menu_keys.h"

class MenuHarness : public FrontEndTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One front-end frame with the mask held from this frame on.
  void Frame(uint32_t mask = 0);
  void Frames(int n, uint32_t mask = 0);
  // The mask on one frame, released on the next.
  void Press(uint32_t mask);
  // The cues played since the last call, in order.
  std::vector<std::string> TakeCues();

  std::unique_ptr<ScriptedMenuKeys> keys;
  std::vector<RecordedCommand> frameCommands;  // of the last frame
  // Runs each frame after the keys and before the front end, as a scene's frame does.
  std::function<void()> beforeFrontEnd;

 private:
  void CollectCues();
  VX_TaskList soundTasks_;
  std::vector<std::string> cues_;
  std::vector<kit::Bytes> packs_;
};

// One line a command, numbers to a tenth: the image (by the texture lists' names) or text,
// its layer, colour and rectangle.
std::string DumpCommands(const std::vector<RecordedCommand>& commands, std::map<uint32_t, std::string>& images);
// The sprite commands drawn from the image.
std::vector<VX_SpritePayload> SpritesOfImage(const std::vector<RecordedCommand>& commands,
                                             std::map<uint32_t, std::string>& images, const std::string& image);
// The dump against the golden file (KS_WRITE_EXPECTED=1 writes the file from this run).
void CompareGoldenStream(const std::string& path, const std::string& dump);

// A menu that notes its operations as they run ("Decide", "OnDirection 1", ...).
class RecordingMenu : public CMenuItemManager {
 public:
  int32_t OnOpen() override { return Note("OnOpen"); }
  int32_t OnClose() override { return Note("OnClose"); }
  int32_t Decide() override { return Note("Decide"); }
  int32_t Cancel() override { return Note("Cancel"); }
  int32_t OnButton11() override { return Note("OnButton11"); }
  int32_t OnButton14() override { return Note("OnButton14"); }
  int32_t OnPage(int32_t side) override { return Note("OnPage " + std::to_string(side)); }
  int32_t OnButton17() override { return Note("OnButton17"); }
  int32_t OnButton18() override { return Note("OnButton18"); }
  int32_t OnButton20() override { return Note("OnButton20"); }
  int32_t OnDirection(int32_t d) override { return Note("OnDirection " + std::to_string(d)); }
  int32_t OnStart() override { return Note("OnStart"); }
  int32_t OnButton6() override { return Note("OnButton6"); }
  int32_t OnValueChanged(int32_t i) override { return Note("OnValueChanged " + std::to_string(i)); }
  int32_t OnCursorMoved(int32_t d) override { return Note("OnCursorMoved " + std::to_string(d)); }
  int32_t PreUpdate() override {
    ++frames;
    if (log) log->push_back(name.text);
    return 0;
  }
  int32_t IsInputBlocked() override { return inputBlocked; }
  int32_t DrawExtra(const KS_TextTransform*) override {
    ++draws;
    return 0;
  }
  int32_t DrawWindowExtra() override {
    ++draws;
    return 0;
  }
  int32_t OnLeftPressed() override { return Note("OnLeftPressed"); }
  int32_t OnRightPressed() override { return Note("OnRightPressed"); }

  // The notes since the last call.
  std::vector<std::string> Take();
  // Fills count items linked in a ring (up i - 1, down i + 1), 40 units apart.
  void Ring(const char* menuName, int32_t count, MenuWindowLayout* withLayout = nullptr);

  std::vector<std::string> calls;
  std::vector<CMenuItem> rows = std::vector<CMenuItem>(24);
  int32_t frames = 0, draws = 0, inputBlocked = 0;
  // Shared by menus whose running order a test reads: each frame's name.
  std::vector<std::string>* log = nullptr;

 private:
  int32_t Note(const std::string& call) {
    calls.push_back(call);
    return 0;
  }
};
