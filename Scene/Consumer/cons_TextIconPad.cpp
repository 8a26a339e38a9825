/*
 * Holds the one shared pad number, -1 until it is set.
 */
#include "Scene/Consumer/cons_TextIconPad.h"

namespace {

int32_t g_textIconPad = -1;

}  // namespace

void SetTextIconPad(int32_t pad) { g_textIconPad = pad; }
int32_t GetTextIconPad() { return g_textIconPad; }
