#pragma once

namespace app {

struct ValidateOptions {
    bool catalogue = true; // every entry of the catalogue (the only set there is yet)
    bool markdown = false; // the level table for docs/levels.md instead of the report
};

// Proves every catalogue level: it loads without a warning, holds CoinAmount coins, is solvable
// with and without every coin, its hint walks a real solution, and its recorded par is the
// solver's. One line per level, a summary; exit code 1 on any failure, a catalogue without a
// tourist level to start on included, 2 without a catalogue.
int RunValidate(const ValidateOptions& options);

} // namespace app
