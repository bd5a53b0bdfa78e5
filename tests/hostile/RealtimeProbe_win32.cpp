#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#include "tests/hostile/RealtimeProbe.h"

namespace hostile {
namespace {

// One counting stub per imported function. 32-bit: "lock inc dword [count]; jmp dword
// [target]" with absolute addresses. 64-bit, where those forms address relative to the
// instruction: the addresses go through r11, a scratch register that carries no argument:
// "mov r11, count; lock inc dword [r11]; mov r11, target; jmp qword [r11]".
#pragma pack(push, 1)
#if defined(_WIN64)
struct Stub {
  // The processor runs the struct as code, 2 + 8 + 4 + 2 + 8 + 3 = 27 bytes in a row; without the
  // packing, padding would land between the instructions.
  unsigned char movCount[2];
  volatile LONG* count;
  unsigned char lockInc[4];
  unsigned char movTarget[2];
  void** target;
  unsigned char jmp[3];

  void fill(volatile LONG* counter, void** destination) {
    const unsigned char movR11[2] = {0x49, 0xBB};
    const unsigned char inc[4] = {0xF0, 0x41, 0xFF, 0x03};
    const unsigned char jmpR11[3] = {0x41, 0xFF, 0x23};
    std::memcpy(movCount, movR11, sizeof movR11);
    std::memcpy(lockInc, inc, sizeof inc);
    std::memcpy(movTarget, movR11, sizeof movR11);
    std::memcpy(jmp, jmpR11, sizeof jmpR11);
    count = counter;
    target = destination;
  }
};
#else
// Packed to 3 + 4 + 2 + 4 = 13 bytes. Like the 64-bit form it leaves by a jump, not a call, so
// stack arguments and return address reach the real function untouched.
struct Stub {
  unsigned char lockInc[3];
  volatile LONG* count;
  unsigned char jmp[2];
  void** target;

  void fill(volatile LONG* counter, void** destination) {
    const unsigned char inc[3] = {0xF0, 0xFF, 0x05};
    const unsigned char jmpAbs[2] = {0xFF, 0x25};
    std::memcpy(lockInc, inc, sizeof inc);
    std::memcpy(jmp, jmpAbs, sizeof jmpAbs);
    count = counter;
    target = destination;
  }
};
#endif
#pragma pack(pop)

// The stub holds the addresses of `count` and `target`, so an entry must not move or be freed
// while its import slot is redirected.
struct Hooked {
  std::string name;
  volatile LONG count = 0;
  void* target = nullptr;
};

// A fixed size, since a growing array would move its entries. Once it is full, a further import
// makes hookImports fail.
constexpr std::size_t kMaxHooks = 512;
Hooked* hooks = nullptr;
std::size_t hookCount = 0;
HMODULE hookedModule = nullptr;

// Functions that only touch the memory they are given: no allocation, lock or system call.
bool isPure(const std::string& name) {
  static const char* const kPure[] = {"memcpy", "memmove", "memset",  "memcmp", "memchr",
                                      "strlen", "strcmp",  "strncmp", "strchr", "wcslen"};
  for (const char* p : kPure)
    if (name == p) return true;
  return false;
}

// Tells functions from data by the protection of the page they lie in. Redirecting a data import
// would make the plug-in read stub bytes as its variable.
bool isExecutable(void* address) {
  MEMORY_BASIC_INFORMATION info{};
  if (!VirtualQuery(address, &info, sizeof info)) return false;
  const DWORD exec =
      PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (info.Protect & exec) != 0;
}

// Redirects every function entry of the module's import table (data imports are left as
// they are) through a stub that counts its calls.
bool hookImports(HMODULE module) {
  // Hooking the same module twice would chain stub to stub and count each call double.
  if (hookedModule == module) return true;
  if (hookedModule) return false;  // one module per process
  auto* base = reinterpret_cast<unsigned char*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0) return false;
  hooks = new Hooked[kMaxHooks];
  auto* stubs = static_cast<Stub*>(VirtualAlloc(nullptr, sizeof(Stub) * kMaxHooks,
                                                MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  if (!stubs) return false;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name;
       ++d) {
    // The loader has overwritten the FirstThunk slots with resolved addresses, so names come from
    // the parallel OriginalFirstThunk list. Both pointers advance together, also past skipped
    // entries.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
        base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (hookCount == kMaxHooks) return false;
      // An import by ordinal has no name and is listed as, say, "#17", which kindOf puts under
      // system calls.
      std::string name =
          (names->u1.Ordinal & IMAGE_ORDINAL_FLAG)
              ? "#" + std::to_string(names->u1.Ordinal & 0xFFFF)
              : reinterpret_cast<const char*>(
                    reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
      void* target = reinterpret_cast<void*>(slots->u1.Function);
      if (!isExecutable(target)) continue;  // a data import such as _iob
      Hooked& h = hooks[hookCount];
      h.name = name;
      h.target = target;
      Stub& s = stubs[hookCount];
      // The stub must be complete before the slot points to it, as another thread may call through
      // the slot at once.
      s.fill(&h.count, &h.target);
      DWORD old = 0;
      // The slot may lie in a read-only page. The second VirtualProtect puts the old protection
      // back; it too needs somewhere to write, so `old` serves again.
      VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(&s);
      VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
      ++hookCount;
    }
  }
  FlushInstructionCache(GetCurrentProcess(), stubs, sizeof(Stub) * kMaxHooks);
  hookedModule = module;
  return true;
}

std::map<std::string, long> countsNow() {
  std::map<std::string, long> counts;
  for (std::size_t i = 0; i < hookCount; ++i) counts[hooks[i].name] = hooks[i].count;
  return counts;
}

enum class Kind { allocation, lock, system };

// Whole names decide allocations, fragments decide locks, and the rest is system: "HeapFree" is an
// allocation, "EnterCriticalSection" a lock, "QueryPerformanceCounter" system. A harmless function
// missing from isPure is therefore counted too.
Kind kindOf(const std::string& name) {
  static const char* const kAllocation[] = {
      "malloc",   "calloc",      "realloc",      "free",        "_strdup",    "HeapAlloc",
      "HeapFree", "HeapReAlloc", "VirtualAlloc", "VirtualFree", "LocalAlloc", "GlobalAlloc"};
  for (const char* a : kAllocation)
    if (name == a) return Kind::allocation;
  if (name.find("CriticalSection") != std::string::npos ||
      name.find("WaitFor") != std::string::npos || name.find("SRW") != std::string::npos ||
      name == "_lock" || name == "_unlock" || name.find("Mutex") != std::string::npos ||
      name.find("Semaphore") != std::string::npos || name.find("Event") != std::string::npos)
    return Kind::lock;
  return Kind::system;
}

}  // namespace

ProbeResult probeRealtime(const std::function<const void*()>& create,
                          const std::function<void()>& work, const std::function<void()>& destroy) {
  ProbeResult result;
  // The instance is made once before hooking, so that the module is loaded; the hooks then
  // count a second creation (proof that they see the plug-in) and the work.
  const void* first = create();
  if (!first) {
    result.detail = "no effect";
    return result;
  }
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<LPCSTR>(first), &module);
  destroy();
  if (!module || !hookImports(module)) {
    result.detail = "cannot redirect the plug-in's import table";
    return result;
  }
  result.available = true;
  const std::map<std::string, long> beforeCreate = countsNow();
  const void* made = create();
  const std::map<std::string, long> beforeWork = countsNow();
  long creationCalls = 0;
  for (const auto& [name, n] : beforeWork) creationCalls += n - beforeCreate.at(name);
  result.proven = creationCalls > 0;
  if (!made) {
    result.detail = "no effect";
    return result;
  }
  work();
  const std::map<std::string, long> afterWork = countsNow();
  destroy();
  for (const auto& [name, n] : afterWork) {
    const long calls = n - beforeWork.at(name);
    if (calls == 0 || isPure(name)) continue;
    switch (kindOf(name)) {
      case Kind::allocation: result.allocations += calls; break;
      case Kind::lock: result.locks += calls; break;
      case Kind::system: result.systemCalls += calls; break;
    }
    result.detail += (result.detail.empty() ? "" : ", ") + name + " x" + std::to_string(calls);
  }
  if (!result.proven) result.detail = "the stubs saw no call while an instance was created";
  return result;
}

}  // namespace hostile
