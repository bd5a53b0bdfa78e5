/*
 * Implements what a host hands its plug-ins: state streams, messages with typed attributes,
 * parameter queues, an edit handler, a connection proxy, and the frame and run loop for views. A
 * plug-in reaches these through queryInterface on the application or frame, or through
 * createInstance, and each successful answer carries a reference it has to release. Edits flow
 * from performEdit into a list that takeEdits empties, while the other handler calls are only
 * logged, restartComponent also running a callback. Parameter queues are pooled and reused between
 * process calls instead of being counted. The edit handler guards its lists with a mutex; the
 * streams, attribute lists, queues and run loop take no lock, so one thread at a time may use
 * them.
 */
#include "host/Vst3HostObjects.h"

#include <algorithm>
#include <cstring>

#include "vst3/Vst3Text.h"

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace host {
namespace {

using vst3::answerQuery;

// Takes the object by its concrete class, which is what gets deleted when the count reaches 0. A
// release() must touch no member after this call, since the object may be gone.
template <class Object>
vst3::uint32 releaseOf(Object* self, vst3::RefCount& refs) {
  return vst3::releaseObject(self, refs);
}

}  // namespace

// --- MemoryStream -------------------------------------------------------------------------

vst3::tresult MemoryStream::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<MemoryStream, vst3::IBStream, vst3::ISizeableStream>(this, iid, obj);
}
vst3::uint32 MemoryStream::release() { return releaseOf(this, refs_); }

vst3::tresult MemoryStream::read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) {
  // Set before the checks, so a caller that ignores the result still sees 0 bytes on each failing
  // path.
  if (numBytesRead) *numBytesRead = 0;
  if (!buffer || numBytes < 0) return vst3::kInvalidArgument;
  std::int64_t end = static_cast<std::int64_t>(bytes_.size());
  // The fault applies as soon as the requested range crosses faultAt_, not only when it starts
  // there. With 10 bytes, faultAt_ 6 and position 4, a read of 4 would reach 8: readFails refuses
  // it whole and leaves the position at 4, while readEndsEarly lowers end to 6 and delivers 2
  // bytes.
  if (fault_ != Fault::none && position_ + numBytes > faultAt_) {
    if (fault_ == Fault::readFails) return vst3::kResultFalse;
    end = std::min(end, faultAt_);
  }
  // The lower bound of 0 matters when the position lies past end, after a seek beyond the data or
  // a shrink: the difference is then negative and the read gives 0 bytes with kResultOk.
  const std::int64_t n =
      std::max<std::int64_t>(0, std::min<std::int64_t>(numBytes, end - position_));
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  if (numBytesRead) *numBytesRead = static_cast<vst3::int32>(n);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::write(void* buffer, vst3::int32 numBytes,
                                  vst3::int32* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (!buffer || numBytes < 0) return vst3::kInvalidArgument;
  const auto end = static_cast<std::size_t>(position_ + numBytes);
  // Grows only, so overwriting in the middle keeps the tail. A write past the end fills the gap
  // with zeros: with 4 bytes and position 6, writing 2 resizes to 8 and leaves bytes 4 and 5 as 0.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
  position_ += numBytes;
  if (numBytesWritten) *numBytesWritten = numBytes;
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) {
  std::int64_t base = 0;
  switch (mode) {
    case vst3::kIBSeekSet: base = 0; break;
    case vst3::kIBSeekCur: base = position_; break;
    case vst3::kIBSeekEnd: base = static_cast<std::int64_t>(bytes_.size()); break;
    default: return vst3::kInvalidArgument;
  }
  // A target before the start is refused with the position unchanged. One past the end is accepted
  // and allocates nothing; the bytes appear only with a later write.
  if (base + pos < 0) return vst3::kInvalidArgument;
  position_ = base + pos;
  if (result) *result = position_;
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::tell(vst3::int64* pos) {
  if (!pos) return vst3::kInvalidArgument;
  *pos = position_;
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::getStreamSize(vst3::int64& size) {
  size = static_cast<vst3::int64>(bytes_.size());
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::setStreamSize(vst3::int64 size) {
  if (size < 0) return vst3::kInvalidArgument;
  // The position stays where it was even if the stream shrinks below it. Bytes added by growing
  // are 0.
  bytes_.resize(static_cast<std::size_t>(size));
  return vst3::kResultOk;
}

// --- messages -----------------------------------------------------------------------------

vst3::tresult HostAttributeList::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<HostAttributeList, vst3::IAttributeList>(this, iid, obj);
}
vst3::uint32 HostAttributeList::release() { return releaseOf(this, refs_); }

// Looks up first, so an id has at most one entry. The fifth distinct id is the first to go to
// more_, and a later push there may move its entries, so use the returned reference before the
// next call that can add one.
HostAttributeList::Value& HostAttributeList::valueFor(AttrID id) {
  if (Value* found = find(id)) return *found;
  if (inlineUsed_ < kInlineEntries) {
    Entry& entry = inline_[inlineUsed_++];
    entry.id = id;
    return entry.value;
  }
  more_.push_back({id, Value{}});
  return more_.back().value;
}

HostAttributeList::Value* HostAttributeList::find(AttrID id) {
  // Covers a null id for the getters, which then answer kResultFalse; comparing a std::string with
  // a null pointer would be undefined.
  if (!id) return nullptr;
  for (std::size_t i = 0; i < inlineUsed_; ++i)
    if (inline_[i].id == id) return &inline_[i].value;
  for (Entry& entry : more_)
    if (entry.id == id) return &entry.value;
  return nullptr;
}

vst3::tresult HostAttributeList::setInt(AttrID id, vst3::int64 value) {
  // The setters check the id themselves because valueFor would build a std::string from it.
  if (!id) return vst3::kInvalidArgument;
  Value& v = valueFor(id);
  // Clears what the id held before, so a former string or binary block does not linger beside the
  // integer.
  v = Value{};
  v.kind = Value::integer;
  v.i = value;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getInt(AttrID id, vst3::int64& value) {
  Value* v = find(id);
  // Kinds are not converted: an id set with setFloat reads as absent here, and value is left
  // untouched.
  if (!v || v->kind != Value::integer) return vst3::kResultFalse;
  value = v->i;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::setFloat(AttrID id, double value) {
  if (!id) return vst3::kInvalidArgument;
  Value& v = valueFor(id);
  v = Value{};
  v.kind = Value::floating;
  v.f = value;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getFloat(AttrID id, double& value) {
  Value* v = find(id);
  if (!v || v->kind != Value::floating) return vst3::kResultFalse;
  value = v->f;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::setString(AttrID id, const vst3::TChar* string) {
  if (!id || !string) return vst3::kInvalidArgument;
  Value& v = valueFor(id);
  v = Value{};
  v.kind = Value::string;
  v.s = string;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getString(AttrID id, vst3::TChar* string,
                                           vst3::uint32 sizeInBytes) {
  Value* v = find(id);
  if (!v || v->kind != Value::string) return vst3::kResultFalse;
  // The size is in bytes, the copy in UTF-16 units, with one unit kept for the terminator. A
  // buffer of 10 bytes has 5 units, so "filter" arrives as "filt" plus 0, still with kResultOk; an
  // odd last byte goes unused.
  const std::size_t units = sizeInBytes / sizeof(vst3::TChar);
  if (!string || units == 0) return vst3::kInvalidArgument;
  const std::size_t n = std::min(units - 1, v->s.size());
  std::copy(v->s.begin(), v->s.begin() + static_cast<std::ptrdiff_t>(n), string);
  string[n] = 0;
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::setBinary(AttrID id, const void* data, vst3::uint32 sizeInBytes) {
  // A null pointer is accepted with size 0, which stores an empty block.
  if (!id || (!data && sizeInBytes)) return vst3::kInvalidArgument;
  Value& v = valueFor(id);
  v = Value{};
  v.kind = Value::binary;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  v.b.assign(bytes, bytes + sizeInBytes);
  return vst3::kResultOk;
}

vst3::tresult HostAttributeList::getBinary(AttrID id, const void*& data,
                                           vst3::uint32& sizeInBytes) {
  Value* v = find(id);
  if (!v || v->kind != Value::binary) return vst3::kResultFalse;
  // Hands out the list's own storage, not a copy: the pointer holds until this id is set again or
  // the list is deleted.
  data = v->b.data();
  sizeInBytes = static_cast<vst3::uint32>(v->b.size());
  return vst3::kResultOk;
}

// The Ref adopts the reference the new list starts with, so no addRef is needed. The message
// releases it when it goes, and getAttributes() adds none for its caller.
HostMessage::HostMessage() : attributes_(new HostAttributeList()) {}

vst3::tresult HostMessage::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<HostMessage, vst3::IMessage>(this, iid, obj);
}
vst3::uint32 HostMessage::release() { return releaseOf(this, refs_); }

// --- HostApplication ----------------------------------------------------------------------

vst3::tresult HostApplication::queryInterface(const vst3::TUID iid, void** obj) {
  // Answered here because the loop is a separate object, not a base of this class. With no loop
  // offered, the query falls through to the ordinary answer.
  if (runLoop_ && obj && vst3::IRunLoop::iid.equals(iid)) {
    // The caller receives a reference of its own, as from any successful query.
    runLoop_->addRef();
    *obj = runLoop_;
    return vst3::kResultOk;
  }
  return answerQuery<HostApplication, vst3::IHostApplication, vst3::IPlugInterfaceSupport>(
      this, iid, obj);
}
vst3::uint32 HostApplication::release() { return releaseOf(this, refs_); }

vst3::tresult HostApplication::getName(vst3::String128 name) {
  if (!name) return vst3::kInvalidArgument;
  vst3::copyToString128(name, "Gatewright test host");
  return vst3::kResultOk;
}

vst3::tresult HostApplication::createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  *obj = nullptr;
  // Both ids have to name the same interface; a mixed pair ends in kNoInterface with *obj null.
  // The object's first reference passes to the caller, and the cast to the interface comes before
  // the conversion to void*, so the pointer can be used as that interface.
  if (vst3::IMessage::iid.equals(cid) && vst3::IMessage::iid.equals(iid)) {
    *obj = static_cast<vst3::IMessage*>(new HostMessage());
    // Counts messages only; attribute lists made below are left out.
    ++messagesMade_;
    return vst3::kResultOk;
  }
  if (vst3::IAttributeList::iid.equals(cid) && vst3::IAttributeList::iid.equals(iid)) {
    *obj = static_cast<vst3::IAttributeList*>(new HostAttributeList());
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

vst3::tresult HostApplication::isPlugInterfaceSupported(const vst3::TUID iid) {
  // Lists interfaces on the plug-in's side that the host declares support for, not those this
  // object answers in queryInterface.
  for (const vst3::Uid* known :
       {&vst3::IComponent::iid, &vst3::IAudioProcessor::iid, &vst3::IEditController::iid,
        &vst3::IConnectionPoint::iid, &vst3::IUnitInfo::iid,
        &vst3::IProcessContextRequirements::iid, &vst3::IPlugViewContentScaleSupport::iid})
    if (known->equals(iid)) return vst3::kResultTrue;
  return vst3::kResultFalse;
}

// --- parameter changes --------------------------------------------------------------------

vst3::tresult ParamValueQueue::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<ParamValueQueue, vst3::IParamValueQueue>(this, iid, obj);
}

vst3::tresult ParamValueQueue::getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                                        vst3::ParamValue& value) {
  // Both outputs keep their old values when the index is out of range.
  if (index < 0 || index >= static_cast<vst3::int32>(points_.size())) return vst3::kResultFalse;
  sampleOffset = points_[static_cast<std::size_t>(index)].offset;
  value = points_[static_cast<std::size_t>(index)].value;
  return vst3::kResultOk;
}

vst3::tresult ParamValueQueue::addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                        vst3::int32& index) {
  // Stops at the first offset not below the new one. With points at 0 and 32, adding 16 inserts at
  // index 1; adding 32 again then overwrites index 2. This relies on the points being in order
  // already, which append() does not ensure.
  std::size_t at = 0;
  while (at < points_.size() && points_[at].offset < sampleOffset) ++at;
  if (at < points_.size() && points_[at].offset == sampleOffset) {
    points_[at].value = value;
  } else {
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), Point{sampleOffset, value});
  }
  index = static_cast<vst3::int32>(at);
  return vst3::kResultOk;
}

ParameterChanges::ParameterChanges(std::size_t queues, std::size_t pointsPerQueue)
    : pointsPerQueue_(pointsPerQueue) {
  // Queues and their points get their room here, so process calls within these limits need no
  // allocation.
  queues_.reserve(queues);
  for (std::size_t i = 0; i < queues; ++i)
    queues_.push_back(std::make_unique<ParamValueQueue>(pointsPerQueue));
}

ParamValueQueue& ParameterChanges::queueOf(vst3::ParamID id) {
  // Searches only the first used_ queues; those behind are spares that may still hold an id and
  // points from an earlier call.
  for (std::size_t i = 0; i < used_; ++i)
    if (queues_[i]->getParameterId() == id) return *queues_[i];
  // Growing moves the unique_ptrs, not the queues, so pointers already handed to a plug-in stay
  // good.
  if (used_ == queues_.size())
    queues_.push_back(std::make_unique<ParamValueQueue>(pointsPerQueue_));
  ParamValueQueue& queue = *queues_[used_++];
  // Drops what a spare kept from before clear(), which only sets used_ to 0. The point vector
  // keeps its capacity for reuse.
  queue.reset(id);
  return queue;
}

vst3::tresult ParameterChanges::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<ParameterChanges, vst3::IParameterChanges>(this, iid, obj);
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(vst3::int32 index) {
  // The bound is used_, not the pool size, so spare queues stay hidden.
  if (index < 0 || static_cast<std::size_t>(index) >= used_) return nullptr;
  return queues_[static_cast<std::size_t>(index)].get();
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(const vst3::ParamID& id,
                                                           vst3::int32& index) {
  ParamValueQueue& queue = queueOf(id);
  // Finds the position by address. queueOf returns one of the first used_ queues, so index gets
  // set on each call; an id already present yields its existing queue with its points.
  for (std::size_t i = 0; i < used_; ++i)
    if (queues_[i].get() == &queue) index = static_cast<vst3::int32>(i);
  return &queue;
}

// --- ComponentHandler ---------------------------------------------------------------------

ComponentHandler::ComponentHandler() : creator_(std::this_thread::get_id()) {}

vst3::tresult ComponentHandler::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<ComponentHandler, vst3::IComponentHandler, vst3::IComponentHandler2,
                     vst3::IUnitHandler>(this, iid, obj);
}
vst3::uint32 ComponentHandler::release() { return releaseOf(this, refs_); }

// Takes the call by value to stamp the thread on it. It locks mutex_ itself, and std::mutex is not
// recursive, so callers must not hold the lock.
void ComponentHandler::record(HandlerCall call) {
  call.onCreatingThread = std::this_thread::get_id() == creator_;
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(call);
}

std::vector<HandlerCall> ComponentHandler::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Copies under the lock, so the caller can walk the result while other threads go on recording.
  return calls_;
}

void ComponentHandler::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> ComponentHandler::takeEdits() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> edits;
  // Swapping empties the pending list and hands over its contents under one lock, so an edit
  // arriving meanwhile lands in this take or the next, not in both.
  edits.swap(edits_);
  return edits;
}

vst3::tresult ComponentHandler::beginEdit(vst3::ParamID id) {
  record({HandlerCall::beginEdit, id});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::performEdit(vst3::ParamID id, vst3::ParamValue value) {
  // Has to come before the lock below, because record() takes the same mutex.
  record({HandlerCall::performEdit, id, value});
  std::lock_guard<std::mutex> lock(mutex_);
  edits_.emplace_back(id, value);
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::endEdit(vst3::ParamID id) {
  record({HandlerCall::endEdit, id});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::restartComponent(vst3::int32 flags) {
  record({HandlerCall::restartComponent, 0, 0, flags});
  // Runs on the calling thread with no lock held, so the callback may itself use calls() or
  // takeEdits(). The call is already in the log by then.
  if (onRestart) onRestart(flags);
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::setDirty(vst3::TBool state) {
  // The state travels in the flags field, as HandlerCall has none of its own for it.
  record({HandlerCall::setDirty, 0, 0, state});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::requestOpenEditor(vst3::FIDString) {
  record({HandlerCall::requestOpenEditor});
  // The request is logged but declined: no editor is opened.
  return vst3::kResultFalse;
}

vst3::tresult ComponentHandler::startGroupEdit() {
  record({HandlerCall::startGroupEdit});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::finishGroupEdit() {
  record({HandlerCall::finishGroupEdit});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::notifyUnitSelection(vst3::UnitID unitId) {
  // The unit id is stored in the unsigned id field, so a negative one wraps; cast it back to
  // vst3::UnitID to read it.
  record({HandlerCall::notifyUnitSelection, static_cast<vst3::ParamID>(unitId)});
  return vst3::kResultOk;
}

vst3::tresult ComponentHandler::notifyProgramListChange(vst3::ProgramListID listId,
                                                        vst3::int32 programIndex) {
  record(
      {HandlerCall::notifyProgramListChange, static_cast<vst3::ParamID>(listId), 0, programIndex});
  return vst3::kResultOk;
}

// --- ConnectionProxy ----------------------------------------------------------------------

vst3::tresult ConnectionProxy::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<ConnectionProxy, vst3::IConnectionPoint>(this, iid, obj);
}
vst3::uint32 ConnectionProxy::release() { return releaseOf(this, refs_); }

// Joins one direction: the source gets this proxy as its peer, and what it sends goes on to other.
// Neither pointer is counted, so both ends must outlive the connection. A second connect is
// refused until disconnect.
vst3::tresult ConnectionProxy::connect(vst3::IConnectionPoint* other) {
  if (!other) return vst3::kInvalidArgument;
  if (destination_) return vst3::kResultFalse;
  // Set before the source is told, so a message it sends from inside connect() already has
  // somewhere to go. If the source refuses, the line after the call undoes this.
  destination_ = other;
  const vst3::tresult result = source_->connect(this);
  if (result != vst3::kResultOk) destination_ = nullptr;
  return result;
}

vst3::tresult ConnectionProxy::disconnect(vst3::IConnectionPoint* other) {
  if (!other || other != destination_) return vst3::kInvalidArgument;
  // The source is told while the destination is still set, so a last message sent from within its
  // disconnect() gets through.
  source_->disconnect(this);
  destination_ = nullptr;
  return vst3::kResultOk;
}

vst3::tresult ConnectionProxy::notify(vst3::IMessage* message) {
  if (!destination_) return vst3::kResultFalse;
  // Counts messages handed on, whatever the destination answers; those refused for lack of a
  // connection are not counted.
  ++passed_;
  return destination_->notify(message);
}

// --- RunLoop ------------------------------------------------------------------------------

vst3::tresult RunLoop::queryInterface(const vst3::TUID iid, void** obj) {
  return answerQuery<RunLoop, vst3::IRunLoop>(this, iid, obj);
}
vst3::uint32 RunLoop::release() { return releaseOf(this, refs_); }

vst3::tresult RunLoop::registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) {
  if (!handler || fd < 0) return vst3::kInvalidArgument;
  // The loop keeps a reference for each registration, given back by the matching unregister call.
  handler->addRef();
  handlers_.push_back({handler, fd});
  return vst3::kResultOk;
}

vst3::tresult RunLoop::unregisterEventHandler(vst3::IEventHandler* handler) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const Handler& h) { return h.handler == handler; });
  if (it == handlers_.end()) return vst3::kInvalidArgument;
  // The pointer is copied out since erasing invalidates the iterator. The release comes last
  // because it may destroy the handler, whose destructor could call back into the loop; the entry
  // is gone by then.
  vst3::IEventHandler* gone = it->handler;
  handlers_.erase(it);
  gone->release();
  return vst3::kResultOk;
}

vst3::tresult RunLoop::registerTimer(vst3::ITimerHandler* handler,
                                     vst3::TimerInterval milliseconds) {
  if (!handler || milliseconds == 0) return vst3::kInvalidArgument;
  handler->addRef();
  const auto interval = std::chrono::milliseconds(milliseconds);
  // The first call is due one full interval from now, not at once.
  timers_.push_back({handler, interval, Clock::now() + interval});
  return vst3::kResultOk;
}

vst3::tresult RunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.handler == handler; });
  if (it == timers_.end()) return vst3::kInvalidArgument;
  vst3::ITimerHandler* gone = it->handler;
  timers_.erase(it);
  gone->release();
  return vst3::kResultOk;
}

// Each pass sleeps until the earliest due timer, a ready descriptor or the end of the span, then
// serves descriptors before timers. Handlers run on this thread and may register or unregister
// inside their calls, so neither list can be assumed unchanged after one.
void RunLoop::serve(int milliseconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  bool first = true;
  while (first || Clock::now() < end) {
    first = false;
    Clock::time_point wakeAt = end;
    // Paused timers must not shorten the wait: an overdue one would make the timeout 0 and turn
    // the loop into a busy spin.
    if (!timersPaused_)
      for (const Timer& t : timers_) wakeAt = std::min(wakeAt, t.due);
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
    // An overdue timer gives a negative wait, which poll would take as waiting without limit, so
    // it becomes 0. Fractions of a millisecond are cut off, so a pass may wake just before a timer
    // is due and the loop goes round again.
    const int timeout = static_cast<int>(std::max<long long>(0, wait));
#if !defined(_WIN32)
    // Built anew on each pass to pick up handlers added or removed in the last one. With no
    // handlers, poll merely sleeps for the timeout.
    std::vector<pollfd> fds;
    for (const Handler& h : handlers_) fds.push_back({h.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), timeout);
    // A handler may unregister itself or others while served: look each up again.
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      for (const Handler& h : handlers_) {
        if (h.fd == p.fd) {
          ++eventCalls_;
          h.handler->onFDIsSet(p.fd);
          // The search has to stop here: the call may have changed handlers_, leaving this loop's
          // iterators and h invalid.
          break;
        }
      }
    }
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
#endif
    const Clock::time_point now = Clock::now();
    // Goes by index and rereads the size, since onTimer may grow or shrink the vector. The pause
    // flag is tested on each step, so a handler that pauses timers stops the rest of this pass.
    for (std::size_t i = 0; i < timers_.size() && !timersPaused_; ++i) {
      if (timers_[i].due > now) continue;
      // Counts from now, so missed intervals are not made up: a 10 ms timer due at 100 and served
      // at 135 fires once and is next due at 145. Set before the call, after which entry i may be
      // another timer or none.
      timers_[i].due = now + timers_[i].interval;
      vst3::ITimerHandler* handler = timers_[i].handler;
      ++timerCalls_;
      handler->onTimer();
    }
  }
}

// --- PlugFrame ----------------------------------------------------------------------------

vst3::tresult PlugFrame::queryInterface(const vst3::TUID iid, void** obj) {
  // A view finds the run loop by querying its frame; without one the query falls through to the
  // frame's own interface.
  if (runLoop_ && obj && vst3::IRunLoop::iid.equals(iid)) {
    runLoop_->addRef();
    *obj = static_cast<vst3::IRunLoop*>(runLoop_);
    return vst3::kResultOk;
  }
  return answerQuery<PlugFrame, vst3::IPlugFrame>(this, iid, obj);
}
vst3::uint32 PlugFrame::release() { return releaseOf(this, refs_); }

vst3::tresult PlugFrame::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
  if (!view || !newSize) return vst3::kInvalidArgument;
  // Logged before the view is called, so a further resize requested from inside onSize comes after
  // this one. The request stays in the log even if the view refuses the size, and the view's
  // answer is what the caller gets.
  resizes_.push_back(*newSize);
  return view->onSize(newSize);
}

}  // namespace host
