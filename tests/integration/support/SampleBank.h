// The fixture bank of the default-bank tests, and a check of what an instance holds after
// loading some of its programs.
#pragma once

#include <string>

#include "host/Host.h"
#include "tests/support/BankWriter.h"

namespace gwit {

// `programs` records of 559 distinct values each. Program i selects pattern (i + 6) mod 10
// through Pattern, except program 2, whose record also holds 1.0 for pattern button 25 and so
// ends with pattern 3. Program 4 is named "Init"; program 5 has a name that fills all 28 bytes
// of its field without a terminating zero.
testsupport::BankSpec sampleBank(int programs);

// The current pattern of program `index` of sampleBank after loading.
int samplePattern(int index);

// The name the host is shown for program `index` of sampleBank after loading.
std::string sampleName(int index);

// Differences between what `plugin` holds and programs 0 .. loaded - 1 of `bank` loaded,
// the rest at their defaults; empty when all agree.
std::string bankStateDifferences(host::Plugin& plugin, const testsupport::BankSpec& bank,
                                 int loaded);

}  // namespace gwit
