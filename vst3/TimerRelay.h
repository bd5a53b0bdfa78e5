// A timer handler for the host's run loop that calls its owner while the owner lives. The
// run loop keeps a reference to its handler; with a relay that reference never keeps the
// owner (a view, a controller) alive, so a host may release the owner while its timer is
// still registered: the owner's end unregisters the relay and cuts it off.
#pragma once

#include <new>

#include "vst3/ComSupport.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

class TimerRelay final : public vst3::ITimerHandler {
 public:
  class Owner {
   public:
    virtual void onTick() = 0;

   protected:
    ~Owner() = default;
  };

  // Registers a relay for `owner` with `loop` every `milliseconds`; null when the loop
  // refuses or memory runs out.
  static TimerRelay* start(vst3::IRunLoop* loop, Owner& owner, vst3::TimerInterval milliseconds) {
    if (!loop) return nullptr;
    auto* relay = new (std::nothrow) TimerRelay(loop, owner);
    if (relay && loop->registerTimer(relay, milliseconds) != vst3::kResultOk) {
      relay->release();
      relay = nullptr;
    }
    return relay;
  }

  // Unregisters and drops the maker's reference; the owner is never called again.
  void stop() {
    owner_ = nullptr;
    loop_->unregisterTimer(this);
    release();
  }

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override {
    return vst3::answerQuery<TimerRelay, vst3::ITimerHandler>(this, iid, obj);
  }
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override { return vst3::releaseObject(this, refs_); }
  void VST3CALL onTimer() override {
    if (owner_) owner_->onTick();
  }

  ~TimerRelay() { loop_->release(); }

 private:
  TimerRelay(vst3::IRunLoop* loop, Owner& owner) : loop_(loop), owner_(&owner) { loop_->addRef(); }

  vst3::RefCount refs_;
  vst3::IRunLoop* loop_;
  Owner* owner_;
};

}  // namespace vst3plugin
}  // namespace gw
