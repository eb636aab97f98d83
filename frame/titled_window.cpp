/*
 * Builds the frameless base window: controls are placed from the given width, the close image
 * closes the window through the program, and the title label's press and release with the drag
 * timer's ticks drive a TitleDrag whose offset lives in the shared shot state's trackPoint.
 */
#include "frame/titled_window.h"

#include "frame/title_row.h"

namespace caromin {

TitledWindow::TitledWindow(ProgramServices& program, std::string name, WindowId id,
                           std::u16string title, int width, int height)
    : Window(program, std::move(name)),
      titleLabel(*this, "Label1", ControlKind::Label, {0, 0, width - kCloseImageSize, kTitleHeight},
                 std::move(title), titleLabelLook()),
      closeImage(*this, "Image1", ControlKind::Image,
                 {width - kCloseImageSize, 0, kCloseImageSize, kCloseImageSize}, {},
                 pictureLook("close")),
      dragTimer(program.desktop().scheduler(), "Timer1", 1, false),
      program_(program),
      drag_(*this, dragTimer, program.state().shot.trackPoint, [this] {
        // Keeps the last pointer reading in cursor_ and hands it to the drag, which reads it on
        // press and on every tick.
        cursor_ = desktop().cursorPos();
        return cursor_;
      }) {
  setRect({0, 0, width, height});
  on(WindowEvent::Click, "Image1", [this, id] { closeFromTitleRow(program_, id); });
  on(WindowEvent::MouseDown, "Label1", [this] { drag_.press(); });
  on(WindowEvent::MouseUp, "Label1", [this] { drag_.release(); });
  bindTimer(dragTimer, [this] { drag_.step(); });
}

void TitledWindow::loadTitleRow() {
  layoutTitleRow(*this, titleLabel, closeImage);
  dragTimer.setEnabled(false);
}

}  // namespace caromin
