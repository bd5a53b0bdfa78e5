/*
 * Builds a bank whose programs differ in pattern and name, states what each should look like once
 * loaded, and checks a plug-in against that. The pattern and name rules are written out separately
 * from the bank builder, so a change to one needs the matching change in the other.
 */
#include "tests/integration/support/SampleBank.h"

#include "tests/integration/support/ProgramModel.h"

namespace gwit {

testsupport::BankSpec sampleBank(int programs) {
  testsupport::BankSpec bank = testsupport::wellFormedBank(programs);
  for (int i = 0; i < programs; ++i) {
    testsupport::ProgramSpec& p = bank.programs[i];
    p.values[7] = static_cast<float>((i + 6) % 10) / 9.0f;
    if (i == 2) p.values[25] = 1.0f;
    if (i == 4) p.name = "Init";
    if (i == 5) p.name = "Twenty-eight characters long";
  }
  return bank;
}

// Program 2 would get (2 + 6) % 10 = 8 from its Pattern value, but button 25 has a higher index,
// is applied later and leaves 3.
int samplePattern(int index) { return index == 2 ? 3 : (index + 6) % 10; }

std::string sampleName(int index) {
  if (index == 4) return "Init 5";
  if (index == 5) return std::string("Twenty-eight characters long").substr(0, 23);
  return "Bank program " + std::to_string(index + 1);
}

// Only fits banks made by sampleBank, since expected patterns and names come from the index; the
// bank needs at least `loaded` programs.
std::string bankStateDifferences(host::Plugin& plugin, const testsupport::BankSpec& bank,
                                 int loaded) {
  std::string out;
  int wrong = 0;
  for (int p = 0; p < kNumPrograms; ++p) {
    std::vector<float> expected(kNumParameters);
    std::string expectedName;
    if (p < loaded) {
      for (int i = 0; i < kNumParameters; ++i)
        expected[i] = loadedParameter(bank.programs[p].values, samplePattern(p), i);
      expectedName = sampleName(p);
    } else {
      for (int i = 0; i < kNumParameters; ++i) expected[i] = defaultParameter(i);
      expectedName = "Init " + std::to_string(p + 1);
    }
    // readProgram also selects program p, so it must run before the name is read below.
    const std::string values = differences(readProgram(plugin, p), expected);
    const std::string name = plugin.programName();
    if (values.empty() && name == expectedName) continue;
    if (++wrong > 3) continue;  // the first few say enough
    if (!values.empty()) out += "\n  program " + std::to_string(p) + ":" + values;
    if (name != expectedName)
      out += "\n  program " + std::to_string(p) + " is named \"" + name + "\", not \"" +
             expectedName + "\"";
  }
  if (wrong > 3) out += "\n  ... " + std::to_string(wrong) + " programs differ in all";
  plugin.setProgram(0);
  return out;
}

}  // namespace gwit
