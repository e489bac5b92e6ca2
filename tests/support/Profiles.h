#pragma once
// Stored profiles for tests that start the game as a returning player would.

#include <string>

/// Writes, into the data directory `dataDir`, a profile of a player who has been through the
/// first-run tutorial (everything else as a new profile has it), through the game's own
/// storage so the program reads it as its own. The process's storage and profile are put
/// back to no data directory afterwards. False when it could not be written.
bool WriteTutorialDoneProfile(const std::string& dataDir);
