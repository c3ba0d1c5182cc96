#pragma once
// "Регулярные отчеты": the list of regular report definitions, edited,
// added, deleted and run; unattended by the start keys for one run kind.
#include "common/ui/FormFundament.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::orders {

struct RegRepDef;

class TFormRegularRep : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto MEMBER FlagAutoRep)
  Q_PROPERTY(int RepIndex MEMBER IndRep)
  Q_PROPERTY(int JobExitCode READ jobExitCode)

 public:
  TFormRegularRep(QWidget* parent, bool FlagAuto, int NewIndRep);

  void LoadReportSettings();
  void SaveReportSettings(const QString& section);
  void AddReport();
  void ButSaveClick();
  void DeleteReport();
  void SelectGroups();
  void RunReport();
  void RunReportsOfKind(int kind);
  int jobExitCode() const { return exitCode_; }

  bool FlagAutoRep = false;
  int IndRep = 0;
  QComboBox *ComBoxRep = nullptr, *ComBoxTypeRep = nullptr, *ComBoxIntRep = nullptr, *ComBoxCodeRep = nullptr;
  QLineEdit *EdName = nullptr, *EdMail = nullptr, *EdGroup = nullptr, *EdShSet = nullptr;
  QPushButton *ButSave = nullptr, *ButAdd = nullptr, *ButDel = nullptr, *ButSelGroup = nullptr, *ButRunRep = nullptr,
              *ButRepW = nullptr, *ButRepM = nullptr, *ButRepDec = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillNames(const QString& select);
  void enableRuns(bool on);
  RegRepDef onScreen() const;
  bool shown_ = false;
  int exitCode_ = 0;
};

// The window, and the stock and movement reports the definitions drive.
void registerRegularReportWindows(shell::WindowRegistry& r);

}  // namespace lmw::orders
