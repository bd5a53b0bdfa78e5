// The setup program's committed icon and picture are what the artwork tool draws now, and
// the icon holds every size opaque.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/artwork/SetupArt.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers must check for
// emptiness themselves.
std::vector<char> bytesOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SetupArt, CommittedFilesAreTheToolsDrawing) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("gw-setup-art-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string command = std::string(GW_SETUP_ART_TOOL) + " " + dir.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"setup.ico", "setup-wizard.bmp"}) {
    const std::vector<char> committed = bytesOf(std::string(GW_COMMITTED_RELEASE) + "/" + name);
    // Without this stop, two unreadable files would compare equal as empty vectors.
    ASSERT_FALSE(committed.empty()) << name;
    EXPECT_EQ(bytesOf((dir / name).string()), committed)
        << name << " differs from the tool's drawing: cmake --build ... --target update-setup-art";
  }
  std::filesystem::remove_all(dir);
}

TEST(SetupArt, IconHoldsThreeOpaqueSizes) {
  const std::vector<std::uint8_t> ico = artwork::encodeIco(
      {artwork::drawSetupIcon(48), artwork::drawSetupIcon(32), artwork::drawSetupIcon(16)});
  // The 6-byte header and three 16-byte directory entries take 54 bytes; the fixed indexes below
  // rely on them.
  ASSERT_GE(ico.size(), 6u + 3 * 16);
  EXPECT_EQ(ico[2], 1);  // an icon
  EXPECT_EQ(ico[4], 3);
  const int sizes[3] = {48, 32, 16};
  for (int i = 0; i < 3; ++i) {
    // Entries follow the order given to encodeIco, so sizes must list the same order; they start
    // at bytes 6, 22 and 38.
    const std::uint8_t* entry = &ico[6 + 16 * static_cast<std::size_t>(i)];
    EXPECT_EQ(entry[0], sizes[i]);
    EXPECT_EQ(entry[1], sizes[i]);
    // The image's offset is stored low byte first.
    const std::size_t offset = entry[12] | entry[13] << 8 | entry[14] << 16;
    const std::size_t pixels = static_cast<std::size_t>(sizes[i]) * sizes[i];
    // Keeps the pixel loop inside the buffer: the 48-pixel image needs 40 + 4 * 2304 = 9256 bytes
    // from its offset.
    ASSERT_LE(offset + 40 + 4 * pixels, ico.size());
    // Pixels follow the 40-byte bitmap header, four bytes each with alpha last, so the first alpha
    // is at offset + 43.
    for (std::size_t p = 0; p < pixels; ++p) EXPECT_EQ(ico[offset + 40 + 4 * p + 3], 255) << p;
  }
}

}  // namespace
