#include "program/program.h"

#include "info/form2.h"
#include "info/form3.h"
#include "magnifier/form4.h"
#include "panel/form1.h"
#include "settings/form5.h"
#include "settings/form6.h"

namespace caromin {

Program::Program(Desktop& desktop, WindowObserver& observer)
    : desktop_(desktop), observer_(observer) {}

Program::~Program() {
  // Destroy windows (and their timers) while the program is still whole.
  closed_.clear();
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) it->reset();
}

std::unique_ptr<Window> Program::create(FormId id) {
  switch (id) {
    case FormId::Form1:
      return std::make_unique<Form1>(*this);
    case FormId::Form2:
      return std::make_unique<Form2>(*this);
    case FormId::Form3:
      return std::make_unique<Form3>(*this);
    case FormId::Form4:
      return std::make_unique<Form4>(*this);
    case FormId::Form5:
      return std::make_unique<Form5>(*this);
    case FormId::Form6:
      return std::make_unique<Form6>(*this);
  }
  return nullptr;
}

void Program::start() {
  runEvent([this] { show(FormId::Form1); });
}

Form1& Program::form1() const {
  return *get<Form1>();
}

Window& Program::load(FormId id) {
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

Window& Program::show(FormId id) {
  Window& window = load(id);
  // Loading may have closed it again (or ended the program).
  if (get(id) == &window && !ended_) {
    window.setVisible(true);
    activate(window);
  }
  return window;
}

void Program::unload(FormId id) {
  std::unique_ptr<Window>& slot = forms_[index(id)];
  if (!slot) return;
  // The save dialog reads the calibration window's fields: it never outlives them.
  if (id == FormId::Form5) unload(FormId::Form6);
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
