// What the defender shows of a contact: sparks at the contact point, sounds by attack
// level, the knock-out finish, the counter announcement, the guard sparks and the sprite
// shake. Everything is chosen from the defender's received attack and resolved hit
// parameters, so an attack's effect mode can replace or suppress the generic effects.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/particle_task.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"
#include "game/hud/cockpit_base.h"

namespace {

// Indexes into the attack's parameter words. The effect name starts at word 38 and runs on through
// the words after it, so it is copied as raw text and not read as a number.
enum : int { kWordEffectMode = 37, kWordEffectName = 38, kWordEffectScale = 59 };
constexpr uint32_t kTypeFinished = 0x400000;
constexpr int32_t kRefOwn = 101, kRefContact = 102;

using Table = const char* const[6];
constexpr Table kHit = {"damage_hit_l", "damage_hit_m", "damage_hit_m", "damage_hit_h", "damage_hit_h", "damage_hit_mh"};
constexpr Table kCounterHit = {"counter_hit_l01", "counter_hit_l23", "counter_hit_l23",
                               "counter_hit_l45", "counter_hit_l45", "counter_hit_l45"};
constexpr Table kBone = {"", "bonecleak_l", "bonecleak_m", "bonecleak_m", "bonecleak_h", "bonecleak_h"};
constexpr Table kSlash = {"damage_slash_l", "damage_slash_m", "damage_slash_m",
                          "damage_slash_h", "damage_slash_h", "damage_slash_hs"};
constexpr Table kCounterSlash = {"counter_slash_l01", "counter_slash_l23", "counter_slash_l23",
                                 "counter_slash_l45", "counter_slash_l45", "counter_slash_l45"};
constexpr Table kBlood = {"blood_l", "blood_l", "blood_m", "blood_m", "blood_h", "blood_h"};
constexpr Table kGuard = {"guard_hit_l01", "guard_hit_l01", "guard_hit_l23",
                          "guard_hit_l23", "guard_hit_l45", "guard_hit_l45"};
constexpr Table kSlashGuard = {"guard_slash_l01", "guard_slash_l01", "guard_slash_l23",
                               "guard_slash_l23", "guard_slash_l45", "guard_slash_l45"};
constexpr Table kGuardSpark = {"ef_girds", "ef_girds", "ef_girdm", "ef_girdm", "ef_girdl", "ef_girdl"};

// The clamp keeps every table lookup in range: each table holds six entries, so a level of -1
// reads entry 0 and a level of 9 reads entry 5.
int32_t LevelOf(const OBJ_CBase* o) {
  const int32_t level = o->receivedAttack.words[AttackData::kLevel];
  return level < 0 ? 0 : level > 5 ? 5 : level;
}

void PlaySound(OBJ_CBase* o, const char* name) {
  if (name[0]) o->Command7000(KS_Name32(name));
}

// A particle at the contact point, mirrored by the object's facing, at a scale.
void ContactParticle(const OBJ_CBase* o, const char* name, float scale) {
  ParticleParam p;
  // Init has to come before the scale is written, as it sets up the whole parameter block.
  ParticleParam::Init(&p);
  p.scale = VX_Vector3{scale, scale, scale};
  // A contact point beyond the integers (a box far out on the wrapped range) is held to
  // them: a plain cast of it is undefined.
  PlayParticleByName(name, VX_FloatToInt(o->contactPointX), VX_FloatToInt(o->contactPointY), 0, o->facing == 0 ? 1 : 0,
                     0, &p);
}

// The knock-out finish: the flag once, the finish spark, the ring and the voice.
void ShowFinish(OBJ_CBase* d, bool showEffects, bool playVoice) {
  // Once this flag is set FinishPending answers false, so a hit or guard that follows on the same
  // depleted fighter does not show the finish again.
  d->typeFlags |= kTypeFinished;
  if (showEffects) {
    ContactParticle(d, "ef_finish_hit", 1.0f);
    d->Command4004(KS_Name32("yugami_ring2"), kRefContact);
  }
  if (playVoice) {
    // The low bit of the draw picks the voice: 1 gives 74, 0 gives 73. No number is drawn when the
    // voice is suppressed.
    const int32_t voice = (VX_Random::Next(1) & 1) ? 74 : 73;
    static_cast<OBJ_CCharBase*>(d)->PlayCommonVoice(voice, 1);
  }
}

// The fighter test comes first because ShowFinish casts to OBJ_CCharBase to play the voice.
bool FinishPending(const OBJ_CBase* d) { return d->isFighter && d->IsHealthDepleted() && !(d->typeFlags & kTypeFinished); }

}  // namespace

void OBJ_CBase::PlayHitEffect() {
  const int32_t level = LevelOf(this);
  const uint8_t* header = resolvedHitParams.header;
  const int32_t mode = receivedAttack.words[kWordEffectMode];
  // Modes 5 to 9 drop the generic sparks and sounds. Of these, 6, 7 and 8 treat the named effect
  // as 2, 3 and 4 do, and 9 also silences the knock-out voice.
  const bool quiet = mode >= 5 && mode <= 9;
  if (FinishPending(this)) ShowFinish(this, !quiet, mode != 9);

  VX_String32 effectName;
  std::memcpy(effectName.text, &receivedAttack.words[kWordEffectName], sizeof effectName.text);
  // The last byte is forced to zero, so a name that fills the whole buffer still ends inside it.
  effectName.text[sizeof effectName.text - 1] = 0;
  // Counts what has been shown so far; the generic sparks below use it to decide whether they are
  // still needed.
  int shown = 0;
  OBJ_CBase* attacker = lastAttacker.Get();
  // The named effect is created through the attacker. Without an attacker no branch matches, shown
  // stays 0, and mode 2 falls back to the generic spark.
  if ((mode == 2 || mode == 6) && attacker) {
    attacker->Command4000(effectName, kRefOwn);
    shown = 1;
  } else if (mode == 4 || mode == 8) {
    ContactParticle(this, effectName.c_str(), 1.0f);
    shown = 1;
  } else if (mode == 3 || mode == 7) {
    // Nothing is drawn here, yet it counts as shown, which holds back the default spark of an
    // attack without header flags.
    shown = 1;
  }

  // The scale word is in thousandths: 1000 gives 1.0, so a spark with the 1.5 factor is drawn at
  // 1.5, and 500 gives 0.75.
  const float scale = static_cast<float>(receivedAttack.words[kWordEffectScale]) / 1000.0f;
  if (!quiet) {
    // The comma joins both actions under the one condition, so shown becomes 1 only when this
    // spark is really played.
    if (header[5] && shown == 0) ContactParticle(this, "ef_exhit_sub", scale * 1.5f), shown = 1;
    if (header[1]) {
      if (level <= 3)
        ContactParticle(this, "ef_hitmz", scale * 1.5f);
      else
        ContactParticle(this, "ef_hitlz", scale * 1.2f);
      ++shown;
    }
    // Plays when header[0] asks for it, or as the default when nothing else has been shown. With
    // mode 0 and no header flags, shown is 0 and this is the only spark.
    if (header[0] || shown == 0) {
      if (level <= 2)
        ContactParticle(this, "ef_hits", scale * 1.5f);
      else
        ContactParticle(this, "ef_hitmd", scale * 1.2f);
      ++shown;
    }
    // Fills up to two effects. With mode 0 and only header[5] set, the sub spark makes shown 1 and
    // this one joins it; with header[0] also set, shown is already 2 and it is left out.
    if (header[5] && shown < 2) ContactParticle(this, "ef_exhit_main", scale * 1.5f);
  }
  // Outside the quiet test, so a mode that hides the sparks still starts these timers. They are
  // set, not added to: a repeated hit restarts them at 30.
  if (isFighter) {
    auto* f = static_cast<OBJ_CCharBase*>(this);
    if (header[2]) f->statusTimers[0] = 30;
    if (header[3]) f->statusTimers[1] = 30;
  }
  if (!quiet) {
    // A slash never plays the bone sound, even with header[0] set, although that flag still adds
    // its spark above.
    if (header[1]) {
      PlaySound(this, (counterHitKind != 0 ? kCounterSlash : kSlash)[level]);
      PlaySound(this, kBlood[level]);
    } else {
      PlaySound(this, (counterHitKind != 0 ? kCounterHit : kHit)[level]);
      if (header[0]) PlaySound(this, kBone[level]);
    }
  }
  // Only kind 2 is announced; any other nonzero kind just selects the counter sounds above. The
  // announcement ignores the quiet modes.
  if (counterHitKind == 2) {
    if (statusFlags & kStatusStunBonus) {
      Command7002(KS_Name32("ns092"));
      Cockpit_ShowInfoMessage(static_cast<uint32_t>(player), "Fatal Counter");
      flashYellow = 16;
    } else {
      Command7002(KS_Name32("ns033"));
      Cockpit_ShowInfoMessage(static_cast<uint32_t>(player), "Counter");
    }
  }
}

void OBJ_CBase::PlayGuardEffect(uint32_t crushed, uint32_t chipOrDrain) {
  const int32_t level = LevelOf(this);
  // The effect mode is not consulted on guard, so a knock-out through a guard shows both the
  // effects and the voice.
  if (FinishPending(this)) ShowFinish(this, true, true);
  const char* const spark = kGuardSpark[level];
  if (crushed) {
    BATTLE_CCamera::GetInstance()->AddShake(12.0f, 0.0f);
    ContactParticle(this, "ef_girdbreak", 1.0f);
    PlaySound(this, "guard_break");
  }
  // The ring and the white glow need a fighter whose outcome is a plain guard and whose guard is
  // still fresh. The cast relies on isFighter being tested first.
  if (isFighter && hitOutcome == kOutcomeGuard && static_cast<OBJ_CCharBase*>(this)->IsGuardFresh()) {
    Command4004(KS_Name32("yugami_ring"), kRefContact);
    glowWhite = 14;
  }
  // A crushed guard has already shown its break spark, so the coloured guard spark is left out.
  if (!crushed && isFighter) {
    Command4046(0xff0080ffu, 0xff0030ffu, 0xff0000ffu);
    Command4045(KS_Name32(spark), kRefContact);
  }
  if (chipOrDrain) ContactParticle(this, "ef_gird_damage", 1.0f);
  if (resolvedHitParams.header[1]) {
    ContactParticle(this, "ef_gird_spark", 1.0f);
    PlaySound(this, kSlashGuard[level]);
  } else {
    PlaySound(this, kGuard[level]);
  }
  // Takes the clamped level, the same one that chose the spark and sounds.
  SetHitShakeByLevel(level, 0, 0);
}
