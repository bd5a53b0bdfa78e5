// A GateEffect built directly, with a recording host, a recording editor and a load
// environment that the test controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BankWriter.h"
#include "vst2/GateEffect.h"

namespace gwtest {

struct Call {
  int opcode;
  int index;
  float value;
  bool operator==(const Call& o) const {
    return opcode == o.opcode && index == o.index && value == o.value;
  }
};

// Everything the effect sent to the host, in order.
class RecordingHost {
 public:
  static RecordingHost*& current() {
    static RecordingHost* host = nullptr;
    return host;
  }
  static vst::intptr VSTCALLBACK callback(vst::AEffect*, vst::int32 opcode, vst::int32 index,
                                          vst::intptr value, void* ptr, float opt) {
    RecordingHost* h = current();
    if (!h) return 0;
    h->calls.push_back({opcode, index, opcode == vst::audioMasterAutomate ? opt : float(value)});
    switch (opcode) {
      case vst::audioMasterVersion: return 2400;
      case vst::audioMasterCanDo: return h->canDoAnswer;
      case vst::audioMasterTempoAt: return h->tempoAtAnswer;
      case vst::audioMasterGetProductString:
        if (h->product) std::snprintf(static_cast<char*>(ptr), 100, "%s", h->product);
        return h->product ? 1 : 0;
      default: return 0;
    }
  }
  std::vector<Call> automations() const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.opcode == vst::audioMasterAutomate) out.push_back(c);
    return out;
  }
  std::vector<Call> calls;
  vst::intptr canDoAnswer = 1;
  vst::intptr tempoAtAnswer = 0;
  const char* product = nullptr;
};

// A key event as the editor received it.
struct KeyCall {
  bool down;
  int character;
  int virtualKey;
  int modifiers;
  bool operator==(const KeyCall& o) const {
    return down == o.down && character == o.character && virtualKey == o.virtualKey &&
           modifiers == o.modifiers;
  }
};

// What the effect passed to its editor besides parameter updates.
struct EditorRequests {
  std::vector<KeyCall> keys;
  std::vector<int> knobModes;
};

// Records every parameter update, key and knob mode the effect passes to its editor.
class RecordingEditor : public vst::EditorBase {
 public:
  RecordingEditor(std::vector<std::pair<int, float>>& log, EditorRequests& requests)
      : log_(log), requests_(requests) {}
  vst::intptr getRect(vst::ERect**) override { return 0; }
  vst::intptr open(void*) override { return 1; }
  void close() override {}
  void idle() override {}
  vst::intptr keyDown(vst::int32 character, vst::int32 key, vst::int32 modifiers) override {
    requests_.keys.push_back({true, character, key, modifiers});
    return -1;
  }
  vst::intptr keyUp(vst::int32 character, vst::int32 key, vst::int32 modifiers) override {
    requests_.keys.push_back({false, character, key, modifiers});
    return -1;
  }
  vst::intptr setKnobDragMode(vst::int32 mode) override {
    requests_.knobModes.push_back(mode);
    return 1;
  }
  void setParameter(vst::int32 index, float value) override { log_.push_back({index, value}); }

 private:
  std::vector<std::pair<int, float>>& log_;
  EditorRequests& requests_;
};

// A bank file the test writes, and the messages the loader shows.
class FakeLoadEnvironment : public platform::LoadEnvironment {
 public:
  bool installationFolder(std::string& folder) override {
    folder = folderFound ? "folder" : "";
    return folderFound;
  }
  std::string defaultBankPath(const std::string& folder) override {
    requestedFolder = folder;
    return bankPath;
  }
  void showLoadError(const char* message) override { messages.push_back(message); }

  bool folderFound = true;
  std::string bankPath = "no-such-bank-file.fxb";
  std::string requestedFolder;
  std::vector<std::string> messages;
};

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordingHost::current() = &host; }
  void TearDown() override {
    effect.reset();
    RecordingHost::current() = nullptr;
    if (!bankFile.empty()) std::remove(bankFile.c_str());
  }

  void writeBankFile(const std::vector<std::uint8_t>& bytes) {
    // One file per test: ctest runs the tests of this program in parallel processes.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    bankFile = ::testing::TempDir() + "gatewright-" + test->test_suite_name() + "-" + test->name() +
               ".fxb";
    std::FILE* f = std::fopen(bankFile.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    environment.bankPath = bankFile;
  }

  // Builds the effect; with an editor, every update it receives lands in editorLog.
  void create(bool withEditor = false) {
    static std::vector<std::pair<int, float>>* log = nullptr;
    static EditorRequests* requests = nullptr;
    log = &editorLog;
    requests = &editorRequests;
    gw::EditorFactory factory = nullptr;
    if (withEditor)
      factory = [](gw::GateEffect&) -> std::unique_ptr<vst::EditorBase> {
        return std::make_unique<RecordingEditor>(*log, *requests);
      };
    effect = std::make_unique<gw::GateEffect>(&RecordingHost::callback, environment, factory);
  }

  float param(int index) { return effect->getParameter(index); }

  RecordingHost host;
  FakeLoadEnvironment environment;
  std::vector<std::pair<int, float>> editorLog;
  EditorRequests editorRequests;
  std::unique_ptr<gw::GateEffect> effect;
  std::string bankFile;
};

}  // namespace gwtest
