// Counts heap allocations and mutex locks made anywhere in the process while counting is
// on: the global operator new and delete are replaced, and malloc, calloc, realloc, free and
// pthread_mutex_lock are interposed (the executable exports them, so the plug-in's calls,
// made through its dynamic symbol table, arrive here too).
#include "tests/realtime/AllocationCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace realtime {
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> locks{0};

void note(std::atomic<long>& counter) {
  if (counting.load(std::memory_order_relaxed)) counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void startCounting() {
  allocations = 0;
  locks = 0;
  counting = true;
}
Counts stopCounting() {
  counting = false;
  return {allocations.load(), locks.load()};
}

}  // namespace realtime

extern "C" {
void* malloc(std::size_t size) {
  realtime::note(realtime::allocations);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  realtime::note(realtime::allocations);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  realtime::note(realtime::allocations);
  return __libc_realloc(p, size);
}
void free(void* p) {
  if (p) realtime::note(realtime::allocations);
  __libc_free(p);
}
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  using Lock = int (*)(pthread_mutex_t*);
  static Lock next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  realtime::note(realtime::locks);
  return next(mutex);
}
}

void* operator new(std::size_t size) {
  realtime::note(realtime::allocations);
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
