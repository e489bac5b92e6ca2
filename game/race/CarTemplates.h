#pragma once
// Start-up's check that every car of the car table can be made: its template exists, builds
// and carries the car component. A race spawns cars from these templates mid-game, where a
// broken one would leave a race without its car.

#include <string>

class CarTemplates final {
 public:
  /// Builds each car's template once, inactive, and throws the trees away. Returns the first
  /// problem as "<template path>: what is wrong", or the empty text when every car builds.
  static std::string FirstProblem();
};
