/*
 * Gives the profile screen's layout objects their own commands, updates and drawing. A script
 * command reaches its PF method through the cases that Execute expands from profile_commands.def;
 * some of these create a child and tag it with a kind. UpdateKind and Draw later test that kind to
 * shift the object, refill its story text or draw the band in place of a sprite. The methods act
 * on currentObject, which must be set before they are called.
 */
#include "game/ui/profile_set.h"

#include "engine/core/class_generator.h"
#include "engine/core/text_table.h"
#include "engine/render/draw_commands.h"
#include "engine/render/renderer.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kProfileFront = 0x1000000;
// The layer PFRenderLayer34 assigns; what is drawn there is what the band later samples from
// target 1.
constexpr uint32_t kBandLayer = 34;

// Per fighter; the roster's last fighter, whom the table once left out, stands at 0.
constexpr int16_t kOffsets[Profile_CBase::kFighters] = {0, -60, 0, 0, -80, -60, 0, -90, 0, -50,
                                                        -90, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

float Profile_CBase::FighterOffset(int32_t fighter) {
  // The range test guards the table: fighter 4 gives -80, while -1 or 19 gives 0 and reads
  // nothing.
  return fighter >= 0 && fighter < int32_t(kFighters) ? float(kOffsets[fighter]) : 0.0f;
}

int Profile_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
// Each line of the .def file becomes one case here, so a new command needs only its entry there
// and a method body. Opcodes without a case leave the switch and go to the common commands.
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/profile_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void Profile_CBase::UpdateKind() {
  GAME_CETCObjParam& o = *currentObject;
  if (o.kind == kFighterOffset) {
    const GAME_CGameWork& work = GAME_GetGameWork();
    // Assigned and not added, so repeated updates do not make the shift pile up.
    o.offset.x = FighterOffset(work.BattleSlot[work.GetCurrentSide() & 1].Fighter);
  } else if (o.kind == kStoryText) {
    UpdateStoryText();
  }
}

void Profile_CBase::UpdateStoryText() {
  GAME_CETCObjParam& o = *currentObject;
  const ProfileState& state = GAME_CETCManager::GetInstance()->profileState;
  // Zeroed first, so that without a table the object shows no text; it becomes 1 only after the
  // slot has been filled.
  o.textSlotCount = 0;
  const VX_CText_ATF* table = match_files::CopySceneText(o, state.storyText, state.storyEntry);
  if (!table) return;
  ETCTextSlot& slot = o.textSlots[0];
  slot.Reset();
  slot.text = o.text;
  slot.fontSelector = table->fontId + 16;
  slot.flags = 0x20100;
  o.textSlotCount = 1;
}

void Profile_CBase::Draw() {
  if (currentObject->kind == kScreenBand) return DrawScreenBand();
  currentObject->DrawSprite();
}

void Profile_CBase::DrawScreenBand() {
  const GAME_CETCObjParam& o = *currentObject;
  // These layer commands are issued before the checks below, so they take effect even when the
  // band itself is not drawn.
  VX_Draw::Command1014And1015(kBandLayer, 0.0f, 1);
  VX_Draw::Command1012(kBandLayer, 0.0f, kProfileFront, 0xFFFFFFFFu);
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  const uint32_t* list = renderer ? renderer->GetPostEffectTarget(1) : nullptr;
  // The height follows the scale: 0.5 gives 256 pixels, which puts the band's edges at 384 - 128 =
  // 256 and 384 + 128 = 512.
  const float h = o.scale.y * 512.0f;
  if (!list || h <= 0.0f) return;
  VX_Vector2 corners[4] = {{0, 384 - h / 2}, {1280, 384 - h / 2}, {0, 384 + h / 2}, {1280, 384 + h / 2}};
  VX_Vector2 uvs[4];
  for (int i = 0; i < 4; ++i) {
    // The texture coordinates are taken before the position is added, so moving the object moves
    // the band on the screen but not the part of the picture it shows. An edge at y 256 gives v =
    // -256 / 768, about -0.33.
    uvs[i] = {corners[i].x / 1280.0f, -corners[i].y / 768.0f};
    corners[i].x += o.position.x;
    corners[i].y += o.position.y;
  }
  // Alpha goes into the top byte: 1.0 gives 255 and 0.5 gives 127. Since the parts are joined with
  // OR, o.colour must leave that byte zero for the alpha to hold.
  const uint32_t colour = uint32_t(int32_t(o.alpha * 255.0f)) << 24 | o.colour;
  // The depth maps a priority sum of -20000 to 20000 onto 0 to 1; a sum of 0 gives 0.5.
  VX_Draw::SpriteEx(list, 0, nullptr, 0, nullptr, (o.priorityOffset + o.priority + 20000.0f) / 40000.0f, colour,
                    o.addColour, o.blendMode, 0xA0000, o.renderLayer, corners, uvs, nullptr, nullptr, nullptr, 0, 0, 0,
                    0);
}

GAME_CETCObjParam* Profile_CBase::ChildOfKind(int32_t entry, uint32_t kind) {
  // A negative entry creates no child, and the null result is passed on to the caller.
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
  return child;
}

void Profile_CBase::PFChildScreenBand(int32_t a0) { ChildOfKind(a0, kScreenBand); }
void Profile_CBase::PFChildFighterOffset(int32_t a0) { ChildOfKind(a0, kFighterOffset); }
void Profile_CBase::PFChildStoryText(int32_t a0) { ChildOfKind(a0, kStoryText); }

void Profile_CBase::PFChildRotated(int32_t a0, int32_t a1, int32_t a2) {
  GAME_CETCObjParam* child = a0 >= 0 ? currentObject->CreateChildByID(uint32_t(a0)) : nullptr;
  if (!child) return;
  child->flags |= GAME_CETCObjParam::kRotate3D;
  child->depth = float(a1);
  // Both script integers become floats on the child; the parent keeps its own depth and priority.
  child->priority = float(a2);
}

void Profile_CBase::PFRenderLayer34() { currentObject->renderLayer = 34; }
void Profile_CBase::PFRenderLayer35() { currentObject->renderLayer = 35; }
void Profile_CBase::PFRenderLayer36() { currentObject->renderLayer = 36; }
void Profile_CBase::PFRenderLayer37() { currentObject->renderLayer = 37; }
void Profile_CBase::PFRenderLayer40() { currentObject->renderLayer = 40; }
