/*
 * Registers BkgPanel with the panel registry, setting no UIManager reference.
 */
#include "game/ui/menu/BkgPanel.h"

#include "game/ui/framework/PanelRegistry.h"

ZORVAN_PANEL_UNREFERENCED(BkgPanel);
