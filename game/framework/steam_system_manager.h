// The PC platform's system manager: its start-up steps make the application and window,
// the file reader and its controller, the renderer and its tables, the input devices and
// key controllers with the pad-enumeration thread, the sound, particles, fades, fonts and
// the network tasks. Afterwards it hands pads to sides as they are plugged in and keeps
// the letterbox rule of the display. Its destructor takes everything down in order.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/framework/system_manager.h"

class VXWin_CFileReader_Thread;

class VXSTEAM_SystemManager : public VX_SystemManager {
 public:
  VXSTEAM_SystemManager();
  ~VXSTEAM_SystemManager() override;

  int InitApplication(const uint32_t* smallWindow) override;
  int InitCredit() override { return 0; }
  int InitRenderer(uint32_t windowed) override;
  int InitFileReader() override;
  int InitInput() override;
  int InitSystemKey() override;
  int InitBattleKey() override;
  int InitInputTask() override;
  int InitSound() override;
  int InitParticle() override;
  int InitFade() override;
  int InitSystemFont() override;
  int InitNetwork() override;

  VX_CFiler* GetFileReader() const override;

  // Moves the other side's pad to this side when this side has none.
  void TakeOverPad(int side);
  // Gives sides without a pad the first free connected one; wakes the enumeration thread
  // while a side still has none. Does nothing while the thread enumerates.
  void RefillPads();
  // The letterbox rule: the view rectangle for a back buffer of this size.
  void SetViewport(uint32_t width, uint32_t height, int keepAspect);

  int32_t* KeyboardIdRef() { return &keyboardId; }
  int32_t* PadOfSideRef(int side) { return &padOfSide[side & 1]; }

  VXWin_CFileReader_Thread* fileReader = nullptr;
  uint32_t comInitialised = 0;
  VX_MTRandom random;
  int32_t systemNullId = -1;
  int32_t padOfSide[2] = {-1, -1};
  std::vector<uint32_t> directInputPads;
  std::vector<uint32_t> xinputPads;
  int32_t pendingPadId = -1;
  int32_t nullId = -1;

 private:
  // Binds the player's battle and menu controllers to a device of the table.
  void BindPad(int player, uint32_t device);
  // The first connected pad that is not taken; -1 when there is none.
  int32_t FindFreePad(const std::vector<uint32_t>& taken) const;
  void OpenPreparedPads();
};

// The view rectangle of the letterbox rule (left, top, right, bottom) and whether the
// whole frame is used, for a back buffer of this size.
void GAME_ComputeViewport(uint32_t width, uint32_t height, int keepAspect, uint32_t rect[4], uint32_t* fullFrame);
