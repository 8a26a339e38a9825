// Small services many parts of the game call: the source assertion, the global parameter
// accessors, the battle-halt test, installing the platform class generator, the model
// file-name test and the install manager (which does nothing on this platform).
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"

class GAME_CClassGenerator;

// Reports through the fatal path as "KS_Assert\n file - %s\n line - %d\n%s\n".
int KS_Assert(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Global parameters by id; an id outside the table answers 0 and writes nothing.
int32_t GetGlobalParam(int id);
void SetGlobalParam(int id, int32_t value);
int IsGlobalParamDefault(int id);
int IsGlobalParamFlag16(int id);

// True when the battle must not run its ordinary step this frame.
bool IsBattleHalted();

// Makes the platform class generator through its factory and installs it.
void GAME_InstallClassGenerator(VX_Factory<GAME_CClassGenerator>* factory);

// By the three characters after the last '.': "MUA" 1, "DIG" 0, anything else -1.
int IsModelFileName(const char* name);

class CInstallManager {
 public:
  virtual ~CInstallManager() = default;
  virtual int Op0() = 0;
  virtual int Op1() = 0;
  virtual int Op2() = 0;
  virtual int Op3() = 0;
  virtual int Op4() = 0;
  virtual int Op5() = 0;
  virtual int IsInstallBroken() = 0;
  virtual int ForbidsInvitation() = 0;
  virtual int Op8(int argument) = 0;
};

class CInstallManager_NULL : public CInstallManager {
 public:
  int Op0() override { return 0; }
  int Op1() override { return 0; }
  int Op2() override { return 0; }
  int Op3() override { return 0; }
  int Op4() override { return 0; }
  int Op5() override { return 0; }
  int IsInstallBroken() override { return 0; }
  int ForbidsInvitation() override { return 0; }
  int Op8(int) override { return 0; }
};

CInstallManager* GetInstallManager();
