// The LV2 plug-ins' ports. Control ports belong to the host, so they carry what a host
// automates: the sound, Pattern and Filter (parameters 0..8) and the live pattern's 48 steps
// (32..79); the stored patterns live in the state. Both editions share the control and time
// ports' indices; the audio ports follow them.
#pragma once

#include "model/Parameters.h"

namespace gw::lv2 {

constexpr int kNamedPortCount = kNamedParameterCount;                  // ports 0..8
constexpr int kStepPortCount = kFirstDirectStep - kFirstEditViewStep;  // ports 9..56
constexpr int kControlPortCount = kNamedPortCount + kStepPortCount;    // 57
constexpr int kTimePort = kControlPortCount;                           // 57
constexpr int kFirstAudioPort = kTimePort + 1;                         // 58

// The audio ports of an edition of `channels`: inputs first, then outputs.
constexpr int audioInputPort(int channel) { return kFirstAudioPort + channel; }
constexpr int audioOutputPort(int channels, int channel) {
  return kFirstAudioPort + channels + channel;
}
constexpr int portCount(int channels) { return kFirstAudioPort + 2 * channels; }

// The parameter index a control port carries.
constexpr int parameterOfPort(int port) {
  return port < kNamedPortCount ? port : kFirstEditViewStep + (port - kNamedPortCount);
}
// The control port that carries parameter `index`, or -1 when no port does.
constexpr int portOfParameter(int index) {
  if (index >= 0 && index < kNamedPortCount) return index;
  if (index >= kFirstEditViewStep && index < kFirstDirectStep)
    return kNamedPortCount + (index - kFirstEditViewStep);
  return -1;
}

}  // namespace gw::lv2
