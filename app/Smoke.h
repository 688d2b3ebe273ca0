#pragma once

namespace app {

// A scripted run through the real scenes, for tests and for looking at the game without a person:
//
//   dunor --smoke menu-to-win [--window] [--data-dir DIR] [--shots DIR]
//   dunor --smoke FILE ...
//
// A script is one step a line (see Smoke.cpp); clicks and keys go through the scripted input
// source, so the menus are driven as a player would. Each step is printed; the run fails (exit 1)
// at the first step that does not come true in time.
//
// True when the arguments ask for a smoke run; `exitCode` then holds its result.
bool RunSmokeIfAsked(int argc, char** argv, int& exitCode);

}  // namespace app
