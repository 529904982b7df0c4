#pragma once
// An interactable with no behaviour of its own: scenes listen to its events (a lever, a sign
// that lights up when pointed at).

#include "tovra/platform/xr/XRBaseInteractable.h"

namespace xr {

class XRSimpleInteractable : public XRBaseInteractable {};

}  // namespace xr
