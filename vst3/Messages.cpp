/*
 * Makes the messages that the two halves of the plug-in exchange. makeMessage() asks the host
 * first and falls back on OwnMessage, which is the message and its own attribute list in one
 * object with one reference count. Integers and floats are kept in separate maps, so a key set as
 * one kind is not found as the other.
 */
#include "vst3/Messages.h"

#include <map>
#include <new>
#include <string>

#include "vst3/ComSupport.h"

namespace gw {
namespace vst3plugin {
namespace {

// A message with integer and float attributes, for hosts that make none.
class OwnMessage final : public vst3::IMessage, public vst3::IAttributeList {
 public:
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override {
    return vst3::answerQuery<OwnMessage, vst3::IMessage, vst3::IAttributeList>(this, iid, obj);
  }
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override { return vst3::releaseObject(this, refs_); }
  vst3::FIDString VST3CALL getMessageID() override { return id_.c_str(); }
  // A null id becomes an empty one, as a std::string cannot be assigned from null. A pointer that
  // getMessageID() gave out earlier must not be used after this.
  void VST3CALL setMessageID(vst3::FIDString id) override { id_ = id ? id : ""; }
  // Gives no extra reference: the list lives exactly as long as the message.
  vst3::IAttributeList* VST3CALL getAttributes() override { return this; }

  vst3::tresult VST3CALL setInt(AttrID id, vst3::int64 value) override {
    if (!id) return vst3::kInvalidArgument;
    ints_[id] = value;
    return vst3::kResultOk;
  }
  vst3::tresult VST3CALL getInt(AttrID id, vst3::int64& value) override {
    // A null key is treated as a missing one, and value is left untouched then.
    auto it = id ? ints_.find(id) : ints_.end();
    if (it == ints_.end()) return vst3::kResultFalse;
    value = it->second;
    return vst3::kResultOk;
  }
  vst3::tresult VST3CALL setFloat(AttrID id, double value) override {
    if (!id) return vst3::kInvalidArgument;
    floats_[id] = value;
    return vst3::kResultOk;
  }
  vst3::tresult VST3CALL getFloat(AttrID id, double& value) override {
    auto it = id ? floats_.find(id) : floats_.end();
    if (it == floats_.end()) return vst3::kResultFalse;
    value = it->second;
    return vst3::kResultOk;
  }
  vst3::tresult VST3CALL setString(AttrID, const vst3::TChar*) override {
    return vst3::kNotImplemented;
  }
  vst3::tresult VST3CALL getString(AttrID, vst3::TChar*, vst3::uint32) override {
    return vst3::kResultFalse;
  }
  vst3::tresult VST3CALL setBinary(AttrID, const void*, vst3::uint32) override {
    return vst3::kNotImplemented;
  }
  vst3::tresult VST3CALL getBinary(AttrID, const void*&, vst3::uint32&) override {
    return vst3::kResultFalse;
  }

 private:
  vst3::RefCount refs_;
  std::string id_;
  std::map<std::string, vst3::int64> ints_;
  std::map<std::string, double> floats_;
};

}  // namespace

vst3::IMessage* makeMessage(vst3::FUnknown* hostContext, const char* id) {
  vst3::IMessage* message = nullptr;
  void* application = nullptr;
  if (hostContext && hostContext->queryInterface(vst3::IHostApplication::iid.bytes, &application) ==
                         vst3::kResultOk) {
    auto* host = static_cast<vst3::IHostApplication*>(application);
    vst3::TUID cid;
    vst3::TUID iid;
    // The message interface's id serves as both the class asked for and the interface wanted.
    for (int i = 0; i < 16; ++i) cid[i] = iid[i] = vst3::IMessage::iid.bytes[i];
    void* made = nullptr;
    if (host->createInstance(cid, iid, &made) == vst3::kResultOk && made)
      message = static_cast<vst3::IMessage*>(made);
    host->release();
  }
  // A host message without attributes could carry no command or value, so it is given back and
  // replaced by our own.
  if (!message || !message->getAttributes()) {
    if (message) message->release();
    message = new (std::nothrow) OwnMessage();
  }
  if (message) message->setMessageID(id);
  return message;
}

}  // namespace vst3plugin
}  // namespace gw
