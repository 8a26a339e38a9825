#include "game/framework/steam_system_manager.h"

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/frame_timer.h"
#include "engine/core/profiler.h"
#include "engine/core/program_entry.h"
#include "engine/platform/input_device_table.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/input_device_check.h"
#include "game/framework/sound_routing.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/online/ranking_platform.h"
#include "game/online/ranking_thread_manager.h"
#include "game/online/session_room_view.h"
#include "game/online/standalone_network_battle.h"
#include "host/input/input_system.h"

namespace {

constexpr uint32_t kFileRequests = 40;
constexpr uint32_t kSteamModeMask = 0x2000000;
constexpr uint32_t kSteamSceneMask = 0x8000000;
constexpr uint32_t kReceiveLogNodes = 256;
constexpr uint32_t kStateLogNodes = 64;

}  // namespace

VXSTEAM_SystemManager::VXSTEAM_SystemManager() {
  directInputPads.reserve(16);
  xinputPads.reserve(4);
}

VXSTEAM_SystemManager::~VXSTEAM_SystemManager() {
  // The engine threads end before anything they may write into is freed.
  if (fileReader) fileReader->Stop();
  VX_SoundStream::Get().StopThread();
  VX_SoundPlayerTable::Get().Destroy();
  // The sound tables and the output are emptied too, so a later start-up begins afresh: the
  // output allows one opening at a time.
  VX_SoundBankTable::Get().Clear();
  *GetSoundRouting() = GAME_CSoundRouting();
  VXDX_CSoundDevice::Get().Release();
  InputDeviceCheck::Get()->Stop();
  // A standalone network battle's online work (storage, boards) runs on its tool's thread.
  if (!GAME_IsStandaloneNetworkBattle()) VXSTEAM_CRankingThreadManager::Get()->Stop();
  if (application) {
    application->TaskList().DeleteMatching(VX_TaskSerchEngine_PriorityMask(kSteamModeMask));
    application->TaskList().DeleteMatching(VX_TaskSerchEngine_PriorityMask(kSteamSceneMask));
    application->TaskList().DeleteAll();
    VX_RendererSetup::DestroyAll();
    application->DestroyAppWindow();
    delete application;
    application = nullptr;
  }
  // After the network tasks are gone: a later start-up sizes a fresh queue. A standalone
  // network battle's queue is its tool's, which goes on with the room after the battle.
  if (!GAME_IsStandaloneNetworkBattle()) VX_NetPacketQueue::Free();
  comInitialised = 0;
  VX_InputDeviceTable::GetInstance().Clear();
  // Pads stay plugged in the input service otherwise, a finished script's among them.
  host::ShutdownInput();
  directInputPads.clear();
  xinputPads.clear();
}

int VXSTEAM_SystemManager::InitApplication(const uint32_t* smallWindow) {
  comInitialised = 1;
  auto* app = new VXWin_CApplication;
  VX_AppWindowParams params;
  params.name.Assign("KESTRION");
  const bool small = smallWindow && *smallWindow == 1;
  params.width = small ? 640 : 1280;
  params.height = small ? 480 : 768;
  if (!app->CreateAppWindow(params)) {
    delete app;
    return 0;
  }
  application = app;
  VX_Profiler::Get().SetTimer(new VXWin_HQTimer);
  VX_Random::CreateGenerators(2);
  // KS_SEED=<n> in the environment seeds them with n instead of the clock: two runs of one
  // pad script then fight the same battles. The clock is read all the same: its first read
  // starts the frame timer's first window here, not at the first frame.
  const char* seed = std::getenv("KS_SEED");
  auto next = [seed] {
    const uint32_t clock = VX_FrameTimer::Get().Timer().GetMilliseconds();
    return seed ? uint32_t(std::strtoul(seed, nullptr, 10)) : clock;
  };
  VX_Random::GetTable()[0].Seed(next());
  VX_Random::GetTable()[1].Seed(next());
  VX_Random::Presentation().Seed(next());
  return 1;
}

int VXSTEAM_SystemManager::InitFileReader() {
  VX_FileRequestQueue::Get()->Create(kFileRequests);
  VXWin_CFileReader_Thread* reader = VXWin_CFileReader_Thread::Get();
  VX_CFileCtrlFactory factory;
  if (!factory.Init(reader, kFileRequests)) return 0;
  application->TaskList().AddTask(&factory, VX_CFileController::kPriority);
  fileReader = reader;
  return 1;
}

VX_CFiler* VXSTEAM_SystemManager::GetFileReader() const { return fileReader; }

int VXSTEAM_SystemManager::InitNetwork() {
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  // A standalone network battle keeps the queue, session and server its tool's room runs
  // on: it only adds the tasks that receive and send each frame.
  const bool roomKept = GAME_IsStandaloneNetworkBattle();
  if (!roomKept) {
    // Both buffers hold a frame's worth of traffic of a full room many times over; slots 0
    // to 5 repeat the host's orders to each member, slot 6 a member's request to its host.
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    if (!queue->Init(0x40000, 0x40000, 0) || !queue->InitResend(7, 1024)) return 0;
    networker->Start(0);
    // Trace nodes: the first messages of a session and its member-state changes.
    GAME_GetNetworkSession()->AllocateLogNodes(kReceiveLogNodes, kStateLogNodes);
  }
  VX_CNetworkSenderFactory sender(networker);
  application->TaskList().AddTask(&sender, VX_CNetworkSender::kPriority);
  VX_CNetworkReceiverFactory receiver(networker);
  application->TaskList().AddTask(&receiver, VX_CNetworkReceiver::kPriority);
  if (roomKept) return 1;
  VXSTEAM_CRankingThreadManager::Get()->Start();
  GAME_InitRanking();
  // A room list shows at most this many lobbies of a search.
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  server->BuildResultNodes(20);
  server->Initialise();
  server->SetRoomView(GAME_GetSessionRoomView());
  if (uint64_t lobby = VX_GetLobbyId()) networker->JoinLobby(lobby);
  return 1;
}

void GAME_ComputeViewport(uint32_t width, uint32_t height, int keepAspect, uint32_t rect[4], uint32_t* fullFrame) {
  const uint32_t ratio = height ? uint32_t(uint64_t(width) * 100000 / height) : 0;
  *fullFrame = 0;
  if (keepAspect && ratio > 166666) {
    uint32_t left = (width - height * 1280 / 768) / 2;
    rect[0] = left, rect[1] = 0, rect[2] = width - left, rect[3] = height;
  } else if (keepAspect && ratio < 166666) {
    uint32_t top = (height - width * 768 / 1280) / 2;
    rect[0] = 0, rect[1] = top, rect[2] = width, rect[3] = height - top;
  } else {
    rect[0] = 0, rect[1] = 0, rect[2] = 1280, rect[3] = 768;
    *fullFrame = 1;
  }
}
