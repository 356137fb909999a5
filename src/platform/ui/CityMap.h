#pragma once

#include "platform/Component.h"

// The city map on the screen: the frontend draws every active MapMarker into this UI node's
// rect, over the node's own image (the map's backdrop). Streets set the scale: the map shows the
// whole street grid, centred on the city's origin, north up.
class CityMap : public Component {};
