/*
 * Parses VST bank and program files from memory into a BankFile, builds chunk files, and replays a
 * parsed bank into a plug-in. readBankFile chains readBankBytes and parseBank, and restoreBank
 * takes the result. Parsing runs through one Reader, whose position and ok flag are shared by the
 * bank header and the program records, so several fields can be read before one check of ok. After
 * a failure the BankFile may hold the part read so far, so callers must go by the returned value.
 */
#include "host/BankFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/RegularFile.h"

namespace host {
namespace {

constexpr std::uint32_t kCcnK = 0x43636E4B;
constexpr std::uint32_t kFxBk = 0x4678426B;
constexpr std::uint32_t kFBCh = 0x46424368;
constexpr std::uint32_t kFxCk = 0x4678436B;
constexpr std::uint32_t kFPCh = 0x46504368;

// A cursor whose ok flag never goes back to true. A read past the end yields 0 or an empty text,
// so a zero field means something only while ok holds.
struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
  bool ok = true;

  std::uint32_t word() {
    if (at + 4 > bytes.size()) {
      ok = false;
      return 0;
    }
    // Big-endian: the bytes 43 63 6E 4B give 0x43636E4B. Widening to 32 unsigned bits first keeps
    // the shift by 24 out of an int's sign bit.
    const std::uint32_t w = (std::uint32_t{bytes[at]} << 24) |
                            (std::uint32_t{bytes[at + 1]} << 16) |
                            (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    at += 4;
    return w;
  }
  float value() {
    const std::uint32_t w = word();
    float f;
    // Copies the bits rather than converting the number: the word 0x3F800000 becomes 1.0f.
    std::memcpy(&f, &w, sizeof f);
    return f;
  }
  // Takes a fixed-width field: the position moves by the whole size, although the text ends at the
  // first zero byte.
  std::string text(std::size_t size) {
    if (at + size > bytes.size()) {
      ok = false;
      return {};
    }
    std::string t(reinterpret_cast<const char*>(bytes.data() + at), size);
    at += size;
    const std::size_t zero = t.find('\0');
    return zero == std::string::npos ? t : t.substr(0, zero);
  }
  void skip(std::size_t n) {
    if (at + n > bytes.size()) ok = false;
    // Moves on even past the end; ok is false by then, and the next word() fails as well.
    at += n;
  }
};

// One program record (CcnK ... FxCk or FPCh) from the reader's position.
bool readProgram(Reader& r, BankFile& bank, std::string& error, bool single) {
  if (r.word() != kCcnK) {
    error = "a program record does not start with 'CcnK'";
    return false;
  }
  r.word();  // byte size
  const std::uint32_t magic = r.word();
  if (magic != kFxCk && magic != kFPCh) {
    error = "a program record is neither 'FxCk' nor 'FPCh'";
    return false;
  }
  r.word();  // format version
  const std::int32_t id = static_cast<std::int32_t>(r.word());
  // In a bank the header has already given the id, so a record's own id is read but dropped.
  if (single) bank.uniqueId = id;
  r.word();  // effect version
  const std::uint32_t count = r.word();
  BankProgram program;
  program.name = r.text(28);
  if (magic == kFPCh) {
    const std::uint32_t size = r.word();
    // ok comes first because a failed read returns 0 as the size. Comparing with the bytes left,
    // instead of adding size to the position, cannot overflow.
    if (!r.ok || size > r.bytes.size() - r.at) {
      error = "the program chunk is cut short";
      return false;
    }
    bank.isChunk = true;
    bank.chunk.assign(r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                      r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at + size));
    r.at += size;
  } else {
    // Bounds the count before reserve, so a huge declared count allocates nothing. With 10 bytes
    // left, at most 2 values pass.
    if (count > (r.bytes.size() - std::min(r.at, r.bytes.size())) / 4) {
      error = "a program record holds fewer values than it declares";
      return false;
    }
    program.values.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) program.values.push_back(r.value());
  }
  // Catches a header that ended early: the failed reads gave zeros, so a count of 0 can get this
  // far.
  if (!r.ok) {
    error = "the file is cut short";
    return false;
  }
  // A chunk record is added too, with its name and no values.
  bank.programs.push_back(std::move(program));
  return true;
}

}  // namespace

BankError parseBank(const std::vector<std::uint8_t>& bytes, BankFile& bank, std::string& error) {
  bank = BankFile{};
  Reader r{bytes};
  if (r.word() != kCcnK || !r.ok) {
    error = "not a VST bank or program file (no 'CcnK')";
    return BankError::badFormat;
  }
  r.word();
  const std::uint32_t magic = r.word();
  if (magic == kFxCk || magic == kFPCh) {
    // Back to the start, because readProgram checks the leading word itself.
    r.at = 0;
    bank.isBank = false;
    return readProgram(r, bank, error, true) ? BankError::none : BankError::badFormat;
  }
  if (magic != kFxBk && magic != kFBCh) {
    error = "unknown VST file kind (neither bank nor program)";
    return BankError::badFormat;
  }
  const std::uint32_t version = r.word();
  bank.uniqueId = static_cast<std::int32_t>(r.word());
  r.word();  // effect version
  const std::uint32_t count = r.word();
  const std::uint32_t current = r.word();
  // The word is consumed in version 1 too, so the 124 bytes skipped next end the header at byte
  // 156 in both versions (8 words are 32 bytes, and 32 + 124 = 156).
  bank.currentProgram = version >= 2 ? static_cast<std::int32_t>(current) : 0;
  r.skip(124);
  if (!r.ok) {
    error = "the bank header is cut short";
    return BankError::badFormat;
  }
  if (magic == kFBCh) {
    const std::uint32_t size = r.word();
    if (!r.ok || size > bytes.size() - r.at) {
      error = "the bank chunk is cut short";
      return BankError::badFormat;
    }
    bank.isChunk = true;
    bank.chunk.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(r.at + size));
    return BankError::none;
  }
  // Exactly 100000 still passes; anything larger is refused before a record is read.
  if (count > 100000) {
    error = "the bank declares " + std::to_string(count) + " programs";
    return BankError::badFormat;
  }
  for (std::uint32_t p = 0; p < count; ++p)
    if (!readProgram(r, bank, error, false)) return BankError::badFormat;
  return BankError::none;
}

std::vector<std::uint8_t> encodeChunkFile(const std::vector<std::uint8_t>& chunk, bool isBank,
                                          std::int32_t uniqueId, std::int32_t effectVersion,
                                          std::int32_t count, std::int32_t currentProgram,
                                          const std::string& programName) {
  std::vector<std::uint8_t> out;
  auto word = [&out](std::uint32_t w) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(w >> shift));
  };
  // The bytes before the chunk's length word: 8 words and 124 zeros for a bank, 7 words and a
  // 28-byte name for a program. parseBank expects the same layout.
  const std::size_t headerBytes = isBank ? 156 : 56;
  word(kCcnK);
  // The size leaves out the first two words and includes the chunk's length word. A program with a
  // 100-byte chunk declares 56 - 8 + 4 + 100 = 152 in a file of 160 bytes.
  word(static_cast<std::uint32_t>(headerBytes - 8 + 4 + chunk.size()));
  word(isBank ? kFBCh : kFPCh);
  word(isBank ? 2 : 1);
  word(static_cast<std::uint32_t>(uniqueId));
  word(static_cast<std::uint32_t>(effectVersion));
  word(static_cast<std::uint32_t>(count));
  if (isBank) {
    word(static_cast<std::uint32_t>(currentProgram));
  } else {
    char name[28] = {};
    // At most 27 bytes are copied, so the zeroed array always ends the name with a zero.
    std::memcpy(name, programName.data(), std::min(programName.size(), sizeof name - 1));
    out.insert(out.end(), name, name + sizeof name);
  }
  // Pads a bank from 32 to 156 bytes; a program is already 56 long.
  out.resize(headerBytes, 0);
  word(static_cast<std::uint32_t>(chunk.size()));
  out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

bool readBankBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  // Cleared so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  switch (platform::readRegularFile(path, kMostBankFileBytes, bytes)) {
    case platform::FileRead::read: return true;
    case platform::FileRead::notOpened: {
      // Saved at once, since the status query below may change errno.
      const int reason = errno;
      std::error_code ignored;
      const std::filesystem::file_status status = std::filesystem::status(path, ignored);
      if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        error = "cannot read bank " + path + ": it is no regular file (a folder, FIFO or device)";
      else
        error = "cannot open bank " + path + ": " + std::strerror(reason != 0 ? reason : ENOENT);
      return false;
    }
    case platform::FileRead::tooLarge:
      error = "bank " + path + " is larger than 64 MiB, which no bank is: not read";
      return false;
    case platform::FileRead::readFailed: break;
  }
  error = "cannot read bank " + path;
  return false;
}

BankError readBankFile(const std::string& path, BankFile& bank, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readBankBytes(path, bytes, error)) return BankError::unreadable;
  const BankError e = parseBank(bytes, bank, error);
  // Only parse errors need the path put in front; readBankBytes has already named it.
  if (e != BankError::none) error = path + ": " + error;
  return e;
}

bool restoreBank(Plugin& plugin, const BankFile& bank, std::string& error) {
  vst::AEffect* e = plugin.effect();
  if (bank.isChunk) {
    if ((e->flags & vst::effFlagsProgramChunks) == 0) {
      error = "the file holds a chunk, and the plug-in does not take chunks";
      return false;
    }
    if (plugin.setChunk(bank.chunk, !bank.isBank) == 0) {
      error = "the plug-in refused the file's chunk";
      return false;
    }
    return true;
  }
  // Writes to whichever program is current, so the bank loop has to select one first. Surplus
  // values are ignored, and parameters without a value keep theirs.
  auto apply = [&](const BankProgram& p) {
    char name[vst::kVstMaxProgNameLen] = {};
    std::strncpy(name, p.name.c_str(), sizeof name - 1);
    plugin.dispatch(vst::effSetProgramName, 0, 0, name);
    const int n = std::min<int>(static_cast<int>(p.values.size()), e->numParams);
    for (int i = 0; i < n; ++i) plugin.setParameter(i, p.values[static_cast<std::size_t>(i)]);
  };
  if (!bank.isBank) {
    if (!bank.programs.empty()) apply(bank.programs[0]);
    return true;
  }
  // Programs beyond those the plug-in has are dropped.
  const int n = std::min<int>(static_cast<int>(bank.programs.size()), e->numPrograms);
  for (int p = 0; p < n; ++p) {
    plugin.dispatch(vst::effBeginSetProgram);
    plugin.setProgram(p);
    apply(bank.programs[static_cast<std::size_t>(p)]);
    plugin.dispatch(vst::effEndSetProgram);
  }
  // The loop leaves the last written program selected, so one must be chosen again. An index out
  // of range, such as 40 with 30 programs, falls back to 0.
  const int current =
      bank.currentProgram >= 0 && bank.currentProgram < e->numPrograms ? bank.currentProgram : 0;
  plugin.setProgram(current);
  return true;
}

}  // namespace host
