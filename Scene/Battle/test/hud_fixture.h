// The HUD layer the round sequence talks to in tests: a layer-0 UI script whose
// announcement and cockpit objects each live a set number of frames (the cockpits until
// deleted), so the sequence's waits on them run their course. Attach it with
// GAME_CETCManager::GetScriptFile(0)->Attach. In a battle scene the HUD's own command set
// runs the layer, and SignallingHudScript's round calls give the fight its go signal.
#pragma once
#include <cstdint>
#include <utility>

#include "tools/kit/ui_layout.h"

inline kit::UiScript HudScript() {
  kit::UiScript script;
  const std::pair<const char*, int32_t> lives[] = {
      {"CPEF_FINISH", 60},  {"CPEF_DISTORTIONFINISH", 60}, {"CPEF_ASTRALFINISH", 60}, {"CPEF_TIMEUP", 60},
      {"CPEF_WIN", 90},     {"CPEF_LOSE", 90},             {"CPEF_DKO", 60},          {"CPEF_DRAW", 90},
      {"CPEF_PERFECT", 60}, {"CPEF_SCORECALC", 60},        {"CPEF_ROUNDSTART", 60},   {"CPEF_REBELACTION", 60},
      {"CPEF_321ACTION", 60}, {"CPEF_BOXMAIN0", 60},       {"CPEF_BOXMAIN1", 60},     {"CockpitBase15", 100000},
      {"CockpitBase15NoAction", 100000}};
  for (const auto& [name, frames] : lives) script.entries.push_back({name, {kit::Ui("Wait", {frames})}});
  return script;
}

// HudScript whose round-call announcements give the go signal themselves on their 40th
// frame (the HUD's opcode 280), as the sample HUD does.
inline kit::UiScript SignallingHudScript() {
  kit::UiScript script = HudScript();
  for (kit::UiEntry& entry : script.entries)
    if (entry.name == "CPEF_REBELACTION" || entry.name == "CPEF_321ACTION")
      entry.commands = {kit::Ui("Wait", {39}), kit::Ui("SignalRoundCall"), kit::Ui("Wait", {21})};
  return script;
}
