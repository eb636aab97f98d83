#include "settings/save_record_dialog.h"

#include "frame/title_row.h"
#include "platform/number_text.h"
#include "settings/calibration_derivation.h"
#include "settings/calibration_window.h"
#include "settings/exact_table_file.h"

namespace caromin {

namespace {
constexpr int kWidth = 4800;
constexpr int kHeight = 1335;
}  // namespace

SaveRecordDialog::SaveRecordDialog(ProgramServices& program)
    : Window(program, "Form6"),
      slotLabel(*this, "Label1", ControlKind::Label, {240, 120, 4095, 255},
                program.say(Text::SlotLabel)),
      slotField(*this, "Text1", ControlKind::TextField, {4200, 120, 330, 270}),
      titleLabel(*this, "Label2", ControlKind::Label, {360, 480, 1575, 255},
                 program.say(Text::TitleLabel)),
      titleField(*this, "Text2", ControlKind::TextField, {2040, 480, 2295, 270}),
      okButton(*this, "Command1", ControlKind::Button, {1320, 960, 735, 255},
               program.say(Text::Confirm)),
      cancelButton(*this, "Command2", ControlKind::Button, {2520, 960, 735, 255},
                   program.say(Text::Cancel)),
      program_(program),
      file_(program.desktop(), kDataFileLockWait, program.state().language) {
  setFramed(true);
  setCaption(program.say(Text::SaveCaption));
  setRect({0, 0, kWidth, kHeight});
  slotField.setMaxLength(1);
  titleField.setMaxLength(24);
  setTabOrder({"Text1", "Command1", "Command2", "Text2"});
  setFocus("Text1");
  on(WindowEvent::Click, "Command1", [this] { saveRecord(); });
  on(WindowEvent::Click, "Command2", [this] { program_.unload(kId); });
  on(WindowEvent::Close, "", [this] { program_.unload(kId); });
}

void SaveRecordDialog::load() {
  setRect(centredOnScreen(kWidth, kHeight, desktop().screenSizeTwips()));
}

void SaveRecordDialog::saveRecord() {
  Desktop& d = desktop();
  const std::u16string& slotText = slotField.text();
  if (slotText.empty()) {
    d.messageBox(program_.say(Text::SlotEmpty));
    return;
  }
  if (slotText.size() != 1 || slotText[0] < u'1' || slotText[0] > u'9') {
    d.messageBox(program_.say(Text::SlotNotANumber));
    slotField.setText({});
    return;
  }
  // The data file holds titles in code page 936, where such characters would become "?": the
  // user edits the title rather than find another text stored than the one typed.
  const std::u16string lost = titleCharactersLost(titleField.text());
  if (!lost.empty()) {
    d.messageBox(program_.say(Text::TitleLostBefore) + lost + program_.say(Text::TitleLostAfter));
    setFocus("Text2");
    return;
  }
  // The dialog closes with the calibration window, so its fields are the ones on screen.
  CalibrationWindow* fields = program_.get<CalibrationWindow>();
  if (fields == nullptr) return;
  // A field that is no 16-bit number would store garbage: refuse it as the confirm step does.
  const std::optional<SettingsRecord> record =
      fields->fieldsAsRecord(static_cast<i16>(slotText[0] - u'0'), titleField.text());
  if (!record) {
    d.messageBox(program_.say(Text::CalibrationInvalid));
    return;
  }

  if (const auto refusal = file_.refusalOfOddFile()) {
    d.messageBox(refusal->message);
    return;
  }
  if (!file_.exists()) {
    if (const auto error = file_.createEmpty()) {
      d.messageBox(error->message);
      return;
    }
    d.messageBox(program_.say(Text::DataFileCreated));
  }
  StrayBytes stray;
  if (const auto error = file_.writeRecord(*record, &stray)) {
    d.messageBox(error->message);
    return;
  }
  if (const auto notice = file_.strayBytesNotice(stray, program_.state().strayBytesToldAtLength))
    d.messageBox(*notice);
  // The exact values found for these fields go with the record; a record without them drops
  // what an older record of the slot had. Not kept, they are only a refinement: the record
  // itself stands.
  ExactTableFile(d).write(record->slot, fields->exactValuesOfFields());
  program_.unload(kId);
}

}  // namespace caromin
