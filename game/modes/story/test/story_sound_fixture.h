// The sound start-up on the manual mixer over small system packs, with a voice bank of the
// given pack in routing entry 10, for tests of the voices events and messages play; and
// its tear-down. The pack must outlive the sound.
#pragma once
#include "engine/core/task_list.h"
#include "tools/kit/byte_writer.h"

void StartTestSound(VX_TaskList* tasks, const kit::Bytes& voices);
void StopTestSound();
