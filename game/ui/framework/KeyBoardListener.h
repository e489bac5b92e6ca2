#pragma once
// The back key: Escape on the desktop, the platform back button on phones. Each active
// panel that reacts to it adds its handler when it is shown and removes it when hidden, so
// the chain holds the handlers of the active panels; each frame the key went down, every
// handler is called once, in the order they were added.
//
// Handlers may add or remove handlers while the chain is walked (a handler that closes its
// panel removes itself, the panel it opens adds one): a handler added during the walk waits
// for the next press, one removed before its turn is not called. Nothing allocates per walk.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

class KeyBoardListener final : public eng::Component {
 public:
  using OnBackKeyEvent = std::function<void()>;

  /// The handler chain; owners are the panels (any stable address).
  class Chain {
   public:
    void Add(const void* owner, OnBackKeyEvent fn);
    void Remove(const void* owner);
    int count() const;
    /// Calls the handlers as described above.
    void Invoke();

   private:
    struct Entry {
      const void* owner;
      OnBackKeyEvent fn;
      bool removed;
    };
    std::vector<Entry> entries_;
    int walking_ = 0;
  };

  Chain onBackKeyEvent;

  void Update() override;
};
