// The module's factory: for each edition a processor class and a controller class, with
// the identity table's ids, names and vendor, category "Fx|Filter" and the project version.
#pragma once

#include "vst3/ComSupport.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

class Factory final : public vst3::IPluginFactory3 {
 public:
  Factory() = default;
  Factory(const Factory&) = delete;
  Factory& operator=(const Factory&) = delete;

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL getFactoryInfo(vst3::PFactoryInfo* info) override;
  vst3::int32 VST3CALL countClasses() override;
  vst3::tresult VST3CALL getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override;
  vst3::tresult VST3CALL createInstance(vst3::FIDString cid, vst3::FIDString iid,
                                        void** obj) override;
  vst3::tresult VST3CALL getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) override;
  vst3::tresult VST3CALL getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) override;
  vst3::tresult VST3CALL setHostContext(vst3::FUnknown* context) override;

  // The one factory of the module, with one more reference for the caller.
  static Factory* shared();

 private:
  ~Factory();
  vst3::RefCount refs_;
  vst3::FUnknown* hostContext_ = nullptr;
};

// The text the factory and moduleinfo.json give as the classes' sub-categories, version and
// interface version.
constexpr const char* kSubCategories = "Fx|Filter";
constexpr const char* kSdkVersion = "VST 3.7.14";

}  // namespace vst3plugin
}  // namespace gw
