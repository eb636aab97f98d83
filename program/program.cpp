/*
 * Keeps one slot per window id, fills it through create when a window is first loaded, and empties
 * it when the window is unloaded. A window that is closed is moved into closed_ and destroyed only
 * when the outermost runEvent returns, so a handler that closes its own window keeps running on a
 * live object. active_ follows the focused window and is cleared when that window goes. After
 * endProgram sets ended_, runEvent runs nothing and show makes nothing visible.
 */
#include "program/program.h"

#include "info/about_window.h"
#include "info/help_window.h"
#include "magnifier/magnifier.h"
#include "panel/main_panel.h"
#include "settings/calibration_window.h"
#include "settings/preferences_file.h"
#include "settings/save_record_dialog.h"

namespace caromin {

Program::Program(Desktop& desktop, WindowObserver& observer, Language language)
    : desktop_(desktop), observer_(observer) {
  state_.language = language;
}

Program::~Program() {
  // Destroy windows (and their timers) while the program is still whole.
  closed_.clear();
  // Reset one by one from the last id to the first, instead of leaving the order to the array's
  // destructor.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) it->reset();
}

std::unique_ptr<Window> Program::create(WindowId id) {
  switch (id) {
    case WindowId::MainPanel:
      return std::make_unique<MainPanel>(*this);
    case WindowId::Help:
      return std::make_unique<HelpWindow>(*this);
    case WindowId::About:
      return std::make_unique<AboutWindow>(*this);
    case WindowId::Magnifier:
      return std::make_unique<Magnifier>(*this);
    case WindowId::Calibration:
      return std::make_unique<CalibrationWindow>(*this);
    case WindowId::SaveRecord:
      return std::make_unique<SaveRecordDialog>(*this);
  }
  return nullptr;
}

void Program::start() {
  state_.preferences = PreferencesFile(desktop_).read();
  // Shown inside an event, so a window closed while the panel loads is kept until the event has
  // been handled.
  runEvent([this] { show(WindowId::MainPanel); });
}

MainPanel& Program::mainPanel() const {
  // The panel must exist: the pointer from get is dereferenced without a check.
  return *get<MainPanel>();
}

Window& Program::load(WindowId id) {
  // A reference to the slot, so that the created window is stored in the array itself.
  std::unique_ptr<Window>& slot = windows_[index(id)];
  if (!slot) {
    slot = create(id);
    Window& window = *slot;
    observer_.windowCreated(window);
    // The observer hears of the window before its load runs, and the load runs as an event of its
    // own, so a window it closes stays in closed_ until the outermost event ends.
    runEvent([&window] { window.load(); });
    return window;
  }
  return *slot;
}

Window& Program::show(WindowId id) {
  Window& window = load(id);
  // Loading may have closed it again (or ended the program).
  if (get(id) == &window && !ended_) {
    window.setVisible(true);
    activate(window);
  }
  return window;
}

void Program::unload(WindowId id) {
  std::unique_ptr<Window>& slot = windows_[index(id)];
  if (!slot) return;
  // Every way of closing a window sets its panel button back to the closed state.
  if (MainPanel* panel = get<MainPanel>(); panel != nullptr && id != WindowId::MainPanel)
    panel->showButtonClosed(id);
  // The save dialog reads the calibration window's fields: it never outlives them.
  if (id == WindowId::Calibration) unload(WindowId::SaveRecord);
  // The slot is emptied first, so get(id) already returns null while the observer is told.
  std::unique_ptr<Window> window = std::move(slot);
  // No timer of a window waiting in closed_ can fire.
  for (Timer* timer : window->timers()) timer->setEnabled(false);
  window->setVisible(false);
  if (active_ == window.get()) active_ = nullptr;
  observer_.windowDestroyed(*window);
  closed_.push_back(std::move(window));
  // Outside any event nothing can still be running on the window, so it is destroyed at once.
  if (eventDepth_ == 0) closed_.clear();
}

std::vector<Window*> Program::windows() const {
  std::vector<Window*> list;
  for (const auto& w : windows_)
    if (w) list.push_back(w.get());
  return list;
}

Window* Program::window(std::string_view name) const {
  for (const auto& w : windows_)
    if (w && w->name() == name) return w.get();
  // The first window in id order with that name, or null when none has it.
  return nullptr;
}

void Program::runEvent(const std::function<void()>& handler) {
  if (ended_) return;
  ++eventDepth_;
  handler();
  --eventDepth_;
  // Only the outermost event destroys the windows closed during it.
  if (eventDepth_ == 0) closed_.clear();
}

void Program::activate(Window& window) {
  // The observer hears of a focus change only when the window actually changes.
  if (active_ == &window) return;
  active_ = &window;
  observer_.windowChanged(window, WindowProperty::Focus);
}

void Program::endProgram() {
  if (ended_) return;
  ended_ = true;
  for (const auto& w : windows_)
    if (w)
      for (Timer* timer : w->timers()) timer->setEnabled(false);
  desktop_.endProgram();
}

void Program::activatePanel() {
  activate(mainPanel());
}

void Program::reclaimPanelFocus() {
  // Forgotten first, so that the focus is given again even where it was given last.
  active_ = nullptr;
  activatePanel();
}

void Program::keepPanelTopmost() {
  desktop_.keepTopmost(mainPanel());
}

void Program::showStatus(const std::u16string& text) {
  mainPanel().statusLine.setText(text);
}

std::u16string Program::dwellFieldText() {
  // If the window does not exist, loading it fills the dwell field from the confirmed calibration
  // first.
  return load<CalibrationWindow>().dwellField.text();
}

void Program::calibrationConfirmed() {
  mainPanel().startAfresh();
}

}  // namespace caromin
