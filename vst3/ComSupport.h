// Reference counting and interface queries for objects that implement our VST 3
// interfaces, on both sides of the boundary (the plug-in's objects and the test host's).
#pragma once

#include <atomic>

#include "vst3/Vst3Abi.h"

namespace vst3 {

// Counts references for one object; it starts with the maker's.
class RefCount {
 public:
  uint32 add() { return ++count_; }
  // The count after dropping one (0: the object is to be deleted).
  uint32 drop() { return --count_; }

 private:
  std::atomic<uint32> count_{1};
};

// queryInterface of an object whose interfaces are First and More: FUnknown and each of
// them answer with their own base pointer and one more reference.
template <class Object, class First, class... More>
tresult answerQuery(Object* self, const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (FUnknown::iid.equals(iid) || First::iid.equals(iid)) {
    *obj = static_cast<First*>(self);
  } else {
    ((!*obj && More::iid.equals(iid) ? (*obj = static_cast<More*>(self), 0) : 0), ...);
  }
  if (!*obj) return kNoInterface;
  self->addRef();
  return kResultOk;
}

// release of a heap object counted by `refs`.
template <class Object>
uint32 releaseObject(Object* self, RefCount& refs) {
  const uint32 remaining = refs.drop();
  if (remaining == 0) delete self;
  return remaining;
}

}  // namespace vst3
