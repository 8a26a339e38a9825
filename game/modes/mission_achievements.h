// The progress counters and achievements a cleared lesson or challenge mission reports:
// the round sequence calls them when it announces the clear. They read the clear marks
// of the save data (lessons by class, missions by fighter) and count from them.
#pragma once

// Classes A to C (4, 7 and 3 lessons): a class with every lesson cleared counts play
// counter 6 with the class as its bit; all 14 cleared advance statistic 1 (its
// achievement) and answer true.
bool ReportTutorialAchievements();
// Per fighter its cleared missions of its mission count: a fighter with all cleared counts
// play counter 7 with the fighter as its bit; 50 cleared missions in all advance
// statistic 8, 100 statistic 9.
void ReportChallengeAchievements();
