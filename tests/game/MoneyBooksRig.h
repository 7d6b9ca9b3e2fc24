// The books the money rules keep, in a fresh folder: services with Save.dat, the game's settings
// file, the journal, the run-time variables and a seeded random generator.
#pragma once

#include "base/RandomGenerator.h"
#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "game/money/MoneyRules.h"
#include "support/TestFolder.h"

#include <cstdint>

namespace wyndale::test {

struct MoneyBooksRig {
    explicit MoneyBooksRig(uint32_t seed) : random(seed) {}

    MoneyBooks Books() { return MoneyBooks{settings, journal, services.Saved(), variables, random}; }

    tavn::test::TestFolder folder;
    tavn::SystemServices services;
    tavn::GameSettingsFile settings{services, MakeGameSettingsDefinition({})};
    tavn::Journal journal{services, "check"};
    tavn::RunTimeVariables variables;
    tavn::RandomGenerator random;
};

}  // namespace wyndale::test
