// The class identifiers of an edition (four words in the identity table), as the interface
// lays them out on this platform.
#pragma once

#include "core/Edition.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

inline vst3::Uid classUid(const Vst3ClassWords& id) {
  return vst3::Uid::fromWords(id.l1, id.l2, id.l3, id.l4);
}
inline vst3::Uid processorUid(const Edition& edition) { return classUid(edition.vst3ProcessorId); }
inline vst3::Uid controllerUid(const Edition& edition) {
  return classUid(edition.vst3ControllerId);
}

}  // namespace vst3plugin
}  // namespace gw
