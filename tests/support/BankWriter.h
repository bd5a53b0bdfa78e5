// Builds big-endian bank files (fxb) for tests, well-formed or damaged on purpose.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramSpec {
  std::string name = "Program";
  std::vector<float> values = std::vector<float>(559, 0.5f);
  std::int32_t chunkMagic = 0x43636E4B;   // 'CcnK'
  std::int32_t formatMagic = 0x4678436B;  // 'FxCk'
  // The value count written into the record; by default values.size().
  std::int64_t declaredCount = -1;
};

struct BankSpec {
  std::int32_t chunkMagic = 0x43636E4B;   // 'CcnK'
  std::int32_t formatMagic = 0x4678426B;  // 'FxBk'
  std::int32_t formatVersion = 1;
  std::int32_t uniqueId = 0x424C6777;  // 'BLgw'
  std::int64_t declaredPrograms = -1;  // by default programs.size()
  std::vector<ProgramSpec> programs;
};

inline void putWord(std::vector<std::uint8_t>& out, std::uint32_t w) {
  out.push_back(static_cast<std::uint8_t>(w >> 24));
  out.push_back(static_cast<std::uint8_t>(w >> 16));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
  out.push_back(static_cast<std::uint8_t>(w));
}

inline void putFloat(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  putWord(out, w);
}

inline std::vector<std::uint8_t> writeBank(const BankSpec& bank) {
  std::vector<std::uint8_t> out;
  putWord(out, static_cast<std::uint32_t>(bank.chunkMagic));
  putWord(out, 0);  // byte size, not read
  putWord(out, static_cast<std::uint32_t>(bank.formatMagic));
  putWord(out, static_cast<std::uint32_t>(bank.formatVersion));
  putWord(out, static_cast<std::uint32_t>(bank.uniqueId));
  putWord(out, 1);  // effect version
  putWord(out, static_cast<std::uint32_t>(bank.declaredPrograms >= 0 ? bank.declaredPrograms
                                                                     : bank.programs.size()));
  out.resize(out.size() + 128, 0);
  for (const ProgramSpec& p : bank.programs) {
    putWord(out, static_cast<std::uint32_t>(p.chunkMagic));
    putWord(out, 0);
    putWord(out, static_cast<std::uint32_t>(p.formatMagic));
    putWord(out, 1);
    putWord(out, static_cast<std::uint32_t>(bank.uniqueId));
    putWord(out, 1);
    putWord(out,
            static_cast<std::uint32_t>(p.declaredCount >= 0 ? p.declaredCount : p.values.size()));
    char name[28] = {};
    // The field has no room for a terminator when the name fills it.
    std::memcpy(name, p.name.data(), std::min(p.name.size(), sizeof name));
    out.insert(out.end(), name, name + sizeof name);
    for (float v : p.values) putFloat(out, v);
  }
  return out;
}

// Thirty programs with distinct names and values, as a factory bank would be.
inline BankSpec wellFormedBank(int programs = 30) {
  BankSpec bank;
  for (int i = 0; i < programs; ++i) {
    ProgramSpec p;
    p.name = "Bank program " + std::to_string(i + 1);
    for (int j = 0; j < 559; ++j) p.values[j] = static_cast<float>((i * 7 + j) % 100) / 100.0f;
    p.values[7] = static_cast<float>(i % 10) / 9.0f;  // Pattern
    for (int j = 22; j < 32; ++j) p.values[j] = 0.0f;
    bank.programs.push_back(p);
  }
  return bank;
}

}  // namespace testsupport
