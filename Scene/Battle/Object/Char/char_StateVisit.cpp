// The fighter's simulated fields in record order, after the battle object's, for the
// battle's state hash and dump.
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_VisitMacros.h"

namespace {

// The size passed is that of the whole text member, not the length of the string held in it, so
// the visitor is told the buffer's capacity.
void VisitName16(BATTLE_CStateVisitor& v, const char* name, const OBJ_String16& s) {
  // sizeof works here because s is a reference to the full string object; a bare char pointer
  // would give the pointer's size instead.
  v.Name(name, s.text, sizeof s.text);
}

// Words of one block visited as one list.
void VisitWords(BATTLE_CStateVisitor& v, const char* name, std::initializer_list<int32_t> words) {
  // The elements of an initializer_list are contiguous, so begin() and size() describe a plain
  // array. That array lives only until the caller's statement ends, so the visitor must be
  // finished with the pointer when I32s returns.
  v.I32s(name, words.begin(), words.size());
}

// The defined moves with what play changes of them, the open record and the index.
void VisitSkillTable(BATTLE_CStateVisitor& v, const SkillTable& t) {
  // The step pool and the name index are represented by their fill counts alone. Their entries are
  // not visited here.
  v.I32("skillCount", t.skillCount);
  v.I32("currentSkill", t.currentSkill);
  v.I32("cpuKeyFill", t.cpuKeyFill);
  v.I32("nameIndexCount", t.nameIndex.count);
  // Records at or past skillCount are skipped, so leftovers there do not count as state. The
  // second test keeps the loop inside the array whatever the count says: a count of 3 visits
  // records 0 to 2, a count of 120 would stop after record 99.
  for (int32_t i = 0; i < t.skillCount && i < SkillTable::kRecords; ++i) {
    const SkillRecord& r = t.records[i];
    v.Name("skillName", r.name.text, sizeof r.name.text);
    v.Name("skillAction", r.actionName.text, sizeof r.actionName.text);
    // Braces refuse a narrowing conversion, so the unsigned 32-bit flags and cancelKinds need a
    // cast to join the signed words. The 8-bit useCount and useLimit widen by themselves.
    const int32_t words[] = {r.kind,       r.moveClass, static_cast<int32_t>(r.flags), r.cpuCooldown, r.cpuHoldA,
                             r.cpuHoldB,   r.cpuWeight, static_cast<int32_t>(r.cancelKinds), r.useCount,
                             r.useLimit,   r.healthLimit};
    // The length follows from the array, so a field added to the braces above is visited without
    // another change. One label covers the block, which leaves a word's position as its only
    // identification.
    v.I32s("skillWords", words, sizeof words / sizeof words[0]);
    v.I32s("skillConditions", r.conditions, SkillRecord::kConditions);
    v.I32s("skillInputs", r.inputs, SkillRecord::kInputs);
  }
}

// Both lists are visited whichever one easyListMode currently selects for writing, because the
// other keeps its entries when the mode changes. The three counters come first, then the combo
// entries, then the first moves.
void VisitEasyModeTable(BATTLE_CStateVisitor& v, const EasyModeTable& t) {
  v.I32("easyListMode", t.easyListMode);
  v.I32("easyComboCount", t.easyComboCount);
  v.I32("easyFirstInfoCount", t.firstInfoCount);
  // One lambda serves both lists, so a combo entry and a first move give the same labels and the
  // same word order.
  const auto entry = [&v](const EasyModeEntry& e) {
    v.Name("easyMove", e.move.text, sizeof e.move.text);
    const int32_t words[] = {e.strict,   e.inputTest,    e.inputIndex, static_cast<int32_t>(e.entryFlags),
                             e.distance, e.distanceMode, e.condition};
    v.I32s("easyEntry", words, sizeof words / sizeof words[0]);
  };
  // Each list has its own capacity, 4 for the combo and 60 for the first moves, and each loop is
  // bounded by its count as well as by that capacity.
  for (int32_t i = 0; i < t.easyComboCount && i < EasyModeTable::kComboEntries; ++i) entry(t.combo[i]);
  for (int32_t i = 0; i < t.firstInfoCount && i < EasyModeTable::kFirstInfoEntries; ++i) entry(t.firstInfo[i]);
}

}  // namespace

// The base object's fields go first through the explicit base call, then the fighter's own in a
// fixed sequence. Two states can be compared item by item only if both were visited in the same
// sequence, so a field that moves or is added changes the result for every fighter.
void OBJ_CCharBase::VisitState(BATTLE_CStateVisitor& v) const {
  OBJ_CBase::VisitState(v);
  KS_VISIT_NAME(charCode);
  KS_VISIT(U32, charStateFlags);
  KS_VISIT(U32, inputSide);
  KS_VISIT(U32, cancelFlags);
  KS_VISIT(U32, cancelFlags2);
  KS_VISIT(U32, prevCancelFlags);
  KS_VISIT(U32, actionMoveFlags);
  KS_VISIT(I32, hitStunFrames);
  KS_VISIT(I32, autoActionLevel);
  KS_VISIT(I32, airJumpsLeft);
  KS_VISIT(I32, airDashesLeft);
  KS_VISIT(I32, curveFramesLeft);
  KS_VISIT(I32, curveFrames);
  KS_VISIT(I32, curveVelocity);
  KS_VISIT(I32, curvePeak);
  KS_VISIT(I32, blinkTimer);
  KS_VISIT_NAME(faceScript);
  KS_VISIT(U32, faceScriptPos);
  KS_VISIT(U32, faceKey);
  KS_VISIT(I32, faceKeyFrames);
  // The count precedes the entries, so tables of different length already differ here, before the
  // number of visited items does.
  v.I32("faceScriptCount", faceScriptTable.count);
  // Entries are taken in storage order, not through the order array. That array is visited next to
  // them, so a table with equal entries but another ordering still shows as different.
  for (int32_t i = 0; i < faceScriptTable.count && i < FaceScriptTable::kEntries; ++i) {
    VisitName16(v, "faceVoice", faceScriptTable.names[i]);
    v.Name("faceVoiceScript", faceScriptTable.scripts[i].text, sizeof faceScriptTable.scripts[i].text);
    v.I32("faceVoiceOrder", faceScriptTable.order[i]);
  }
  KS_VISIT(U32, roundResetDone);
  KS_VISIT_ARRAY(I32s, workTimers);

  // The list holds int32_t, so a member placed in it must convert without narrowing; an unsigned
  // 32-bit one would need a cast or a visit of its own, as constantFlags has below.
  VisitWords(v, "constants", {walkFwdSpeed,       walkBackSpeed,       dashFwdInitialSpeed, dashFwdAcceleration,
                              dashFwdMaxSpeed,    backDashSpeedX,      backDashSpeedY,      backDashGravity,
                              airDashFwdSpeed,    airDashFwdDuration,  airDashFwdHold,      airDashBackSpeed,
                              airDashBackDuration, airDashBackHold,    constant18216,       jumpSpeedY,
                              highJumpSpeedY,     jumpFwdSpeedX,       highJumpFwdSpeedX,   jumpBackSpeedX,
                              highJumpBackSpeedX, jumpGravity,         airJumpCount,        airDashCount,
                              constant18256,      ratioKneeShown,      ratioKneeReal,       constant18259,
                              constant18260,      weightClass,         crouchConstant,      soleType,
                              constant18268,      landingRecoveryPending, landingRecovery,  damageRateA,
                              damageRateB,        negativeClass,       constant18316,       constant18320,
                              guardPrimerCount});
  KS_VISIT_ARRAY(I32s, forcedProrationDefaults);
  KS_VISIT_ARRAY(I32s, repeatRate);
  KS_VISIT(U32, constantFlags);
  // No count limits the sprite names: the whole array is visited, including slots that no script
  // has filled.
  for (const VX_String32& name : spriteNames) v.Name("spriteName", name.text, sizeof name.text);

  VisitWords(v, "combo", {comboHitCount, comboCount,     comboFrames,      comboShownFrames, comboDamage,
                          damageTaken,   comboDamageShown, comboProration, lastDamage,       comboGravity,
                          comboStunFrames, comboExtra,   damageBarRatio,   comboStartRate,   framesSinceDamage,
                          comboReaction, comboReactionTimer, comboGapA,    comboGapB,        comboGapC});
  KS_VISIT_ARRAY(I32s, hitStats);
  for (const VX_String32& name : lastHitNames) v.Name("lastHitName", name.text, sizeof name.text);
  KS_VISIT(U32, comboBroken);
  KS_VISIT(U32, comboFlagA);
  KS_VISIT(U32, comboFlagB);
  KS_VISIT(U32, cannotDie);
  for (const VX_String32& name : comboMoveNames) v.Name("comboMoveName", name.text, sizeof name.text);

  VisitWords(v, "gauges", {slowTimer,   slowRamp,     postStunFrames,  techWindow,        techLockout,
                           techLockedOut, hitTimerA,  framesSinceGuard, guardTimer,       hitTimerB,
                           heatGauge,   heatRegenAccum, heatCooldown,  gaugeWork,         barrierLevel,
                           burstKind,   barrierGauge, barrierRegenDelay, barrierBreakTimer, commonActionIndex});
  KS_VISIT_ARRAY(I32s, inputWork);
  VisitSkillTable(v, skillTable);

  // The alias only shortens the list below; nothing is copied.
  const CPUParams& c = cpuParams;
  VisitWords(v, "cpuParams", {c.macroSkill,      c.macroFrame,        c.macroStep,           c.macroInput,
                              c.cpuThinkDelay,   c.macroActive,       c.cpuJumpFactor,       c.cpuBackFactor,
                              c.cpuGuardMistakeKind, c.cpuGuardRate,  c.cpuGuardMistakeRate, c.cpuInstantGuardRate,
                              c.cpuBarrierRate,  c.cpuBarrierStep,    c.cpuTechRate,         c.cpuActionFrames,
                              c.cpuThinkUntil,   c.cpuRangeLock});
  // The lengths 4 and 6 in these four calls are written by hand and must follow the arrays'
  // declarations in CPUParams.
  v.I32s("cpuRates", c.rateTargets, 4);
  v.I32s("cpuBands", c.rateBands, 4);
  v.I32s("cpuHoldTimers", c.cpuHoldTimers, 6);
  v.I32s("cpuPressTimers", c.cpuPressTimers, 6);
  KS_VISIT_ARRAY(I32s, buttonCounters.pressFrames);
  KS_VISIT_ARRAY(I32s, buttonCounters.pressFramesB);
  KS_VISIT_ARRAY(I32s, buttonCounters.mashValue);
  KS_VISIT_ARRAY(I32s, buttonCounters.mashTimer);
  KS_VISIT(I32, buttonCounters.pressGrace);
  // The two-dimensional table is handed over as one run of bytes, row after row, starting at its
  // first element. sizeof gives the right length because the table is an array of single bytes.
  v.U8s("inputTable", &inputTable[0][0], sizeof inputTable);
  KS_VISIT_ARRAY(U8s, inputFlags);
  KS_VISIT_ARRAY(I32s, fighterCounters);
  KS_VISIT(U32, scriptBits);
  // Each channel is visited, idle or not, so what is left in an idle channel's timers and name is
  // part of the state too.
  for (const VoiceChannel& channel : voiceChannels) {
    v.I32("voiceFrames", channel.voiceFrames);
    v.I32("voiceRepeatTimer", channel.repeatTimer);
    VisitName16(v, "voiceChannelName", channel.voiceName);
    v.U32("voiceHitCooldown", channel.hitCooldown);
    v.U32("voiceActionCooldown", channel.actionCooldown);
  }
  // Variants are walked inside their voice, so a variant's place in the output gives both of its
  // indexes.
  for (const auto& voice : commonVoices)
    for (const CommonVoiceVariant& variant : voice) {
      VisitName16(v, "commonVoice", variant.voiceName);
      v.U32("commonVoiceChannel", variant.channel);
      v.I32("commonVoiceDelay", variant.delay);
    }
  for (const VoiceSlot& slot : voiceSlots) {
    VisitName16(v, "voiceName", slot.voiceName);
    v.I32("voiceChannel", slot.channel);
    v.U32("voiceFlags", slot.flags);
    v.I32("voiceTimer", slot.timer);
  }
  KS_VISIT(I32, word127188);
  const NegativeState& n = negativeState;
  // The array size and the length passed to I32s are both the literal 10 and have to change
  // together. An extra initialiser would not compile, but a missing one would silently be visited
  // as zero.
  const int32_t negative[10] = {n.negativeLevel,     n.negativeTarget, n.negativeMeter,   n.negativeWarnTimer,
                                n.negativeHoldTimer, n.negativeTimer,  n.negativePenalty, n.negativeDamage,
                                n.lastPosX,          n.crossTimer};
  v.I32s("negativeState", negative, 10);
  // A counter record mixes signed words, a float and unsigned words, so it is split into three
  // calls, one for each element type.
  for (const CharCounterRecord& r : counterRecords) {
    const int32_t words[5] = {r.kind, r.hudParam, r.segments, r.maximum, r.value};
    v.I32s("counterRecord", words, 5);
    v.F32("counterWidth", r.width);
    const uint32_t looks[3] = {r.colour, r.colourAlt, r.flags};
    v.U32s("counterLooks", looks, 3);
  }
  KS_VISIT(I32, dashCancelDelay);
  KS_VISIT(I32, attackRate);
  KS_VISIT(I32, defenceRate);
  KS_VISIT(I32, scriptRate);
  KS_VISIT(I32, altGauge);
  KS_VISIT(I32, altGaugeMax);
  KS_VISIT(I32, specialStock);
  KS_VISIT(I32, moveWindowTimer);
  KS_VISIT(I32, scriptTimer);
  KS_VISIT(I32, guardPrimer);
  KS_VISIT(I32, guardPrimerDelay);
  // Command17010 sets this pair, the counter to 16 and the flag to 1. They are gathered into a
  // small array because they are separate members.
  const uint8_t primerSetUp[2] = {primerSetUpCounter, primerSetUpFlag};
  v.U8s("primerSetUp", primerSetUp, 2);
  VisitEasyModeTable(v, easyModeTable);
  KS_VISIT(I32, inputPage);
  KS_VISIT(I32, easyBarrierTimer);
  KS_VISIT(U32, autoBarrier);
  KS_VISIT_ARRAY(I32s, holdCounters);
  KS_VISIT_ARRAY(I32s, scriptWords);
  KS_VISIT_NAME(actionTag);
  KS_VISIT(U32, burstFlags);

  KS_VISIT(I32, guardStunFrames);
  KS_VISIT(U32, opponentSide);
  KS_VISIT(I32, gravityLock);
  KS_VISIT(I32, selectorWord);
  KS_VISIT(I32, easyButton);
  KS_VISIT_NAME(actionFilter);
  KS_VISIT(I32, attackExemption);
  KS_VISIT(I32, character);
  KS_VISIT(I32, chargeWord);
  // What the hit code changes on the fighter.
  for (int32_t word : {guardBonusCounter, guardCounter, guardRecoveryFrames, heatGivenTally, crushDamageRate, specialDown, escapeFailed, rejectInput,
                       rejectTimer, rejectPenalty, drainCount, drainTotals[0], drainTotals[1], lastGuardState,
                       statusTimers[0], statusTimers[1], reactionWords[0], reactionWords[1]})
    v.I32("hitWord", word);
  KS_VISIT_NAME(lastHitAction);
  // A member added to the fighter that influences play needs its own visit in this function;
  // nothing picks up new fields automatically.
  KS_VISIT_ARRAY(I32s, guardLearning);
}
