#pragma once
// A plain background panel: a backdrop in the layout, with the base panel behaviour only.

#include "game/ui/framework/BasePanel.h"

class BkgPanel final : public BasePanel {};
