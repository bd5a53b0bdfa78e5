#include "engine/GateEngine.h"

namespace gw {

GateEngine::GateEngine() = default;

void GateEngine::resetFilterState() {}

void GateEngine::processBlock(const SoundParameters&, const StepPattern&, HostTimeSource&, float,
                              const float*, float*, float*, std::int32_t, bool) {}

}  // namespace gw
