#pragma once

#include "core/VxScoreEntry.h"

#include <cstdint>
#include <string>

// The operations on the score table (scoreTable: score records by scene
// name, the empty name being the game-wide entry whose coin total is the
// player's coin balance). Main thread only.

// The entry of that name, made empty when missing.
VxScoreEntry& scoresFor(const std::string& name);
// The entry of the running scene: the entry named after the navigation
// controller's 3D scene (made when missing; the game-wide entry for a scene
// of empty name), the game-wide entry while no 3D scene runs.
VxScoreEntry& currentScores();
// Pays the price from the player's coin balance (the game-wide coin total)
// when the balance, as a float, is at least the price: the total loses the
// price truncated to an integer (never going below 0), the current coins are
// lowered to the total when above it, and the coin snapshot (made when
// missing) takes the current coins. False, paying nothing, otherwise.
bool payCoins(float price);
// In every entry, for each chosen group: current 0, with `all` also best and
// total; the snapshot (made when missing) gets current 0. Nothing when no
// group is chosen.
void resetScores(bool distance, bool points, bool coins, bool all);
// The sums of the current values over every entry but the game-wide one
// (points and coins added as floats, then truncated).
float sceneDistanceSum();
std::int32_t scenePointsSum();
std::int32_t sceneCoinsSum();

// The table as saved: per entry the name ("<vxp_score_global>" for the
// game-wide one), ":", then best, total and the snapshot (flag, then its
// current, best and total) of distance, points and coins; entries joined by
// ";". Floats with 8 significant digits, whatever the program's locale.
std::string writeScores();
// Replaces the table by the saved text. An empty version means a text of
// older saves (six numbers per entry, no snapshots) unless the text turns out
// to be in the current form. The current values of entries that are in the
// text carry over, raising best and total when they are higher.
void readScores(const std::string& text, const std::string& version);
