#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tests/hostile/RealtimeProbe.h"
#include "tests/realtime/AllocationCounter.h"

namespace hostile {
namespace {

// Shared with the forked child: it has no system calls left to send a report with.
struct Report {
  long createAllocations;
  long allocations;
  long locks;
  long trapped;     // system calls trapped while counting, the probe's own included
  int numbers[32];  // the first system call numbers trapped
};

Report* report = nullptr;
// Read inside a signal handler, hence the type. Calls trapped while it is 0 still fail but are not
// counted.
volatile sig_atomic_t counting = 0;

void onSigsys(int, siginfo_t* info, void* context) {
  if (counting) {
    // `trapped` goes on past 32, so the total stays right when the list is full.
    if (report->trapped < 32) report->numbers[report->trapped] = info->si_syscall;
    ++report->trapped;
  }
  // The call fails instead of running; the child ends right after the counted work.
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RAX] = -ENOSYS;
}

// Allows only what ends the process or returns from the trap handler; every other system
// call raises SIGSYS.
bool trapSystemCalls() {
#if defined(__x86_64__)
  // The architecture is checked first because system call numbers depend on it. Jump offsets count
  // instructions to skip: the exit_group test skips 3, the next two tests and the trap, and lands
  // on the final allow. A test added in between means recounting them.
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit_group, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rt_sigreturn, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                               filter};
  struct sigaction action {};
  action.sa_sigaction = onSigsys;
  action.sa_flags = SA_SIGINFO;
  // The handler goes in before the filter, which would trap sigaction itself. Without privileges
  // the kernel accepts a filter only after PR_SET_NO_NEW_PRIVS.
  if (sigaction(SIGSYS, &action, nullptr) != 0) return false;
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
#else
  return false;
#endif
}

}  // namespace

ProbeResult probeRealtime(const std::function<const void*()>& create,
                          const std::function<void()>& work, const std::function<void()>& destroy) {
  ProbeResult result;
  void* shared =
      mmap(nullptr, sizeof(Report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    result.detail = "no shared memory for the report";
    return result;
  }
  report = static_cast<Report*>(shared);
  std::memset(report, 0, sizeof *report);
  std::fflush(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    realtime::startCounting();
    const void* made = create();
    report->createAllocations = realtime::stopCounting().allocations;
    if (!made || !trapSystemCalls()) _exit(3);
    realtime::startCounting();
    counting = 1;
    syscall(SYS_getppid);  // one call the trap must see
    work();
    counting = 0;
    const realtime::Counts counts = realtime::stopCounting();
    report->allocations = counts.allocations;
    report->locks = counts.locks;
    syscall(SYS_exit_group, 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.available = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.detail = WIFSIGNALED(status)
                        ? "the probed child died of signal " + std::to_string(WTERMSIG(status))
                        : "the probed child could not set up its counters (exit " +
                              std::to_string(WEXITSTATUS(status)) + ")";
    munmap(shared, sizeof(Report));
    return result;
  }
  result.proven =
      report->createAllocations > 0 && report->trapped >= 1 && report->numbers[0] == SYS_getppid;
  result.allocations = report->allocations;
  result.locks = report->locks;
  result.systemCalls = report->trapped - 1;
  for (long i = 1; i < report->trapped && i < 32; ++i)
    result.detail += (i > 1 ? ", " : "system calls ") + std::to_string(report->numbers[i]);
  if (!result.proven)
    result.detail = "the counters did not see the plug-in's creation (" +
                    std::to_string(report->createAllocations) +
                    " allocations) or the trapped probe call";
  munmap(shared, sizeof(Report));
  (void)destroy;  // the child's instance ends with the child
  return result;
}

}  // namespace hostile
