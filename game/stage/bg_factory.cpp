/*
 * Turns a number into a stage object: each factory keeps the number it was built with and
 * allocates the matching task when Create runs, and two lookups give a stage id's four-letter
 * code. The class switch and the code table are both keyed by stage id but are not tied together,
 * so a change of ids has to be made in both.
 */
#include "game/stage/bg_factory.h"

#include "game/stage/bg_stages.h"

namespace {

// The row number is the stage id, so rows cannot be sorted or removed: id 4 reads "CHRC" and id 15
// reads "CHR2".
constexpr const char* kCodes[kStageCodeCount][2] = {
    {"BASE", "base"}, {"MDLT", "mdlt"}, {"MNGT", "mngt"}, {"TOWN", "town"}, {"CHRC", "chrc"}, {"HLWN", "hlwn"},
    {"HLW2", "hlw2"}, {"VLLG", "vllg"}, {"CNTN", "cntn"}, {"PIPE", "pipe"}, {"BRDG", "brdg"}, {"GAT1", "gat1"},
    {"GAT2", "gat2"}, {"GATO", "gato"}, {"CRCS", "crcs"}, {"CHR2", "chr2"}, {"GRDN", "grdn"}, {"MNLS", "mnls"},
    {"MSFL", "msfl"}, {"MRIN", "mrin"}, {"CTNT", "ctnt"}, {"BDNT", "bdnt"}, {"CHR3", "chr3"}, {"VLG2", "vlg2"},
    {"GAT3", "gat3"}, {"PIP2", "pip2"}, {"HLW3", "hlw3"}, {"BSCL", "bscl"}, {"GAT4", "gat4"}, {"MNL2", "mnl2"},
    {"MSEM", "msem"}, {"TRNG", "trng"}, {"GTO2", "gto2"}, {"BSTG", "bstg"}, {"RSV1", "rsv1"}, {"RSV2", "rsv2"},
    {"TST1", "tst1"}, {"TST2", "tst2"}, {"TST3", "tst3"}, {"TST4", "tst4"}, {"TST5", "tst5"}};

}  // namespace

// Stages may share a class and still differ in code, as 4, 15 and 22 do. Ids 0, 18 and 28 upwards
// reach the default, so the result is never null.
VX_TaskNode* BG_CIndividualFactory::Create() {
  switch (stageId_) {
    case 1: return new BG_CMain_Daylight;
    case 2: return new BG_CMain_Night;
    case 3: return new BG_CTown;
    case 4:
    case 15:
    case 22: return new BG_CChurch;
    case 5:
    case 26: return new BG_CHalloween;
    case 6: return new BG_CHalloween_2;
    case 7:
    case 23: return new BG_CVillage;
    case 8: return new BG_CChinatown;
    case 9: return new BG_CPipe;
    case 10: return new BG_CBridge;
    case 11: return new BG_CGate_1;
    case 12: return new BG_CGate_2;
    case 13: return new BG_CGate_Open;
    case 14: return new BG_CCircus;
    case 16: return new BG_CGarden;
    case 17: return new BG_CMonolis;
    case 19: return new BG_CMain_Rain;
    case 20: return new BG_CChinatown_Night;
    case 21: return new BG_CBridge_Night;
    case 24: return new BG_CGate_3;
    case 25: return new BG_CPipe_2;
    case 27: return new BG_CBascule;
    default: return new BG_CBase;
  }
}

// Variants 4 and 5 share a class, which learns its variant from the constructor argument.
VX_TaskNode* BG_CExtraFactory::Create() {
  switch (number_) {
    case 1: return new BG_CUltimate;
    case 2: return new BG_CUltimateFinish;
    case 3: return new BG_CAstralFinish;
    case 4:
    case 5: return new BG_CAstral(uint32_t(number_));
    default: return nullptr;
  }
}

VX_TaskNode* BG_CETCFactory::Create() { return kind_ == 0 ? new BG_CETCBase : nullptr; }

const char* GetStageCode(int32_t stageId) {
  return stageId >= 0 && stageId < kStageCodeCount ? kCodes[stageId][0] : nullptr;
}

const char* GetStageCodeLower(int32_t stageId) {
  return stageId >= 0 && stageId < kStageCodeCount ? kCodes[stageId][1] : nullptr;
}
