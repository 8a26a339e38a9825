/*
 * Holds the roster's two text tables, both indexed by fighter number; reordering the codes would
 * change which story pack each fighter loads.
 */
#include "game/framework/roster.h"

const char* const kRosterCodes[kRosterSize] = {"DV", "KD", "VS", "IM", "PK", "GB", "SM", "QR", "TS", "OS",
                                               "ZK", "IV", "MI", "VG", "YS", "RP", "GH", "TW", "OD"};

const char* const GAME_FighterNameTable[kRosterSize] = {"DV", "KD", "VS", "IM", "PK", "GB", "SM", "QR", "TS", "OS",
                                                        "ZK", "IV", "MI", "VG", "YS", "RP", "GH", "TW", "OD"};
