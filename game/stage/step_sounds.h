// Footstep sound file names: the base tables (a material row and a column, by sole type on
// hard floors and by weight class on garden and water and for bounds and downs) and the
// per-stage choosers' names (one material picked by position, sole and weight read by
// their own rules). Names stay under 32 characters.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

enum class KS_StepSound { RunJump, Brake, Walk, Bound, Down };

// The base table's name at (material, column); false for a material past water or a
// column past 4 (nothing plays).
bool KS_BaseStepSoundName(KS_StepSound kind, uint32_t material, uint32_t column, VX_String32* out);

// A per-stage chooser's name for one material. Hard floors take sole types 1 to 3 as they
// are and any other (but 4, which the caller keeps silent) like 0; garden and water pick
// "_l" for weight 0 and 1, "_h" for 4 and "_m" otherwise; bounds and downs pick "_m" below
// weight 3 and "_h" from 3. Brakes on hard floors use `brakeSet` ("brake_normal_", ...),
// on garden and water the run and jump file.
bool KS_ChosenStepSoundName(KS_StepSound kind, uint32_t material, const char* brakeSet, int32_t sole, int32_t weight,
                            VX_String32* out);
