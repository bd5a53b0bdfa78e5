/*
 * Runs the gate's editor inside a window that the host supplies. The host calls create first,
 * which accepts the platform's own window API and nothing else, then setParent, which opens the
 * editor and starts a 30 ms idle tick. destroy stops the tick and closes the editor, and setParent
 * then fails until the next create. The tick comes from a host timer or from ownTimer_; timer_
 * holds CLAP_INVALID_ID unless the host's is in use.
 */
#include "clap/ClapEditor.h"

#include <cmath>
#include <cstring>

#include "editor/EditorPreferences.h"

namespace gw {
namespace {
constexpr std::uint32_t kIdleMs = 30;
}

ClapEditor::ClapEditor(EditedEffect& effect, const clap_host_t* host)
    : host_(host), editor_(effect, true) {
  if (host && host->get_extension) {
    hostTimers_ = static_cast<const clap_host_timer_support_t*>(
        host->get_extension(host, CLAP_EXT_TIMER_SUPPORT));
    hostGui_ = static_cast<const clap_host_gui_t*>(host->get_extension(host, CLAP_EXT_GUI));
  }
  // The CLAP editions are new: they offer every scale and look, from the user's default.
  editor_.offerScalesAndLooks(loadUserPreferences(defaultPreferences(false)));
  editor_.setWindowWatch([this](int descriptor) { watchDescriptor(descriptor); });
  editor_.setResizeRequest([this](int width, int height) {
    // The signs are checked before the casts, since a negative size would turn into a huge
    // unsigned one.
    return hostGui_ && width > 0 && height > 0 &&
           hostGui_->request_resize(host_, static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height));
  });
}

bool ClapEditor::setScale(double factor) {
  if (!(std::isfinite(factor) && factor > 0.0)) return false;
  editor_.setHostScale(factor);
  return true;
}

// Closes the editor while all members still exist: its callbacks use watchedFd_, which is declared
// after editor_ and so would be gone before editor_'s own destructor ran.
ClapEditor::~ClapEditor() { destroy(); }

const char* ClapEditor::windowApi() {
#if defined(_WIN32)
  return CLAP_WINDOW_API_WIN32;
#else
  return CLAP_WINDOW_API_X11;
#endif
}

bool ClapEditor::isApiSupported(const char* api, bool floating) const {
  return !floating && api && std::strcmp(api, windowApi()) == 0;
}

bool ClapEditor::create(const char* api, bool floating) {
  if (!isApiSupported(api, floating)) return false;
#if !defined(_WIN32)
  // setParent insists on created_, so this is set before a window can report its descriptor.
  if (host_ && host_->get_extension)
    hostFds_ = static_cast<const clap_host_posix_fd_support_t*>(
        host_->get_extension(host_, CLAP_EXT_POSIX_FD_SUPPORT));
#endif
  created_ = true;
  return true;
}

void ClapEditor::destroy() {
  stopIdle();
  editor_.close();
  created_ = false;
}

bool ClapEditor::size(std::uint32_t& width, std::uint32_t& height) {
  if (editor_.width() <= 0 || editor_.height() <= 0) return false;
  width = static_cast<std::uint32_t>(editor_.width());
  height = static_cast<std::uint32_t>(editor_.height());
  return true;
}

bool ClapEditor::setParent(const clap_window_t* window) {
  if (!created_ || !window || !window->api || std::strcmp(window->api, windowApi()) != 0)
    return false;
#if defined(_WIN32)
  void* parent = window->win32;
#else
  void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->x11));
#endif
  if (!parent) return false;
  editor_.open(parent);
  if (!editor_.isOpen()) return false;
  startIdle();
  return true;
}

void ClapEditor::startIdle() {
  // A second setParent without a destroy would otherwise leave the earlier timer registered with
  // its id lost.
  stopIdle();
  if (hostTimers_ && hostTimers_->register_timer(host_, kIdleMs, &timer_)) return;
  // Clears whatever a refused registration may have written, so that stopIdle does not unregister
  // a timer that was never granted.
  timer_ = CLAP_INVALID_ID;
  ownTimer_.start(kIdleMs, &ClapEditor::ownTimer, this);
}

void ClapEditor::stopIdle() {
  if (timer_ != CLAP_INVALID_ID && hostTimers_) hostTimers_->unregister_timer(host_, timer_);
  timer_ = CLAP_INVALID_ID;
  ownTimer_.stop();
}

void ClapEditor::onTimer(clap_id id) {
  if (id == timer_ && editor_.isOpen()) editor_.idle();
}

void ClapEditor::watchDescriptor(int descriptor) {
  if (watchedFd_ >= 0 && hostFds_ && hostFds_->unregister_fd)
    hostFds_->unregister_fd(host_, watchedFd_);
  watchedFd_ = -1;
  if (descriptor >= 0 && hostFds_ && hostFds_->register_fd &&
      hostFds_->register_fd(host_, descriptor, CLAP_POSIX_FD_READ))
    watchedFd_ = descriptor;
}

void ClapEditor::onFd(int fd, clap_posix_fd_flags_t flags) {
  // The sign test matters: watchedFd_ is -1 when nothing is watched, and an fd of -1 would match
  // it.
  if (fd < 0 || fd != watchedFd_) return;
  // Tested before the read flag, so when both are set the watch ends and the waiting events are
  // left to the idle.
  if ((flags & CLAP_POSIX_FD_ERROR) != 0) {
    watchDescriptor(-1);
    return;
  }
  if ((flags & CLAP_POSIX_FD_READ) != 0) editor_.processWindowEvents();
}

void ClapEditor::ownTimer(void* self) {
  auto* editor = static_cast<ClapEditor*>(self);
  if (editor->editor_.isOpen()) editor->editor_.idle();
}

void ClapEditor::parameterChanged(std::int32_t index, float value) {
  editor_.setParameter(index, value);
}

}  // namespace gw
