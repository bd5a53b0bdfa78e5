// Hosts for tests that call a plug-in's entry point themselves, without host::Host: callbacks
// that answer from static storage, so that they allocate, lock and wait for nothing either.
#pragma once

#include "vst/vst2.h"

namespace testsupport {

// Answers audioMasterVersion (2400) and nothing else.
inline vst::intptr VSTCALLBACK versionOnlyHost(vst::AEffect*, vst::int32 opcode, vst::int32,
                                               vst::intptr, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// What quietHost answers; a test changes it between blocks (one test thread at a time).
struct QuietHostAnswers {
  vst::VstTimeInfo time{};
  bool answerTime = true;         // audioMasterGetTime: the record above, else none
  vst::intptr tempoAt = 1200000;  // audioMasterTempoAt: 120 bpm x 10000
};
inline QuietHostAnswers quietAnswers;

// The version, the time record of quietAnswers, its tempo-at answer and yes to every
// audioMasterCanDo; 0 for everything else.
inline vst::intptr VSTCALLBACK quietHost(vst::AEffect*, vst::int32 opcode, vst::int32, vst::intptr,
                                         void*, float) {
  switch (opcode) {
    case vst::audioMasterVersion: return 2400;
    case vst::audioMasterGetTime:
      return quietAnswers.answerTime ? reinterpret_cast<vst::intptr>(&quietAnswers.time) : 0;
    case vst::audioMasterTempoAt: return quietAnswers.tempoAt;
    case vst::audioMasterCanDo: return 1;
    default: return 0;
  }
}

}  // namespace testsupport
