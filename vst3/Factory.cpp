/*
 * Tells a host which plug-in classes the module holds and makes instances of them. Classes are
 * numbered from kEditions, two to an edition, and one set of index helpers gives the id, category
 * and edition, so the descriptions and createInstance() agree on what an index means. The factory
 * itself is one shared object: shared() and release() both work under factoryMutex, which guards
 * theFactory and the moment of its deletion. After the last release a later shared() makes a new
 * factory, without the earlier host context.
 */
#include "vst3/Factory.h"

#include <cstring>
#include <mutex>
#include <new>

#include "core/Edition.h"
#include "core/Version.h"
#include "vst3/ClassIds.h"
#include "vst3/Controller.h"
#include "vst3/Processor.h"

namespace gw {
namespace vst3plugin {
namespace {

constexpr int kEditionCount = static_cast<int>(sizeof kEditions / sizeof kEditions[0]);

// Class i: the processor (even) or the controller (odd) of edition i / 2.
const Edition& editionOf(int index) { return *kEditions[index / 2]; }
bool isProcessorClass(int index) { return index % 2 == 0; }
vst3::Uid classIdOf(int index) {
  return isProcessorClass(index) ? processorUid(editionOf(index)) : controllerUid(editionOf(index));
}

// Cuts the text to size - 1 characters, so size must be at least 1. strncpy writes no terminator
// when the text fills its room, hence the explicit zero in the last place.
void copyText(char* target, std::size_t size, const char* text) {
  std::strncpy(target, text, size - 1);
  target[size - 1] = '\0';
}

// Here size counts char16 units, not bytes. A byte becomes one unit through unsigned char; where
// char is signed, 0xE9 would otherwise be extended to 0xFFE9.
void copyText16(vst3::char16* target, std::size_t size, const char* text) {
  std::size_t n = 0;
  for (; n + 1 < size && text[n] != '\0'; ++n) target[n] = static_cast<unsigned char>(text[n]);
  target[n] = 0;
}

const char* categoryOf(int index) {
  return isProcessorClass(index) ? vst3::kVstAudioEffectClass : vst3::kVstComponentControllerClass;
}

std::mutex factoryMutex;
Factory* theFactory = nullptr;

}  // namespace

Factory* Factory::shared() {
  std::lock_guard<std::mutex> lock(factoryMutex);
  if (theFactory) {
    theFactory->addRef();
  } else {
    // The new factory's creation reference goes to the caller, so no addRef() follows; the result
    // is null when memory runs out.
    theFactory = new (std::nothrow) Factory();
  }
  return theFactory;
}

Factory::~Factory() {
  if (hostContext_) hostContext_->release();
}

vst3::uint32 Factory::release() {
  std::lock_guard<std::mutex> lock(factoryMutex);
  // The count drops under the lock; otherwise shared() could hand out the factory between its last
  // release and the clearing of the pointer. The mutex lies outside the object, so the guard can
  // still unlock it after the delete.
  const vst3::uint32 remaining = refs_.drop();
  if (remaining == 0) {
    theFactory = nullptr;
    delete this;
  }
  return remaining;
}

vst3::tresult Factory::queryInterface(const vst3::TUID iid, void** obj) {
  return vst3::answerQuery<Factory, vst3::IPluginFactory, vst3::IPluginFactory2,
                           vst3::IPluginFactory3>(this, iid, obj);
}

vst3::tresult Factory::getFactoryInfo(vst3::PFactoryInfo* info) {
  if (!info) return vst3::kInvalidArgument;
  *info = vst3::PFactoryInfo{};
  copyText(info->vendor, sizeof info->vendor, kVendor);
  info->flags = vst3::kUnicode;
  return vst3::kResultOk;
}

vst3::int32 Factory::countClasses() { return 2 * kEditionCount; }

vst3::tresult Factory::getClassInfo(vst3::int32 index, vst3::PClassInfo* info) {
  if (!info || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
  *info = vst3::PClassInfo{};
  std::memcpy(info->cid, classIdOf(index).bytes, 16);
  info->cardinality = vst3::kManyInstances;
  copyText(info->category, sizeof info->category, categoryOf(index));
  copyText(info->name, sizeof info->name, editionOf(index).productName);
  return vst3::kResultOk;
}

vst3::tresult Factory::getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) {
  if (!info || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
  *info = vst3::PClassInfo2{};
  std::memcpy(info->cid, classIdOf(index).bytes, 16);
  info->cardinality = vst3::kManyInstances;
  copyText(info->category, sizeof info->category, categoryOf(index));
  copyText(info->name, sizeof info->name, editionOf(index).productName);
  copyText(info->subCategories, sizeof info->subCategories,
           isProcessorClass(index) ? kSubCategories : "");
  copyText(info->vendor, sizeof info->vendor, kVendor);
  copyText(info->version, sizeof info->version, kVersionText);
  copyText(info->sdkVersion, sizeof info->sdkVersion, kSdkVersion);
  return vst3::kResultOk;
}

vst3::tresult Factory::getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) {
  if (!info || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
  *info = vst3::PClassInfoW{};
  std::memcpy(info->cid, classIdOf(index).bytes, 16);
  info->cardinality = vst3::kManyInstances;
  copyText(info->category, sizeof info->category, categoryOf(index));
  // The 64 is the field's length in char16 units; sizeof would give its bytes, 128, and let the
  // copy run past the end.
  copyText16(info->name, 64, editionOf(index).productName);
  copyText(info->subCategories, sizeof info->subCategories,
           isProcessorClass(index) ? kSubCategories : "");
  copyText16(info->vendor, 64, kVendor);
  copyText16(info->version, 64, kVersionText);
  copyText16(info->sdkVersion, 64, kSdkVersion);
  return vst3::kResultOk;
}

vst3::tresult Factory::createInstance(vst3::FIDString cid, vst3::FIDString iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return vst3::kInvalidArgument;
  for (int index = 0; index < countClasses(); ++index) {
    if (!classIdOf(index).equals(cid)) continue;
    vst3::FUnknown* made = nullptr;
    // No exception may cross the interface to the host, so whatever a constructor throws becomes
    // kOutOfMemory.
    try {
      if (isProcessorClass(index))
        made = static_cast<vst3::IComponent*>(new Processor(editionOf(index)));
      else
        made = static_cast<vst3::IEditController*>(new Controller(editionOf(index)));
    } catch (...) {
      return vst3::kOutOfMemory;
    }
    // For an interface the object lacks, the query gives no reference, so the release() below
    // destroys the object again.
    const vst3::tresult result = made->queryInterface(iid, obj);
    made->release();  // the creation reference; the query holds the caller's
    return result;
  }
  return vst3::kInvalidArgument;
}

vst3::tresult Factory::setHostContext(vst3::FUnknown* context) {
  // Adding before releasing keeps the context alive when the host sets the same one again.
  if (context) context->addRef();
  if (hostContext_) hostContext_->release();
  hostContext_ = context;
  return vst3::kResultOk;
}

}  // namespace vst3plugin
}  // namespace gw
