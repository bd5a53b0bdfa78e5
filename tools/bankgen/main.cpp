// gatewright-bankgen: turns the readable program source into the plug-in's bank file, and
// a bank file back into text.
//
//   gatewright-bankgen build PROGRAMS.txt BANK.fxb   writes the bank
//   gatewright-bankgen print BANK.fxb [OUT.txt]      writes the bank as text (standard output)
//   gatewright-bankgen check PROGRAMS.txt BANK.fxb   succeeds when BANK.fxb is exactly what
//                                                   build would write
//   gatewright-bankgen lv2 BANK.fxb PROGRAMS.txt VERSION DIR
//                                                   writes the LV2 bundle's Turtle files into
//                                                   DIR: the ports, their defaults (the first
//                                                   program) and a preset per program, with
//                                                   its comment from PROGRAMS.txt
//
// Exit status: 0 success, 1 a problem with the input (one line on standard error), 2 a
// wrong command line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bankgen/BankFile.h"
#include "tools/bankgen/Lv2Bundle.h"
#include "tools/bankgen/ProgramText.h"

namespace {

constexpr const char* kUsage =
    "usage: gatewright-bankgen build PROGRAMS.txt BANK.fxb\n"
    "       gatewright-bankgen print BANK.fxb [OUT.txt]\n"
    "       gatewright-bankgen check PROGRAMS.txt BANK.fxb\n"
    "       gatewright-bankgen lv2 BANK.fxb PROGRAMS.txt VERSION DIR\n";

// Returns the exit status for an input problem, so a command can report and leave in one
// statement. The text goes through %s, which keeps a percent sign in a path from being read as a
// format.
int problem(const std::string& text) {
  std::fprintf(stderr, "gatewright-bankgen: %s\n", text.c_str());
  return 1;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends, which a bank
// could not survive. An empty file counts as read; whether it makes sense is up to the parser or
// decoder.
bool readFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Replaces an existing file. If the open fails, the stream is already in a failed state, the write
// does nothing and the result is false, so the open needs no test of its own.
bool writeFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// The path doubles as the source name, so a parse error reads "PATH:line: reason".
bool loadPrograms(const std::string& path, bankgen::FactoryBank& bank, std::string& error) {
  std::string text;
  if (!readFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  return bankgen::parsePrograms(text, path, bank, error);
}

// The target is opened only after the whole source has parsed, so a mistake in the text leaves an
// existing bank untouched.
int build(const std::string& source, const std::string& target) {
  bankgen::FactoryBank bank;
  std::string error;
  if (!loadPrograms(source, bank, error)) return problem(error);
  const std::vector<std::uint8_t> bytes = bankgen::encodeBank(bank);
  if (!writeFile(target, bytes.data(), bytes.size())) return problem("cannot write " + target);
  return 0;
}

// A null `target` means standard output.
int print(const std::string& bankPath, const std::string* target) {
  std::string contents;
  if (!readFile(bankPath, contents)) return problem("cannot read " + bankPath);
  bankgen::FactoryBank bank;
  std::string error;
  if (!bankgen::decodeBank(std::vector<std::uint8_t>(contents.begin(), contents.end()), bank,
                           error))
    return problem(bankPath + ": " + error);
  const std::string text = bankgen::printPrograms(bank);
  if (!target) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushing here instead of at exit lets a failure to deliver the buffered text become exit
    // status 1.
    return std::fflush(stdout) == 0 ? 0 : problem("cannot write the text");
  }
  if (!writeFile(*target, text.data(), text.size())) return problem("cannot write " + *target);
  return 0;
}

// Encodes the source in memory and compares, writing nothing, so it can run as a test in a build.
int check(const std::string& source, const std::string& bankPath) {
  bankgen::FactoryBank bank;
  std::string error;
  if (!loadPrograms(source, bank, error)) return problem(error);
  const std::vector<std::uint8_t> expected = bankgen::encodeBank(bank);
  std::string contents;
  if (!readFile(bankPath, contents)) return problem("cannot read " + bankPath);
  // The sizes must be compared first: this form of std::equal takes its length from `expected`
  // alone and would run past the end of a shorter file. The cast matters where char is signed,
  // since byte 0xC0 would otherwise arrive as -64 and never equal 192.
  if (contents.size() != expected.size() ||
      !std::equal(expected.begin(), expected.end(), contents.begin(),
                  [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
    return problem(bankPath + " is not what " + source +
                   " builds: run gatewright-bankgen build to bring it up to date");
  }
  return 0;
}

// All values come from the bank; the program source supplies only the comments and is not parsed
// as programs, so a difference between the two goes unnoticed here. The check command is what
// compares them.
int lv2(const std::string& bankPath, const std::string& source, const std::string& versionText,
        const std::string& folder) {
  std::string contents;
  if (!readFile(bankPath, contents)) return problem("cannot read " + bankPath);
  bankgen::FactoryBank bank;
  std::string error;
  if (!bankgen::decodeBank(std::vector<std::uint8_t>(contents.begin(), contents.end()), bank,
                           error))
    return problem(bankPath + ": " + error);
  std::string text;
  if (!readFile(source, text)) return problem("cannot read " + source);
  bankgen::Version version;
  if (!bankgen::parseVersion(versionText, version))
    return problem("\"" + versionText + "\" is not a version MAJOR.MINOR.PATCH");
  std::vector<bankgen::BundleFile> files;
  // The whole bundle exists in memory before the first file is written, so a refusal leaves the
  // folder untouched. A write that fails later leaves the files before it in place.
  if (!bankgen::makeBundle(bank, bankgen::programComments(text), version, files, error))
    return problem(error);
  for (const bankgen::BundleFile& file : files) {
    // The folder has to exist already; opening a file does not create it.
    const std::string path = folder + "/" + file.name;
    if (!writeFile(path, file.text.data(), file.text.size()))
      return problem("cannot write " + path);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name is dropped, so each size below counts the command word plus its
  // operands: "build" with two paths is 3.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "build") return build(args[1], args[2]);
  if (args.size() == 3 && args[0] == "check") return check(args[1], args[2]);
  if (args.size() == 2 && args[0] == "print") return print(args[1], nullptr);
  // The pointer refers into `args`, which outlives the call.
  if (args.size() == 3 && args[0] == "print") return print(args[1], &args[2]);
  if (args.size() == 5 && args[0] == "lv2") return lv2(args[1], args[2], args[3], args[4]);
  // Reached by an unknown command as well as by a known one with the wrong number of operands.
  std::fputs(kUsage, stderr);
  return 2;
}
