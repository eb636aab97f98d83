#include "program/program.h"

#include "info/about_window.h"
#include "info/help_window.h"
#include "magnifier/magnifier.h"
#include "panel/main_panel.h"
#include "settings/calibration_window.h"
#include "settings/save_record_dialog.h"

namespace caromin {

Program::Program(Desktop& desktop, WindowObserver& observer)
    : desktop_(desktop), observer_(observer) {}

Program::~Program() {
  // Destroy windows (and their timers) while the program is still whole.
  closed_.clear();
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) it->reset();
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
  runEvent([this] { show(WindowId::MainPanel); });
}

MainPanel& Program::mainPanel() const {
  return *get<MainPanel>();
}

Window& Program::load(WindowId id) {
  std::unique_ptr<Window>& slot = forms_[index(id)];
  if (!slot) {
    slot = create(id);
    Window& window = *slot;
    observer_.windowCreated(window);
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
  std::unique_ptr<Window>& slot = forms_[index(id)];
  if (!slot) return;
  // The save dialog reads the calibration window's fields: it never outlives them.
  if (id == WindowId::Calibration) unload(WindowId::SaveRecord);
  std::unique_ptr<Window> window = std::move(slot);
  for (Timer* timer : window->timers()) timer->setEnabled(false);
  window->setVisible(false);
  if (active_ == window.get()) active_ = nullptr;
  observer_.windowDestroyed(*window);
  closed_.push_back(std::move(window));
  if (eventDepth_ == 0) closed_.clear();
}

std::vector<Window*> Program::windows() const {
  std::vector<Window*> list;
  for (const auto& form : forms_)
    if (form) list.push_back(form.get());
  return list;
}

Window* Program::window(std::string_view name) const {
  for (const auto& form : forms_)
    if (form && form->name() == name) return form.get();
  return nullptr;
}

void Program::runEvent(const std::function<void()>& handler) {
  if (ended_) return;
  ++eventDepth_;
  handler();
  --eventDepth_;
  if (eventDepth_ == 0) closed_.clear();
}

void Program::activate(Window& window) {
  if (active_ == &window) return;
  active_ = &window;
  observer_.windowChanged(window, WindowProperty::Focus);
}

void Program::endProgram() {
  if (ended_) return;
  ended_ = true;
  for (const auto& form : forms_)
    if (form)
      for (Timer* timer : form->timers()) timer->setEnabled(false);
  desktop_.endProgram();
}

}  // namespace caromin
