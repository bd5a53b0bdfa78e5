/*
 * Checks a drawn picture against its stored reference, or replaces the reference when the
 * environment variable is present, whatever its value. A mismatch is a non-fatal failure, so the
 * calling test carries on.
 */
#include "tests/editor/support/ReferencePictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gwed {

std::string referencePath(const std::string& name) {
  return std::string(GW_EDITOR_REFERENCE_FOLDER) + "/" + name + ".png";
}

void expectLooksLikeReference(const std::string& name, const Picture& actual) {
  std::string error;
  if (std::getenv("GW_WRITE_EDITOR_REFERENCES") != nullptr) {
    ASSERT_TRUE(writePng(referencePath(name), actual, error)) << error;
    GTEST_SKIP() << "reference " << referencePath(name) << " written";
  }
  Picture expected;
  ASSERT_TRUE(readPng(referencePath(name), expected, error)) << error;
  const std::string difference = describeDifference(expected, actual);
  if (difference == "same picture") return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string saved = ::testing::TempDir() + "editor-" + test->name() + "-" + name + ".png";
  // Names of parameterized tests contain slashes: Opens/2 becomes Opens_2. The temporary folder's
  // own slashes must stay, so only characters after that prefix are changed.
  for (char& c : saved)
    if (c == '/' && &c > saved.data() + ::testing::TempDir().size()) c = '_';
  writePng(saved, actual, error);
  ADD_FAILURE() << name << ": " << difference << "; the picture drawn is in " << saved;
}

}  // namespace gwed
