// What the battle fuzz targets share: the set-up made once before the first input (the
// null host backend, this thread as the main one, a message-box hook that counts reports)
// and the reset at the start of every input (error log, message queue, report count), so
// that no input sees what the one before left. Call BeginInput first in each input.
#pragma once
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "host/app/window.h"

namespace battle_fuzz {

// Reports of the current input: like the battle, a target stops stepping once they pile up.
inline int g_reports = 0;

inline void BeginInput() {
  static const bool ready = [] {
    host::SelectBackend(host::Backend::Null);
    host::SetMessageBoxHook([](const char*, const char*) { ++g_reports; });
    VX_SetMainThread();
    return true;
  }();
  (void)ready;
  VX_ResetErrorLog();
  host::Msg message;
  while (host::PeekMsg(message)) {
  }
  g_reports = 0;
}

}  // namespace battle_fuzz
