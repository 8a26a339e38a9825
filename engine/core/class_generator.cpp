/*
 * Holds the installed generator as a bare pointer; installing another replaces it without deleting
 * the old one.
 */
#include "engine/core/class_generator.h"

namespace {
GAME_CClassGenerator* g_generator = nullptr;
}

GAME_CClassGenerator* GAME_GetClassGenerator() { return g_generator; }
GAME_CClassGenerator** GAME_GetClassGeneratorHolder() { return &g_generator; }
void GAME_SetClassGenerator(GAME_CClassGenerator* generator) { g_generator = generator; }
