#pragma once
// "Передача информации на КПК": the folder and file name of a handheld
// export, remembered per workplace, and the emptying of the folder.
#include "common/ui/FormFundament.h"
#include "exchange/handhelds/files/MobFileName.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw::handheld {

class TFormMobDial : public TFormFundament {
 public:
  explicit TFormMobDial(const MobDialogRequest& r, QWidget* parent = nullptr);
  void FormShow();
  void ButOkClick();
  void ButDirClick();
  void ButClearClick();
  QString IniKeyName() const { return req_.keyBase; }
  // The folder and the completed name after "Продолжить", else empty.
  QString Result() const { return result_; }

  QLabel *Label1, *Label2;
  QLineEdit *EdMobDir, *EdMobName;
  QPushButton *ButDir, *ButOk, *ButExit, *ButClear;

 private:
  MobDialogRequest req_;
  QString result_;
};

// Installs the window as the handheld file dialog of GetMobFileName, and
// the watch of the Esc key that the archive unpacking polls.
void installHandheldUi();

}  // namespace lmw::handheld
