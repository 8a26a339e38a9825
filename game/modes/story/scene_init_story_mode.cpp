/*
 * Starts a story scenario: it loads the script pack, attaches the script to the story engine and
 * begins at a save or at an event. As soon as the script has a scene request, the scene hands over
 * to the movie or to the first adventure scene. Failures on the way, from an unknown scenario to a
 * save that cannot be loaded, go through GiveUp, which asks for the story menus instead.
 */
#include "game/modes/story/scene_init_story_mode.h"

#include <string>

#include "Scene/Battle/battle_scene.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/story/scene_adv.h"
#include "game/modes/story/scene_adv_movie.h"
#include "game/modes/story/story_scenario_table.h"

namespace {

constexpr uint32_t kTopModeStoryMenus = 4;
constexpr size_t kScriptPathCapacity = 255;


// Phases build the path anew when they need it, also for messages; without a script pack it is
// just the folder.
std::string ScriptPath() {
  const char* pack = GetStoryScriptPack(Story().scenario);
  return (std::string("data/story/script/") + (pack ? pack : "")).substr(0, kScriptPathCapacity);
}

}  // namespace

SCENE_CInitStoryMode::~SCENE_CInitStoryMode() { ReleaseSceneFiles(); }

// Sets phase itself instead of calling NextPhase, so callers return right after it; going on would
// move the phase again. A fileError of 0 logs the reason but raises no notice.
void SCENE_CInitStoryMode::GiveUp(const char* path, const char* why, uint32_t fileError) {
  VX_LogRefusal(path, "%s; the story returns to its menus", why);
  // The file-error notice names the file on the way back, as it names a battle's.
  if (fileError) VX_FileRequestQueue::Get()->RaiseError(fileError, path);
  GAME_CGameWork& work = GAME_GetGameWork();
  work.TopModeLock = 0;
  work.RequestedTopMode = kTopModeStoryMenus;
  phase = 10;
}

void SCENE_CInitStoryMode::RequestLoads() {
  GAME_GetGameWork().SceneId = SCENE_CAdv::kSceneId;
  MarkResourceTables();
  const std::string path = ScriptPath();
  if (!GetStoryScriptPack(Story().scenario)) return GiveUp(path.c_str(), "names no scenario of the story", 0);
  const uint32_t slot = GAME_CAdvModeInfo::kStoryScriptSlot;
  const uint32_t size = GetPackedFileSize(path.c_str(), 0);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t index = 0;
  // The order matters: a size of 0 counts as not found, and Store has to make the slot before its
  // buffer is passed to the read.
  if (!size || !slots->Store(slot, size) ||
      !LoadPackedFileAsync(slots->GetBuffer(slot), path.c_str(), 0, size, 0, &index))
    return GiveUp(path.c_str(), "cannot be found", VX_FileRequest::kOpenError);
  request_ = int32_t(index);
  NextPhase();
}

void SCENE_CInitStoryMode::WaitLoads() {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  if (!VX_FileRequest::IsDone(queue, uint32_t(request_))) return;
  // Read before Reset, because the result belongs to a request in that queue.
  const bool failed = VX_FileRequest::IsFailed(queue, uint32_t(request_));
  queue->Reset();
  // The reader has logged the failed read and raised its notice.
  if (failed) return GiveUp(ScriptPath().c_str(), "cannot be read", 0);
  NextPhase();
}

void SCENE_CInitStoryMode::Build() {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const uint32_t slot = GAME_CAdvModeInfo::kStoryScriptSlot;
  const VX_PacArchive pack(slots->GetBuffer(slot), slots->GetSize(slot));
  GAME_CStoryScript& engine = GAME_CEventManager::GetInstance()->storyEngine;
  const std::string path = ScriptPath();
  // The script is entry 0 of the pack and is read from the slot's buffer.
  if (pack.GetCount() == 0 || !engine.AttachScript(pack.GetData(0), pack.GetSize(0)))
    return GiveUp(path.c_str(), "holds no story script", VX_FileRequest::kBrokenError);
  GAME_CAdvModeInfo& story = Story();
  story.InitStory();
  // A loadSlot of 0 or more resumes a save. The next-scene request is then set by hand, so Frame
  // moves on at its first call.
  if (story.loadSlot >= 0) {
    if (!story.LoadSlot(uint32_t(story.loadSlot))) return GiveUp(path.c_str(), "cannot go on from the chosen save", 0);
    story.sceneRequest = GAME_CAdvModeInfo::kRequestNextScene;
  } else {
    // The gallery starts at the chosen label, the normal story at "mainhead"; a negative result
    // means that the event could not be started.
    const bool gallery = GAME_GetGameWork().GameMode == kModeGallery;
    if (engine.StartEvent(gallery ? story.startLabel.text : "mainhead", 0) < 0)
      return GiveUp(path.c_str(), "has no event where the story starts", VX_FileRequest::kBrokenError);
  }
  NextPhase();
}

void SCENE_CInitStoryMode::Frame() {
  // Waits for a request of 1 or more; the values below do not end this scene.
  if (Story().sceneRequest >= 1) NextPhase();
}

void SCENE_CInitStoryMode::Leave() {
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    // A movie goes first and is not given the request, since its Build clears sceneRequest; the
    // adventure scene gets it through its constructor.
    if (Story().moviePending) {
      SCENE_CAdvMovieFactory movie;
      tasks->AddTask(&movie, kPriority);
    } else {
      // The script's first request is acted on by the first adventure scene.
      SCENE_CAdvFirstFactory adventure(Story().sceneRequest);
      tasks->AddTask(&adventure, kPriority);
    }
  }
  Kill();
}
