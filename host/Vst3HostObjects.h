// The objects a VST 3 host hands its plug-ins: the host application (which makes messages),
// memory streams for states, parameter-change lists for process calls, the component
// handler that takes the controller's edits, connection proxies, and for the editor the
// plug-in frame with the run loop that serves Linux views.
//
// Every object is reference-counted as the interface asks: made with one reference for its
// maker, deleted by the release that brings the count to 0. A plug-in that keeps a
// reference too long leaks the object, one that releases too often frees it early; the
// sanitizer builds catch both.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vst3/ComSupport.h"
#include "vst3/Vst3Abi.h"

namespace host {

// The interface `T` of `object` (one reference for the caller), or null.
template <class T>
T* queryAs(vst3::FUnknown* object) {
  void* result = nullptr;
  if (!object || object->queryInterface(T::iid.bytes, &result) != vst3::kResultOk) return nullptr;
  return static_cast<T*>(result);
}

// Holds one reference to an interface and releases it when it goes.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* adopted) : p_(adopted) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  ~Ref() { reset(); }
  void reset(T* adopted = nullptr) {
    if (p_) p_->release();
    p_ = adopted;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

using vst3::RefCount;

// A stream over bytes in memory, with faults a test can ask for: reads that fail from a
// position on, or that end early there.
class MemoryStream final : public vst3::IBStream, public vst3::ISizeableStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  enum class Fault { none, readFails, readEndsEarly };
  // From byte `at` on, reads fail (kResultFalse, nothing read) or stop short (the bytes
  // before `at`, then 0 bytes with kResultOk).
  void setFault(Fault fault, std::int64_t at) {
    fault_ = fault;
    faultAt_ = at;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::int64_t position() const { return position_; }

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL read(void* buffer, vst3::int32 numBytes,
                              vst3::int32* numBytesRead) override;
  vst3::tresult VST3CALL write(void* buffer, vst3::int32 numBytes,
                               vst3::int32* numBytesWritten) override;
  vst3::tresult VST3CALL seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult VST3CALL tell(vst3::int64* pos) override;
  vst3::tresult VST3CALL getStreamSize(vst3::int64& size) override;
  vst3::tresult VST3CALL setStreamSize(vst3::int64 size) override;

 private:
  RefCount refs_;
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
  Fault fault_ = Fault::none;
  std::int64_t faultAt_ = 0;
};

class HostAttributeList final : public vst3::IAttributeList {
 public:
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL setInt(AttrID id, vst3::int64 value) override;
  vst3::tresult VST3CALL getInt(AttrID id, vst3::int64& value) override;
  vst3::tresult VST3CALL setFloat(AttrID id, double value) override;
  vst3::tresult VST3CALL getFloat(AttrID id, double& value) override;
  vst3::tresult VST3CALL setString(AttrID id, const vst3::TChar* string) override;
  vst3::tresult VST3CALL getString(AttrID id, vst3::TChar* string,
                                   vst3::uint32 sizeInBytes) override;
  vst3::tresult VST3CALL setBinary(AttrID id, const void* data, vst3::uint32 sizeInBytes) override;
  vst3::tresult VST3CALL getBinary(AttrID id, const void*& data,
                                   vst3::uint32& sizeInBytes) override;

 private:
  struct Value {
    enum Kind { integer, floating, string, binary } kind = integer;
    vst3::int64 i = 0;
    double f = 0.0;
    std::u16string s;
    std::vector<std::uint8_t> b;
  };
  struct Entry {
    std::string id;
    Value value;
  };
  // The value of `id`, made (as an integer 0) when it has none yet.
  Value& valueFor(AttrID id);
  Value* find(AttrID id);  // null when `id` has no value

  RefCount refs_;
  // A message holds a few attributes: the first ones live in the list itself, searched in
  // order (their short names need no memory of their own), and only more go to the heap.
  static constexpr std::size_t kInlineEntries = 4;
  std::array<Entry, kInlineEntries> inline_;
  std::size_t inlineUsed_ = 0;
  std::vector<Entry> more_;
};

class HostMessage final : public vst3::IMessage {
 public:
  HostMessage();
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::FIDString VST3CALL getMessageID() override { return id_.c_str(); }
  void VST3CALL setMessageID(vst3::FIDString id) override { id_ = id ? id : ""; }
  vst3::IAttributeList* VST3CALL getAttributes() override { return attributes_.get(); }

 private:
  RefCount refs_;
  std::string id_;
  Ref<HostAttributeList> attributes_;
};

// The host application: its name, and messages made on request (IMessage as both ids).
class HostApplication final : public vst3::IHostApplication, public vst3::IPlugInterfaceSupport {
 public:
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL getName(vst3::String128 name) override;
  vst3::tresult VST3CALL createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) override;
  vst3::tresult VST3CALL isPlugInterfaceSupported(const vst3::TUID iid) override;

  // The object as the plug-in's context argument.
  vst3::FUnknown* unknown() { return static_cast<vst3::IHostApplication*>(this); }
  // Offers `loop` (kept by the caller) to a plug-in that queries the context for a run loop,
  // as Linux hosts may; null offers none.
  void offerRunLoop(vst3::IRunLoop* loop) { runLoop_ = loop; }
  // Messages made so far (the plug-in asks for one per private message).
  int messagesMade() const { return messagesMade_.load(); }

 private:
  RefCount refs_;
  std::atomic<int> messagesMade_{0};
  vst3::IRunLoop* runLoop_ = nullptr;
};

// One parameter's points in a process call. Its room is made before processing.
class ParamValueQueue final : public vst3::IParamValueQueue {
 public:
  struct Point {
    vst3::int32 offset;
    vst3::ParamValue value;
  };
  explicit ParamValueQueue(std::size_t capacity) { points_.reserve(capacity); }

  void reset(vst3::ParamID id) {
    id_ = id;
    points_.clear();
  }
  // Appends as given (the host may hand over points in any order, to test a plug-in).
  void append(vst3::int32 offset, vst3::ParamValue value) { points_.push_back({offset, value}); }
  const std::vector<Point>& points() const { return points_; }

  // Owned by its list: the count is not the queue's lifetime.
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return 1; }
  vst3::uint32 VST3CALL release() override { return 1; }
  vst3::ParamID VST3CALL getParameterId() override { return id_; }
  vst3::int32 VST3CALL getPointCount() override { return static_cast<vst3::int32>(points_.size()); }
  vst3::tresult VST3CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                                  vst3::ParamValue& value) override;
  // Keeps the points in order of offset; a point at an offset that has one replaces it.
  vst3::tresult VST3CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                  vst3::int32& index) override;

 private:
  vst3::ParamID id_ = vst3::kNoParamId;
  std::vector<Point> points_;
};

// The parameter changes of one process call, in or out. Owned by the host (not counted).
class ParameterChanges final : public vst3::IParameterChanges {
 public:
  // Room for `queues` parameters of `pointsPerQueue` points each, made now; a call that
  // needs more grows it (which only a test of extreme input does).
  ParameterChanges(std::size_t queues, std::size_t pointsPerQueue);

  void clear() { used_ = 0; }
  // The queue of `id`, added when it has none yet.
  ParamValueQueue& queueOf(vst3::ParamID id);
  // Every point of the call in the order of the queues, for the host to read back.
  std::size_t size() const { return used_; }
  ParamValueQueue& at(std::size_t i) { return *queues_[i]; }

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return 1; }
  vst3::uint32 VST3CALL release() override { return 1; }
  vst3::int32 VST3CALL getParameterCount() override { return static_cast<vst3::int32>(used_); }
  vst3::IParamValueQueue* VST3CALL getParameterData(vst3::int32 index) override;
  vst3::IParamValueQueue* VST3CALL addParameterData(const vst3::ParamID& id,
                                                    vst3::int32& index) override;

 private:
  std::vector<std::unique_ptr<ParamValueQueue>> queues_;
  std::size_t used_ = 0;
  std::size_t pointsPerQueue_;
};

// What the controller tells the host, in the order it came, from any thread.
struct HandlerCall {
  enum Kind {
    beginEdit,
    performEdit,
    endEdit,
    restartComponent,
    setDirty,
    requestOpenEditor,
    startGroupEdit,
    finishGroupEdit,
    notifyUnitSelection,
    notifyProgramListChange,
  } kind;
  vst3::ParamID id = 0;          // edits; the list id of a program list change
  vst3::ParamValue value = 0;    // performEdit
  vst3::int32 flags = 0;         // restartComponent; the program of a program list change
  bool onCreatingThread = true;  // whether it came on the thread that made the handler
};

class ComponentHandler final : public vst3::IComponentHandler,
                               public vst3::IComponentHandler2,
                               public vst3::IUnitHandler {
 public:
  ComponentHandler();

  std::vector<HandlerCall> calls() const;
  void clearCalls();
  // Values of performEdit since the last take, in order; the host hands them to the
  // processor with its next process call, as a host does.
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> takeEdits();
  // Called inside every restartComponent (the host's answer to it), e.g. to re-read values.
  std::function<void(vst3::int32 flags)> onRestart;

  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL beginEdit(vst3::ParamID id) override;
  vst3::tresult VST3CALL performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
  vst3::tresult VST3CALL endEdit(vst3::ParamID id) override;
  vst3::tresult VST3CALL restartComponent(vst3::int32 flags) override;
  vst3::tresult VST3CALL setDirty(vst3::TBool state) override;
  vst3::tresult VST3CALL requestOpenEditor(vst3::FIDString name) override;
  vst3::tresult VST3CALL startGroupEdit() override;
  vst3::tresult VST3CALL finishGroupEdit() override;
  vst3::tresult VST3CALL notifyUnitSelection(vst3::UnitID unitId) override;
  vst3::tresult VST3CALL notifyProgramListChange(vst3::ProgramListID listId,
                                                 vst3::int32 programIndex) override;

 private:
  void record(HandlerCall call);

  RefCount refs_;
  mutable std::mutex mutex_;
  std::vector<HandlerCall> calls_;
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> edits_;
  std::thread::id creator_;
};

// Stands between the processor and the controller, as some hosts connect them: each side
// sees the proxy, never its peer, and messages pass through it.
class ConnectionProxy final : public vst3::IConnectionPoint {
 public:
  explicit ConnectionProxy(vst3::IConnectionPoint* source) : source_(source) {}
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL connect(vst3::IConnectionPoint* other) override;
  vst3::tresult VST3CALL disconnect(vst3::IConnectionPoint* other) override;
  vst3::tresult VST3CALL notify(vst3::IMessage* message) override;

  int messagesPassed() const { return passed_.load(); }

 private:
  RefCount refs_;
  vst3::IConnectionPoint* source_;
  vst3::IConnectionPoint* destination_ = nullptr;
  std::atomic<int> passed_{0};
};

// The run loop a Linux host offers views: file descriptors watched and timers fired, both on
// the thread that calls serve().
class RunLoop final : public vst3::IRunLoop {
 public:
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL registerEventHandler(vst3::IEventHandler* handler,
                                              vst3::FileDescriptor fd) override;
  vst3::tresult VST3CALL unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::tresult VST3CALL registerTimer(vst3::ITimerHandler* handler,
                                       vst3::TimerInterval milliseconds) override;
  vst3::tresult VST3CALL unregisterTimer(vst3::ITimerHandler* handler) override;

  // Waits up to `milliseconds` for watched descriptors and due timers and serves them
  // (at least one pass, even for 0).
  void serve(int milliseconds);
  // While paused, serve() fires no timer (descriptors alone are served), as a loop whose
  // timers are late; the timers keep their places.
  void pauseTimers(bool paused) { timersPaused_ = paused; }
  std::size_t handlers() const { return handlers_.size(); }
  std::size_t timers() const { return timers_.size(); }
  int timerCalls() const { return timerCalls_; }
  int eventCalls() const { return eventCalls_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Handler {
    vst3::IEventHandler* handler;
    vst3::FileDescriptor fd;
  };
  struct Timer {
    vst3::ITimerHandler* handler;
    Clock::duration interval;
    Clock::time_point due;
  };
  RefCount refs_;
  std::vector<Handler> handlers_;
  std::vector<Timer> timers_;
  int timerCalls_ = 0;
  int eventCalls_ = 0;
  bool timersPaused_ = false;
};

// The frame a view lives in: resizes on request (calling the view's onSize within), and on
// Linux offers the run loop.
class PlugFrame final : public vst3::IPlugFrame {
 public:
  explicit PlugFrame(RunLoop* runLoop) : runLoop_(runLoop) {}
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override;
  vst3::tresult VST3CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

  std::vector<vst3::ViewRect> resizes() const { return resizes_; }

 private:
  RefCount refs_;
  RunLoop* runLoop_;  // null: no run loop (Windows)
  std::vector<vst3::ViewRect> resizes_;
};

}  // namespace host
