// The committed reference pictures of the editor (tests/editor/reference/<name>.png).
#pragma once

#include <string>

#include "tests/editor/support/Picture.h"

namespace gwed {

std::string referencePath(const std::string& name);

// Compares `actual` with the reference `name`: a failure says how they differ and where the
// actual picture was saved. With GW_WRITE_EDITOR_REFERENCES set in the environment, writes
// the reference instead and skips.
void expectLooksLikeReference(const std::string& name, const Picture& actual);

}  // namespace gwed
