// The editor's settings: the text form of the scale and the look, the settings file's
// folder, and the table of files that are not a good settings file, each of which reads as
// the defaults and never fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/EditorPreferences.h"
#include "platform/SettingsFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using gw::EditorPreferences;
using gw::Look;

void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  SetEnvironmentVariableA(name, value);
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

// A fresh folder that the user's configuration folder points into, for one test.
class SettingsFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("gatewright-settings-" + std::to_string(std::rand()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
#ifdef _WIN32
    setVariable("APPDATA", root_.string().c_str());
    folder_ = root_ / "brightloom" / "Gatewright";
#else
    setVariable("XDG_CONFIG_HOME", root_.string().c_str());
    folder_ = root_ / "gatewright";
#endif
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path file() const { return folder_ / platform::kSettingsFileName; }
  void write(const std::string& bytes) {
    fs::create_directories(folder_);
    std::ofstream(file(), std::ios::binary) << bytes;
  }

  fs::path root_, folder_;
};

const EditorPreferences kDefaults = gw::defaultPreferences(false);

TEST(EditorPreferences, DefaultsAreAutoScaleAndClearButClassicForTheSpecifiedPlugIn) {
  EXPECT_EQ(kDefaults.scalePercent, EditorPreferences::kAutoScale);
  EXPECT_EQ(kDefaults.look, Look::clear);
  EXPECT_EQ(gw::defaultPreferences(true).look, Look::classic);
}

TEST(EditorPreferences, TextRoundTripsEveryChoice) {
  for (int scale : {0, 100, 125, 150, 175, 200})
    for (Look look : {Look::classic, Look::clear}) {
      const EditorPreferences p{scale, look};
      EXPECT_EQ(gw::parsePreferences(gw::formatPreferences(p), kDefaults), p)
          << gw::formatPreferences(p);
    }
  EXPECT_EQ(gw::formatPreferences({150, Look::classic}), "scale=150\nlook=classic\n");
}

// Texts a user, another program or a broken disk may leave: good ones give their values
// (missing keys the defaults), damaged ones none.
TEST(EditorPreferences, ParsesGoodTextsAndRefusesDamagedOnes) {
  const struct {
    const char* name;
    std::string text;
    bool good;
    EditorPreferences expected;
  } cases[] = {
      {"empty", "", true, kDefaults},
      {"both", "scale=175\nlook=classic\n", true, {175, Look::classic}},
      {"Windows line ends", "scale=125\r\nlook=classic\r\n", true, {125, Look::classic}},
      {"no final line end", "look=classic", true, {0, Look::classic}},
      {"blank lines", "\n\nscale=200\n\n", true, {200, Look::clear}},
      {"auto", "scale=auto\n", true, kDefaults},
      {"scale 0", "scale=0\n", false, {}},
      {"negative scale", "scale=-125\n", false, {}},
      {"scale nan", "scale=nan\n", false, {}},
      {"huge scale", "scale=100000000000000000000\n", false, {}},
      {"scale between the offered", "scale=130\n", false, {}},
      {"scale with a space", "scale= 150\n", false, {}},
      {"unknown look", "look=blue\n", false, {}},
      {"upper case", "LOOK=CLEAR\n", false, {}},
      {"unknown key", "colour=red\n", false, {}},
      {"no equals sign", "scale\n", false, {}},
      {"binary", std::string("scale=1\0\xff\xfe look", 15), false, {}},
      {"NUL inside a value", std::string("look=clear\0", 11), false, {}},
      {"over the limit", std::string(platform::kSettingsFileLimit + 1, '\n'), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = gw::parsePreferences(c.text, kDefaults);
    ASSERT_EQ(parsed.has_value(), c.good);
    if (c.good) {
      EXPECT_EQ(*parsed, c.expected);
    }
  }
}

// The table of bad files: each reads as the defaults, with the classic defaults of the
// specified plug-in kept as they were given.
TEST_F(SettingsFolder, BadFilesReadAsTheDefaults) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"empty", ""},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"damaged", "scale=150\nlook=plaid\n"},
      {"huge", std::string(3 * 1024 * 1024, 'x')},
      {"good lines past the limit",
       std::string(platform::kSettingsFileLimit, '\n') + "scale=200\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    write(f.bytes);
    EXPECT_EQ(gw::loadUserPreferences(kDefaults), kDefaults);
    EXPECT_EQ(gw::loadUserPreferences(gw::defaultPreferences(true)), gw::defaultPreferences(true));
  }
}

TEST_F(SettingsFolder, MissingFileOrFolderInItsPlaceReadAsTheDefaults) {
  EXPECT_EQ(gw::loadUserPreferences(kDefaults), kDefaults);  // no folder at all
  fs::create_directories(file());                            // a folder named like the file
  EXPECT_EQ(gw::loadUserPreferences(kDefaults), kDefaults);
  EXPECT_FALSE(platform::readSettingsFile(file().string()).has_value());
  // Storing cannot replace a folder: it fails, and leaves the folder as it was.
  EXPECT_FALSE(gw::storeUserPreferences({200, Look::classic}));
  EXPECT_TRUE(fs::is_directory(file()));
}

#ifndef _WIN32
// A FIFO in the file's place would block a reader until someone writes: it is not opened.
TEST_F(SettingsFolder, FifoInPlaceOfTheFileReadsAsTheDefaultsAtOnce) {
  fs::create_directories(folder_);
  ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
  EXPECT_EQ(gw::loadUserPreferences(kDefaults), kDefaults);
}
#endif

// Storing creates the folders, replaces the old file whole and leaves no temporary file.
TEST_F(SettingsFolder, StoreCreatesTheFolderAndReplacesTheFileWhole) {
  ASSERT_TRUE(gw::storeUserPreferences({150, Look::classic}));
  EXPECT_EQ(gw::loadUserPreferences(kDefaults), (EditorPreferences{150, Look::classic}));
  write(std::string(100, 'z'));  // a longer old file: nothing of it may stay behind
  ASSERT_TRUE(gw::storeUserPreferences({0, Look::clear}));
  std::ifstream in(file(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "scale=auto\nlook=clear\n");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(folder_))
    entries += e.path().filename() != "" ? 1 : 0;
  EXPECT_EQ(entries, 1) << "a temporary file was left beside the settings";
}

#ifdef _WIN32
// A user whose APPDATA is named outside the machine's code page (Greek and Chinese letters,
// which no one code page holds both of) keeps the settings stored: they are read back, not
// the defaults.
TEST(SettingsFile, AFolderNamedOutsideTheCodePageKeepsTheSettings) {
  const std::wstring name = L"gatewright-\u03a9\u03bc\u03ad\u03b3\u03b1-\u7528\u6237";
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, &lost);
  ASSERT_TRUE(lost) << "the name must not be text of the code page " << GetACP();
  const fs::path root = fs::temp_directory_path() / name;
  fs::remove_all(root);
  fs::create_directories(root);
  ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root.c_str()));
  for (const EditorPreferences stored :
       {EditorPreferences{175, Look::classic},
        EditorPreferences{EditorPreferences::kAutoScale, Look::clear}}) {
    ASSERT_TRUE(gw::storeUserPreferences(stored));
    EXPECT_TRUE(fs::is_regular_file(root / "brightloom" / "Gatewright" / "settings.txt"));
    EXPECT_EQ(gw::loadUserPreferences(gw::defaultPreferences(true)), stored);
  }
  SetEnvironmentVariableW(L"APPDATA", nullptr);
  fs::remove_all(root);
}
#endif

TEST(SettingsFile, FolderOfTheSystem) {
#ifdef _WIN32
  setVariable("APPDATA", "C:\\Users\\someone\\AppData\\Roaming");
  EXPECT_EQ(platform::userSettingsFolder(),
            "C:\\Users\\someone\\AppData\\Roaming\\brightloom\\Gatewright");
  setVariable("APPDATA", nullptr);
  EXPECT_EQ(platform::userSettingsFolder(), "");
  EXPECT_EQ(platform::userSettingsPath(), "");
#else
  setVariable("HOME", "/home/someone");
  setVariable("XDG_CONFIG_HOME", "/tmp/config");
  EXPECT_EQ(platform::userSettingsFolder(), "/tmp/config/gatewright");
  EXPECT_EQ(platform::userSettingsPath(), "/tmp/config/gatewright/settings.txt");
  for (const char* ignored : {"", "relative/config"}) {
    setVariable("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(platform::userSettingsFolder(), "/home/someone/.config/gatewright") << ignored;
  }
  setVariable("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(platform::userSettingsFolder(), "/home/someone/.config/gatewright");
  setVariable("HOME", nullptr);
  EXPECT_EQ(platform::userSettingsFolder(), "");
  EXPECT_EQ(gw::loadUserPreferences(kDefaults), kDefaults);
  EXPECT_FALSE(gw::storeUserPreferences(kDefaults));
#endif
}

}  // namespace
