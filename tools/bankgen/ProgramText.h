// The readable source of the factory bank: one block per program, written and edited by a
// musician. The format is described at the top of resources/factory/programs.txt and in
// formatDescription() below.
#pragma once

#include <string>

#include "tools/bankgen/FactoryProgram.h"

namespace bankgen {

// Parses `text`; `source` names it in messages. On success fills `bank` (1 to 30 programs)
// and returns true. On the first problem returns false with one line in `error`:
// "<source>:<line>: <what is wrong>". Any input, binary garbage included, ends in one of
// these two outcomes.
bool parsePrograms(const std::string& text, const std::string& source, FactoryBank& bank,
                   std::string& error);

// The text of `bank`, which parsePrograms reads back to the same values bit for bit:
// symbolic forms (x4, LP1, the one-character cells) where a value is exactly theirs,
// otherwise the shortest decimal that gives back the same float.
std::string printPrograms(const FactoryBank& bank);

// The comment block that introduces printed text: the format in a few lines.
std::string formatDescription();

// The parameter value that a symbolic form stands for.
float factorValue(int multiplier);  // x1 .. x12; the engine and the display both show it
float filterValue(int type);        // 0 LP1, 1 HP1, 2 LP2, 3 HP2, 4 band: mid-band values
float cellValue(char cell);         // '.' 0, '1'..'9' tenths, 'x' 1; -1 for any other char

}  // namespace bankgen
