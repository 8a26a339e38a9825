// The battle object's simulated fields in record order, for the battle's state hash and
// dump. Left out as presentation: the texture handles of the cell, the draw priorities,
// the afterimage ring, the particle block and the particle, model and decal handles.
// Objects go in as slot indices, script positions as offsets into their script.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_StateHash.h"
#include "Scene/Battle/Object/obj_VisitMacros.h"


namespace {

// Called for `mainColor` and then `subColor` with the same labels, so only the place in the
// sequence tells the two fades apart. The colour comes from `GetColor()`, the rest straight from
// the fields.
void VisitColour(BATTLE_CStateVisitor& v, const ColorFade& c) {
  v.U32("colour", c.GetColor());
  // Gathered so that the four steps go in as one entry; the order alpha, red, green, blue is part
  // of the visited sequence.
  const int32_t steps[4] = {c.alphaStep, c.redStep, c.greenStep, c.blueStep};
  v.I32s("steps", steps, 4);
  v.U32("pulseTarget", c.pulseTarget);
  v.U32("pulseStart", c.pulseStart);
  v.I32("pulseCounter", c.pulseCounter);
  v.I32("pulsePeriod", c.pulsePeriod);
  v.I32("pulseOn", c.pulseOn);
  v.U32("colourAnimOn", c.colourAnimOn);
}

// Used for the normal, counter and resolved parameters. Both lengths come from `sizeof`, so they
// follow a change of array size, but only while `header` and `words` stay arrays and not pointers.
void VisitHitParams(BATTLE_CStateVisitor& v, const HitParams& p) {
  v.U8s("header", p.header, sizeof p.header);
  v.I32s("words", p.words, sizeof p.words / sizeof p.words[0]);
}

// Shared by `pendingRequest` and `lastRequest`. The label has to go in beside the name:
// `JumpToLabel(12)` leaves an empty name and label 12, so two different pending jumps differ in
// the label alone.
void VisitRequest(BATTLE_CStateVisitor& v, const OBJ_ActionRequest& r) {
  v.Name("name", r.name.text, sizeof r.name.text);
  v.U32("flags", r.flags);
  v.I32("label", r.label);
  v.I32("priority", r.priority);
  v.I32("extra", r.extra);
}

}  // namespace

// Only reads the object. No visit stands under a condition, so unused fields are passed too and
// the sequence does not shift with the object's state. Adding, removing or moving a line changes
// the sequence, and with it any comparison with results taken before the change.
void OBJ_CBase::VisitState(BATTLE_CStateVisitor& v) const {
  KS_VISIT(U32, frameCount);
  KS_VISIT(U32, initCountdown);
  KS_VISIT(U32, serialId);
  KS_VISIT(I32, poolState);
  KS_VISIT(U32, referenceCount);
  // `ChangeAction` takes a new number from the manager's counter on each entry, so re-entering the
  // same action shows here even though `actionName` stays equal.
  KS_VISIT(U32, actionSerial);
  KS_VISIT(I32, sameActionCount);
  KS_VISIT(I32, recordBits);
  KS_VISIT(I32, drawLayer);
  KS_VISIT(I32, creationDepth);
  KS_VISIT(U32, isFighter);
  KS_VISIT(I32, player);
  KS_VISIT(I32, kind);
  KS_VISIT(I32, team);

  KS_VISIT_NAME(collisionName);
  // The collision object is not visited whole: its name and the two offsets stand for it.
  v.I32("boxOffsetX", collision.GetOffsetX());
  v.I32("boxOffsetY", collision.GetOffsetY());
  KS_VISIT(U32, cellCommandWord);
  KS_VISIT(U32, cellCommandWord2);

  KS_VISIT(U32, behaviourFlags);
  KS_VISIT(U32, featureFlags);
  KS_VISIT(U32, retainFlags);
  KS_VISIT(U32, moveInputFlags);
  KS_VISIT(U32, frameFlags);
  KS_VISIT(U32, actionFrame);
  KS_VISIT(U32, actionFrame2);
  KS_VISIT(U32, frameLimit);
  KS_VISIT(U32, actionTicks);

  KS_VISIT(I32, userFlags);
  KS_VISIT(I32, userWord);
  KS_VISIT(I32, resultValue);
  // The object's own work values. The global ones in `OBJ_SharedValues` belong to no single object
  // and are not part of this walk.
  KS_VISIT_ARRAY(I32s, workValues);

  KS_VISIT(I32, stopFrames);
  KS_VISIT(I32, pendingStopFrames);
  KS_VISIT(I32, pendingStopPriority);
  KS_VISIT(I32, flashLength);
  KS_VISIT(U32, flashRequestFlags);
  KS_VISIT(I32, freezeFrames);
  KS_VISIT(I32, backdropRequest);

  KS_VISIT(I32, landingHeight);
  KS_VISIT_REF(owner);
  KS_VISIT_REF(parent);
  KS_VISIT_REF(opponent);
  // `ChangeAction` releases these links when the object is a fighter, so for fighters they last no
  // longer than the current action.
  for (const OBJ_CRef& link : links) v.Object("link", link.Get());
  KS_VISIT_REF(lastCreated);
  for (const OBJ_CRef& reg : linkRegisters) v.Object("register", reg.Get());
  KS_VISIT(U32, typeFlags);
  KS_VISIT(U32, stateFlags);
  KS_VISIT(U32, statusFlags);
  KS_VISIT(U32, facing);
  // `posX` and `posY` stand apart, with saved values between them, because the walk keeps record
  // order. Grouping them by axis would alter the sequence.
  KS_VISIT(I32, posX);
  KS_VISIT(I32, savedPosX);
  KS_VISIT(I32, savedPosY);
  KS_VISIT(I32, savedVelocityX);
  KS_VISIT(I32, savedVelocityY);
  KS_VISIT(I32, savedAccelX);
  KS_VISIT(I32, savedGravity);
  KS_VISIT(I32, savedPushVelocity);
  KS_VISIT(I32, posY);
  KS_VISIT(I32, posZ);
  KS_VISIT(I32, savedPosZ);
  KS_VISIT(I32, savedVelocityZ);
  KS_VISIT(I32, savedAccelZ);
  KS_VISIT(I32, cellOffsetX);
  KS_VISIT(I32, cellOffsetY);
  KS_VISIT(I32, rotation);
  KS_VISIT(I32, rotationSpeed);
  KS_VISIT(I32, xScale);
  KS_VISIT(I32, yScale);
  KS_VISIT(I32, zScale);
  KS_VISIT(I32, xScaleSpeed);
  KS_VISIT(I32, yScaleSpeed);
  KS_VISIT(I32, zScaleSpeed);
  KS_VISIT(I32, pivotX);
  KS_VISIT(I32, pivotY);
  KS_VISIT(I32, landingBounce);
  KS_VISIT_ARRAY(I32s, movementWords);

  // Simulation input, not just history: reference point 112 is the midpoint of this position and
  // the current one, so 1000 before and 3000 now give 2000.
  KS_VISIT(I32, prevWorldX);
  KS_VISIT(I32, prevWorldY);
  KS_VISIT(I32, preMoveX);
  KS_VISIT(I32, moveDX);
  KS_VISIT(I32, shakeFrames);
  KS_VISIT(I32, shakeAmplitude);
  KS_VISIT(I32, velocityX);
  KS_VISIT(I32, pushVelocity);
  KS_VISIT(I32, velocityY);
  KS_VISIT(I32, gravity);
  KS_VISIT(I32, accelX);
  KS_VISIT(I32, velocityZ);
  KS_VISIT(I32, accelZ);
  KS_VISIT(U32, movementTimer);
  KS_VISIT(I32, extraSpeedX);
  KS_VISIT(I32, pushBackY);
  KS_VISIT(I32, speedRateX);
  KS_VISIT(I32, pushWidth);
  KS_VISIT(I32, pushHeight);
  KS_VISIT(I32, pushWidthOverride);
  KS_VISIT(I32, pushHeightOverride);
  KS_VISIT(I32, pushBottomOffset);
  KS_VISIT(I32, pushFrontExtent);
  KS_VISIT(I32, wallContactFrames);
  KS_VISIT(I32, frameMoveX);
  KS_VISIT(I32, frameMoveY);
  KS_VISIT(I32, frameMoveZ);
  KS_VISIT(I32, frameExtraX);
  KS_VISIT(I32, pushCorrectionX);
  KS_VISIT(I32, pushCorrectionY);

  KS_VISIT(I32, paletteColor);
  KS_VISIT(I32, paletteSub);
  KS_VISIT(I32, paletteSlot);
  KS_VISIT(I32, paletteSlot2);
  KS_VISIT_ARRAY(U32s, paletteWords);
  // Value and byte alternate pair by pair; splitting this into two loops would give a different
  // sequence.
  for (const CommandPair& pair : commandPairs) {
    v.U32("commandPair", pair.value);
    v.U32("commandPairByte", pair.byte);
  }
  KS_VISIT(U32, commandPairWord);
  KS_VISIT(I32, layerWord);
  KS_VISIT(U32, shadowColor);
  VisitColour(v, mainColor);
  VisitColour(v, subColor);
  KS_VISIT_ARRAY(U32s, modelMaterial);
  // The settings are visited although the ring they belong with is left out.
  const uint8_t afterimage[4] = {afterimageBlend, afterimageCount, afterimageSpacing, afterimageWobble};
  v.U8s("afterimageSettings", afterimage, 4);
  const uint32_t afterimageColours[4] = {afterimageNearColor, afterimageFarColor, afterimageNearAdd, afterimageFarAdd};
  v.U32s("afterimageColours", afterimageColours, 4);
  KS_VISIT(I32, afterimageNearScale);
  KS_VISIT(I32, afterimageFarScale);
  KS_VISIT(U32, lineColourWord);
  KS_VISIT(F32, streamQuadOffset);

  // The length 15 appears here and in the call below, and both must change with the list. A
  // missing initialiser would compile and leave a zero at the end.
  const uint8_t counters[15] = {flashWhite, flashWhiteAlt, flashRed,   flashRedAlt, flashBlue,
                                flashBlueAlt, glowWhite,   glowRed,    glowGreen,   flashGreen,
                                glowOrange,   flashYellow, glowCustom, pulseGreen,  pulseRed};
  v.U8s("flashCounters", counters, 15);
  KS_VISIT(U32, glowCustomColor);

  for (const OBJ_CRef& target : hitTargets) v.Object("hitTarget", target.Get());
  KS_VISIT_REF(lockPartner);
  KS_VISIT_REF(lastHitTarget);
  KS_VISIT(I32, hitsDone);
  KS_VISIT(I32, maxHits);
  v.I32s("attackData", attackData.words, AttackData::kWords);
  VisitHitParams(v, normalHitParams);
  VisitHitParams(v, counterHitParams);
  KS_VISIT_REF(lastAttacker);
  KS_VISIT_REF(pushPartner);
  KS_VISIT_REF(paletteSource);
  v.I32s("receivedAttack", receivedAttack.words, AttackData::kWords);
  VisitHitParams(v, resolvedHitParams);
  KS_VISIT(I32, hitOutcome);
  KS_VISIT(I32, hitFromLeft);
  KS_VISIT(I32, counterHitKind);
  KS_VISIT(I32, freezeCount);
  KS_VISIT(I32, whiffSoundTimer);
  KS_VISIT(I32, receivedStunFrames);
  KS_VISIT_ARRAY(I32s, hitStateWords);
  KS_VISIT(U32, pointGuardByte);
  KS_VISIT(I32, invulFrames);
  KS_VISIT(U32, defenseFlags);
  KS_VISIT(I32, defenseMode);
  KS_VISIT(U32, defenseLevel);
  KS_VISIT(I32, pointCharges);
  KS_VISIT(I32, armorDamageLimit);
  KS_VISIT_ARRAY(I32s, defenseRates);
  KS_VISIT_ARRAY(I32s, defensePair);
  KS_VISIT(I32, defenseWord);
  // Visited as floats, before the conversion to integers that reference points 101 and 102 apply.
  KS_VISIT(F32, contactPointX);
  KS_VISIT(F32, contactPointY);
  KS_VISIT(U32, updatePriority);
  KS_VISIT(I32, health);
  KS_VISIT(I32, maxHealth);

  KS_VISIT(U32, effectWord);
  const int32_t paletteFx[9] = {paletteFxMode,   paletteFxLength, paletteFxEntryA, paletteFxEntryB, paletteFxSelect,
                                paletteFxParam4, paletteFxParam5, paletteFxParam6, paletteFxParam7};
  v.I32s("paletteFx", paletteFx, 9);
  KS_VISIT(U32, effectParamWord);
  KS_VISIT(U32, drawMode);
  KS_VISIT(I32, camouflageOffset);
  KS_VISIT(I32, camouflageStep);

  // Carries the frame-hold and end-requested marks that `ChangeAction` clears, and the jump mark
  // that `RunOutOfLine` sets aside and restores.
  KS_VISIT(U32, scriptFlags);
  // An address would differ from one run to the next, so the script goes in as its index in the
  // manager's table: `&records[3]` gives 3. It stays -1 when the object has no script or one
  // outside the table.
  int32_t record = -1;
  const KSScript* records = BATTLE_CObjectManager::GetInstance()->scripts;
  // Runs to the end without a break; the records have distinct addresses, so at most one can
  // match.
  for (int32_t i = 0; i < 2 * BATTLE_CObjectManager::kScriptSets; ++i)
    if (script == &records[i]) record = i;
  v.I32("script", record);
  // Code positions are relative to the script, so they mean something only together with the index
  // visited just before: the same offset in two scripts is a different command.
  KS_VISIT_CODE(jumpTarget);
  KS_VISIT_CODE(codeStart);
  KS_VISIT_CODE(resumeCommand);
  KS_VISIT_CODE(actionStart);
  KS_VISIT(I32, spriteFrame);
  KS_VISIT(I32, cellFrames);
  KS_VISIT(I32, spriteDuration);
  KS_VISIT(I32, spriteCount);
  KS_VISIT_NAME(currentSpriteName);
  // All slots go in, bound or not. After `ClearEvents` a slot has a null block, zeros and the
  // label 0xFFFF, which is visited as 65535 and not as -1.
  for (const OBJ_EventSlot& slot : eventSlots) {
    v.Code("eventBlock", slot.block, script);
    v.Name("eventState", slot.stateName.text, sizeof slot.stateName.text);
    v.U32("eventLabel", slot.label);
    v.U32("eventSpare", slot.spare);
    v.I32("eventParam1", slot.param1);
    v.I32("eventParam2", slot.param2);
  }
  KS_VISIT_CODE(issuedCommand);
  KS_VISIT_NAME(prevActionName);
  // The name that `RequestActionIfDifferent` compares with, so a difference here can decide
  // whether a later request is accepted.
  KS_VISIT_NAME(actionName);
  KS_VISIT_REF(redirectObject);
  KS_VISIT(I32, condition);
  KS_VISIT(U32, scriptHold);
  // A name waiting here makes requests with `kRequestIfNonePending` fail unless they are forced.
  // The last request follows under the same labels, so the order of these two calls identifies
  // them.
  VisitRequest(v, pendingRequest);
  VisitRequest(v, lastRequest);

  for (const ExtraTexture& extra : extraTextures) {
    v.Name("extraName", extra.name.text, sizeof extra.name.text);
    const int32_t words[7] = {extra.x, extra.y, extra.speedX, extra.speedY, extra.word, extra.scaleX, extra.scaleY};
    v.I32s("extraWords", words, 7);
    v.U32("extraFlag", extra.flag);
  }
  KS_VISIT_NAME(privateInterruptName);

  KS_VISIT_ARRAY(I32s, magnetStrength);
  KS_VISIT(I32, magnetFrames);
  KS_VISIT(I32, burnTimer);
  KS_VISIT(I32, poisonTimer);
  KS_VISIT(I32, poisonDamage);
  KS_VISIT(I32, windPushX);
  KS_VISIT(I32, windPushOwnX);
  KS_VISIT(I32, windPushHold);
  KS_VISIT(I32, windFrames);
  KS_VISIT(I32, windForce);
  KS_VISIT(I32, windLift);
  KS_VISIT(I32, ownWindRateX);
  KS_VISIT(I32, ownWindRateY);
  KS_VISIT(I32, ownWindCrouchRate);
  KS_VISIT(I32, windRateX);
  KS_VISIT(I32, windRateY);

  KS_VISIT(U32, inheritedActionSerial);
  KS_VISIT(U32, slowFrames);
  KS_VISIT(U32, slowDivisor);
  KS_VISIT(I32, projectileDamageRate);
  KS_VISIT(I32, auxCountdown);
  const BreakRecord& b = breakRecord;
  // The order of this list, not the field names, is what reaches the visitor. The length 10 is
  // repeated in the call and must stay equal to the number of fields.
  const int32_t breakWords[10] = {b.breakDone,     b.breakValue,       b.breakLimit,    b.breakOnHit,
                                  b.breakOnGuard,  b.breakOnObject,    b.breakOnCollision, b.breakPerFrame,
                                  b.breakOnOwnerStun, b.breakOnOwnerFlag};
  v.I32s("breakRecord", breakWords, 10);
  KS_VISIT(I32, blendRate);
  KS_VISIT(I32, blendVelocityX);
  KS_VISIT(I32, blendVelocityY);
  // Goes in as a plain number, unlike the object references above, which pass through `Get()`.
  KS_VISIT(U32, homingTarget);
  KS_VISIT(U32, homingPoint);
  KS_VISIT(I32, homingWordA);
  KS_VISIT(I32, homingWordB);
  KS_VISIT(I32, homingDamping);
  KS_VISIT(I32, homingPull);
  KS_VISIT_NAME(signalName);
  KS_VISIT(I32, signalWord);
  KS_VISIT(I32, scaleFactor);
  KS_VISIT(U32, prorationHolder);
}
