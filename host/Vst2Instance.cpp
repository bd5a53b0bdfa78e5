/*
 * Drives one VST 2 effect through its own Host. create() builds and checks the pair, start() opens
 * the effect and sizes the pointer tables, and process() cuts each block at its parameter points
 * and hands the pieces to processPiece(), which publishes the time through the host around each
 * call. start() must therefore come before process().
 */
#include "host/Vst2Instance.h"

#include <algorithm>

#include "host/FourCharText.h"

namespace host {

std::unique_ptr<Vst2Instance> Vst2Instance::create(const PluginLibrary& library,
                                                   const std::function<void(Host&)>& configure,
                                                   std::string& error) {
  std::unique_ptr<Vst2Instance> instance(new Vst2Instance());
  instance->host_ = std::make_unique<Host>();
  // Comes before instantiation because an effect may already question its host while it is being
  // created.
  if (configure) configure(*instance->host_);
  instance->plugin_ = instance->host_->instantiate(library);
  if (!instance->plugin_) {
    error = library.path() + " gives no effect";
    return nullptr;
  }
  const vst::AEffect* e = instance->plugin_->effect();
  // Checked before any other field of the record is relied on.
  if (e->magic != vst::kEffectMagic) {
    error = library.path() + " is not a VST 2 effect (bad magic number)";
    return nullptr;
  }
  if (e->numInputs < 1 || e->numOutputs < 1) {
    error = library.path() + " has " + std::to_string(e->numInputs) + " inputs and " +
            std::to_string(e->numOutputs) + " outputs: not an audio effect";
    return nullptr;
  }
  return instance;
}

// The instance closes (effClose) before its host goes.
Vst2Instance::~Vst2Instance() { plugin_.reset(); }

void Vst2Instance::start(double sampleRate, std::int32_t maxBlock) {
  sampleRate_ = sampleRate;
  // The host's answers are set before open(), so an effect that asks during opening hears the same
  // values it is given just after.
  host_->answers.sampleRate = sampleRate;
  host_->answers.blockSize = maxBlock;
  plugin_->open();
  plugin_->setSampleRate(static_cast<float>(sampleRate));
  plugin_->setBlockSize(maxBlock);
  plugin_->resume();
  pieceInputs_.assign(static_cast<std::size_t>(inputs()), nullptr);
  pieceOutputs_.assign(static_cast<std::size_t>(outputs()), nullptr);
}

void Vst2Instance::stop() { plugin_->suspend(); }

void Vst2Instance::process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                           const vst::VstTimeInfo* time, const ParameterPoint* points,
                           std::size_t count) {
  std::int32_t done = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // With 512 frames and points at 100 and 300, the pieces are 0-100, 100-300 and 300-512. An
    // offset behind the previous point is pulled up to it, and one past the end down to the end,
    // where the value takes hold after the last piece. Points at the same offset make no empty
    // piece.
    const std::int32_t at = std::clamp(points[i].offset, done, frames);
    if (at > done) processPiece(inputs, outputs, done, at - done, time);
    done = at;
    setParameter(points[i].index, points[i].value);
  }
  if (frames > done) processPiece(inputs, outputs, done, frames - done, time);
}

void Vst2Instance::processPiece(const float* const* inputs, float* const* outputs,
                                std::int32_t first, std::int32_t frames,
                                const vst::VstTimeInfo* blockTime) {
  for (std::size_t c = 0; c < pieceInputs_.size(); ++c)
    pieceInputs_[c] = const_cast<float*>(inputs[c]) + first;
  for (std::size_t c = 0; c < pieceOutputs_.size(); ++c) pieceOutputs_[c] = outputs[c] + first;
  if (!blockTime) {
    host_->setBlockTime(nullptr);
  } else if (first == 0 || !(blockTime->flags & vst::kVstTransportPlaying)) {
    host_->setBlockTime(blockTime);
  } else {
    vst::VstTimeInfo piece = *blockTime;
    piece.samplePos += first;
    // Frames to seconds to quarter notes: 22050 frames at 44100 Hz and 120 bpm are 0.5 s, so 1
    // beat.
    if (sampleRate_ > 0.0) piece.ppqPos += first / sampleRate_ * piece.tempo / 60.0;
    host_->setBlockTime(&piece);
  }
  const bool replacing = !accumulating_ && plugin_->canReplacing();
  if (replacing) {
    plugin_->processReplacing(pieceInputs_.data(), pieceOutputs_.data(), frames);
  } else {
    // process() adds to what the outputs hold, so this piece's span is cleared first.
    for (float* out : pieceOutputs_) std::fill(out, out + frames, 0.0f);
    plugin_->process(pieceInputs_.data(), pieceOutputs_.data(), frames);
  }
  host_->endBlockTime();
}

void Vst2Instance::setParameter(std::int32_t index, double value) {
  plugin_->setParameter(index, static_cast<float>(value));
}

double Vst2Instance::parameter(std::int32_t index) { return plugin_->getParameter(index); }

bool Vst2Instance::selectProgram(int program) {
  if (program < 0 || program >= programCount()) return false;
  plugin_->setProgram(program);
  // Success is judged by reading the program back, not by the call itself.
  return plugin_->program() == program;
}

std::vector<std::uint8_t> Vst2Instance::saveState() { return plugin_->chunk(); }

bool Vst2Instance::loadState(const std::vector<std::uint8_t>& bytes) {
  // Only an answer of exactly 1 counts as loaded.
  return plugin_->setChunk(bytes) == 1;
}

std::string Vst2Instance::pluginId() { return fourCharText(plugin_->effect()->uniqueID); }

std::string Vst2Instance::name() {
  std::string n = plugin_->effectName();
  // Falls back to the product string when the effect gives no name.
  return n.empty() ? plugin_->productString() : n;
}

std::string Vst2Instance::vendor() { return plugin_->vendorString(); }

std::string Vst2Instance::parameterName(std::int32_t index) {
  return plugin_->parameterName(index);
}

std::string Vst2Instance::parameterText(std::int32_t index) {
  const std::string label = plugin_->parameterLabel(index);
  // The unit follows after a space, as in "-6.0 dB"; without a label no space trails.
  return plugin_->parameterDisplay(index) + (label.empty() ? "" : " " + label);
}

}  // namespace host
