#pragma once
/// The running program: the program-wide values, the six windows and their lifecycle. A
/// window is created when it is opened (or, for the calibration window, when its dwell field
/// is read) and discarded when it is closed; opening it again creates it anew.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "frame/program_services.h"
#include "platform/desktop.h"

namespace caromin {

class MainPanel;

class Program final : public ProgramServices {
 public:
  /// Tests and the scripted driver speak Chinese, the program's own language.
  Program(Desktop& desktop, WindowObserver& observer, Language language = Language::Chinese);
  ~Program() override;

  /// Creates and shows the main panel; a second instance shows its message and ends instead.
  void start();

  bool ended() const { return ended_; }
  /// The window, created and loaded (but not shown) when it does not exist yet.
  Window& load(WindowId id);
  template <class W>
  W& load() {
    return static_cast<W&>(load(W::kId));
  }
  using ProgramServices::get;
  MainPanel& mainPanel() const;

  /// The windows that exist, in the order of their ids.
  std::vector<Window*> windows() const;
  Window* window(std::string_view name) const;
  Window* activeWindow() const { return active_; }

  // ProgramServices
  ProgramState& state() override { return state_; }
  Window* get(WindowId id) const override { return windows_[index(id)].get(); }
  Window& show(WindowId id) override;
  void unload(WindowId id) override;
  void endProgram() override;
  void activatePanel() override;
  void reclaimPanelFocus() override;
  void keepPanelTopmost() override;
  void showStatus(const std::u16string& text) override;
  std::u16string dwellFieldText() override;
  void calibrationConfirmed() override;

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
  std::array<std::unique_ptr<Window>, 6> windows_;
  /// Windows closed during the current event, destroyed when it has been handled.
  std::vector<std::unique_ptr<Window>> closed_;
  Window* active_ = nullptr;
  int eventDepth_ = 0;
  bool ended_ = false;
};

}  // namespace caromin
