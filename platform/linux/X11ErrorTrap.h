// Xlib has one error handler per process, and its default one ends the process. The editor's
// windows live on display connections of their own: each registers its connection here
// while it is open, and one shared handler, installed with the first registration, takes the
// errors of registered connections (counting them) and passes every other error to the
// handler that was installed before it, so the host's own error handling is untouched. The
// earlier handler comes back with the last unregistration, if ours is still the one
// installed; a handler installed after ours stays, and ours stays ready for it to pass
// errors on to. The next first registration installs ours on top again.
#pragma once

#include <X11/Xlib.h>

namespace platform {

class X11ErrorTrap {
 public:
  // Registers `display`; check registered(): false when too many connections are open.
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  bool registered() const { return slot_ >= 0; }
  // Errors of this connection so far; requests not yet synchronised may add more.
  unsigned long errors() const;

 private:
  int slot_ = -1;
};

}  // namespace platform
