// An event handler for the host's run loop (Linux) that calls its owner when the descriptor
// it watches is readable, while the owner lives: as with TimerRelay, the run loop's reference
// never keeps the owner alive, and the owner's end unregisters the relay and cuts it off.
#pragma once

#include <new>

#include "vst3/ComSupport.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

class EventRelay final : public vst3::IEventHandler {
 public:
  class Owner {
   public:
    virtual void onDescriptorReady() = 0;

   protected:
    ~Owner() = default;
  };

  // Registers a relay for `owner` with `loop`, watching `fd`; null when the loop refuses
  // or memory runs out.
  static EventRelay* start(vst3::IRunLoop* loop, Owner& owner, vst3::FileDescriptor fd) {
    if (!loop || fd < 0) return nullptr;
    auto* relay = new (std::nothrow) EventRelay(loop, owner, fd);
    if (relay && loop->registerEventHandler(relay, fd) != vst3::kResultOk) {
      relay->release();
      relay = nullptr;
    }
    return relay;
  }

  // Unregisters and drops the maker's reference; the owner is never called again.
  void stop() {
    owner_ = nullptr;
    loop_->unregisterEventHandler(this);
    release();
  }

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override {
    return vst3::answerQuery<EventRelay, vst3::IEventHandler>(this, iid, obj);
  }
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override { return vst3::releaseObject(this, refs_); }
  // A call for another descriptor than the one registered is ignored.
  void VST3CALL onFDIsSet(vst3::FileDescriptor fd) override {
    if (owner_ && fd == fd_) owner_->onDescriptorReady();
  }

  ~EventRelay() { loop_->release(); }

 private:
  EventRelay(vst3::IRunLoop* loop, Owner& owner, vst3::FileDescriptor fd)
      : loop_(loop), owner_(&owner), fd_(fd) {
    loop_->addRef();
  }

  vst3::RefCount refs_;
  vst3::IRunLoop* loop_;
  Owner* owner_;
  vst3::FileDescriptor fd_;
};

}  // namespace vst3plugin
}  // namespace gw
