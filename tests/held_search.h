// An observer that holds a search at its first look around until the test
// has asked it to stop: the stop then meets a search that is surely running.
#pragma once

#include <condition_variable>
#include <mutex>

#include "engine/engine.h"

class HeldSearch : public engine::SearchObserver {
  public:
    void KeepAlive() override {
        std::unique_lock lock(mutex);
        running = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false, released = false;
};
