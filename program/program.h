#pragma once
/// The running program: the program-wide values, the six windows and their lifecycle. A
/// window is created when it is opened (or, for the calibration window, when its dwell field
/// is read) and discarded when it is closed; opening it again creates it anew.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "platform/window.h"
#include "state/program_state.h"

namespace caromin {

enum class WindowId { MainPanel, Help, About, Magnifier, Calibration, SaveRecord };

class MainPanel;

class Program final : public WindowHost {
 public:
  Program(Desktop& desktop, WindowObserver& observer);
  ~Program() override;

  /// Creates and shows the main panel; a second instance shows its message and ends instead.
  void start();

  ProgramState& state() { return state_; }
  bool ended() const { return ended_; }
  /// Ends the program at once: no further event is handled.
  void endProgram();

  /// The window if it exists (shown or hidden), else nullptr.
  Window* get(WindowId id) const { return forms_[index(id)].get(); }
  /// The window, created and loaded (but not shown) when it does not exist yet.
  Window& load(WindowId id);
  /// The window, loaded if needed, then shown.
  Window& show(WindowId id);
  /// Closes the window: it is hidden, its timers stop and it is discarded once the current
  /// event has been handled. Closing a window that does not exist does nothing.
  void unload(WindowId id);

  template <class F>
  F* get() const {
    return static_cast<F*>(get(F::kId));
  }
  template <class F>
  F& load() {
    return static_cast<F&>(load(F::kId));
  }
  MainPanel& mainPanel() const;

  /// The windows that exist, in form order.
  std::vector<Window*> windows() const;
  Window* window(std::string_view name) const;
  Window* activeWindow() const { return active_; }

  // WindowHost
  Desktop& desktop() override { return desktop_; }
  WindowObserver& observer() override { return observer_; }
  void runEvent(const std::function<void()>& handler) override;
  void activate(Window& window) override;

 private:
  static std::size_t index(WindowId id) { return static_cast<std::size_t>(id); }
  std::unique_ptr<Window> create(WindowId id);

  Desktop& desktop_;
  WindowObserver& observer_;
  ProgramState state_;
  std::array<std::unique_ptr<Window>, 6> forms_;
  /// Windows closed during the current event, destroyed when it has been handled.
  std::vector<std::unique_ptr<Window>> closed_;
  Window* active_ = nullptr;
  int eventDepth_ = 0;
  bool ended_ = false;
};

}  // namespace caromin
