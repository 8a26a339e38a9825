/*
 * Adds the VS screen's own script commands to the common ones and draws its objects. A script
 * command marks a child as the target kind; when that child is drawn it shows no sprite but routes
 * layers 33 and 34 to side 0's and side 1's off-screen targets.
 */
#include "game/ui/vs_info_set.h"

#include "engine/render/draw_commands.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kFirstTargetLayer = 33, kSecondTargetLayer = 34;
constexpr uint32_t kVsInfoFront = 0x1000000;

void RouteLayer(uint32_t layer, uint32_t target, uint32_t side) {
  VX_Draw::Command1014And1015(layer, 0.0f, target);
  VX_Draw::Command1012(layer, 0.0f, kVsInfoFront, GAME_CETCManager::GetSideThemeColour(side));
}

}  // namespace

// Opcodes listed in the .def file are handled by the generated cases; the rest fall through to the
// common set.
int VSInfo_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/vs_info_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void VSInfo_CBase::Draw() {
  if (currentObject->kind != kTargetKind) {
    currentObject->DrawSprite();
    return;
  }
  RouteLayer(kFirstTargetLayer, 1, 0);
  RouteLayer(kSecondTargetLayer, 2, 1);
}

// A negative entry, or a child that could not be created, leaves everything unchanged.
void VSInfo_CBase::VSCreateTargetChild(int32_t entry) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kTargetKind;
}

void VSInfo_CBase::VSRenderLayer33() { currentObject->renderLayer = 33; }
void VSInfo_CBase::VSRenderLayer34() { currentObject->renderLayer = 34; }
void VSInfo_CBase::VSRenderLayer36() { currentObject->renderLayer = 36; }
