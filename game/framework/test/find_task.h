// Finds a running task of a type in the program's task list (the first one), or null:
// tests look for scenes and steps of the booted program this way.
#pragma once
#include "engine/core/task_list.h"

template <typename T>
T* FindTask(VX_TaskList& tasks) {
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}
