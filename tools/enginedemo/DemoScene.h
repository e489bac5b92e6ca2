#pragma once
// The drawing demo: a road ring with drifting cars laying tyre trails and smoke,
// the car art, world text and the UI primitives (fills, clipping, text in the game's
// languages). A tool for checking the renderer by eye; the game never uses it.

namespace enginedemo {

/// Builds the demo into the current scene. False when it cannot be built.
bool BuildDemoScene();

}  // namespace enginedemo
