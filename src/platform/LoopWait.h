#pragma once

#include <chrono>

// Waits on the main thread while its event loop goes on: windows keep drawing and queued work,
// timers and the model's tasks keep running.
void waitInEventLoop(std::chrono::milliseconds duration);
