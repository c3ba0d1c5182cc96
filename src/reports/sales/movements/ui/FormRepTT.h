/*
 * Declares a report window that owns its reader by value, so the results live as long as the
 * window, and a dialog that edits a client code apart from the global one until it is saved.
 */
#pragma once
// The monthly outlet report and its settings window (the write-off client).
#include <QDialog>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/movements/RepTT.h"

class QLabel;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepTT : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepTT(QWidget* parent = nullptr);
  void Work() override;
  // Passes on a pointer from Rep, which is not to be used once the window is gone.
  TReportTT* Find(int32_t Dat, int32_t Sh) { return Rep.Find(Dat, Sh); }
  void ButSetupClick();
  TRepTT Rep;
  QPushButton* ButSetup = nullptr;
};

class TFormTTSetup : public QDialog {
  Q_OBJECT
 public:
  explicit TFormTTSetup(QWidget* parent = nullptr);
  void ButKlClick();
  void ButSaveClick();
  int32_t newKod() const { return NewKod; }
  QLabel* LabKl = nullptr;
  QPushButton *ButKl = nullptr, *ButSave = nullptr, *ButCancel = nullptr;

 private:
  // The code being edited; the constructor loads the current one over this 0.
  int32_t NewKod = 0;
};

void registerRepTTWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
