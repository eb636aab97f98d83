#pragma once
/// The about window: the program's name, version and build date over a picture.
#include "frame/titled_window.h"

namespace caromin {

class AboutWindow final : public TitledWindow {
 public:
  static constexpr WindowId kId = WindowId::About;
  explicit AboutWindow(ProgramServices& program);
  void load() override;

  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control picture;         ///< Image2
  Control nameLabel;       ///< Label2
  Control versionLabel;    ///< Label3
  Control mottoLabel;      ///< Label4
  Control authorLabel;     ///< Label5
  Control freewareLabel;   ///< Label6
  Control buildDateLabel;  ///< Label7
  Control usageLabel;      ///< Label8
};

}  // namespace caromin
