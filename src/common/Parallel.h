#pragma once
// Work shared out over a few threads: for large results whose columns can
// be made one by one, each by one thread.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace tovrin {

// Runs work(i) for every i in [0, n) on up to `threads` threads (the calling
// one among them), each taking the next index when it is free. The first
// exception thrown is raised here after all have stopped.
inline void ParallelFor(size_t n, size_t threads, const std::function<void(size_t)>& work) {
  threads = std::max<size_t>(1, std::min({threads, n, size_t(std::max(1u, std::thread::hardware_concurrency()))}));
  std::atomic<size_t> next{0};
  std::exception_ptr failed;
  std::mutex failedMutex;
  auto run = [&] {
    for (size_t i = next++; i < n; i = next++) {
      try {
        work(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failedMutex);
        if (!failed) failed = std::current_exception();
        next = n;
      }
    }
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
  if (failed) std::rethrow_exception(failed);
}

// Destroys `value` on a thread of its own: the memory of a large result goes
// back to the system while the reply is on its way, not before it.
template <typename T>
  requires(!std::is_lvalue_reference_v<T>)
void DestroyAside(T&& value) {
  std::thread([gone = std::move(value)] {}).detach();
}

}  // namespace tovrin
