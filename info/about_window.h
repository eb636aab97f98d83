#pragma once
/// The about window: the program's name, version and build date over a picture.
#include "frame/titled_window.h"

namespace caromin {

class AboutWindow final : public TitledWindow {
 public:
  static constexpr WindowId kId = WindowId::About;
  explicit AboutWindow(ProgramServices& program);
  void load() override;

  Control picture;
  Control nameLabel;
  Control versionLabel;
  Control mottoLabel;
  Control authorLabel;
  Control freewareLabel;
  Control buildDateLabel;
  Control usageLabel;
};

}  // namespace caromin
