#pragma once
// The windows of the workplace exchange between file-mode databases: the
// export and the import of an exchange set, the database number and the
// synchronisation of the transfer tables.
#include "common/ui/FormFundament.h"
#include "exchange/files/ui/FormIE.h"
#include "exchange/files/workplace/Workplace.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lmw {
class TFormDuma;
}
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::exchange {

class TFormExport : public TFormIE {
  Q_OBJECT
 public:
  explicit TFormExport(QWidget* parent = nullptr);
  void Work() override;
};

class TFormImport : public TFormIE {
  Q_OBJECT
 public:
  explicit TFormImport(QWidget* parent = nullptr);
  void Work() override;
  void ButDirClick();
  void CBoxNotDecClick();
  void ButProtClick();
  void ButInfoClick();
  bool TestNumWP(bool visible);
  // After an import with "Автоматический пересчет остатков".
  void RecountStock();

  QPushButton *ButInfo, *ButProt;
  QGroupBox* GBoxOptCen;
  QCheckBox *CBoxBuhCen, *CBoxDadez, *CBoxStopStrange, *CBoxNotDec, *CBoxNotNum, *CBoxStopGrup;
  bool FSours = false;
  QWidget* infoBox = nullptr;  // the last information window
};

class TFormNumWP : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormNumWP(QWidget* parent = nullptr);
  void ButSaveClick();
  QLineEdit* EdWP;
  QPushButton *ButSave, *ButClose;
};

class TFormSinhro : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSinhro(QWidget* parent = nullptr);
  // The partner's number from EdNum; false (focus back) when no integer.
  bool EdNumExit();
  void ButWorkClick();
  void Work();
  QLineEdit* EdNum;
  QPushButton *ButWork, *ButExit;
  int32_t NewWP = 0;
};

void registerWorkplaceWindows(shell::WindowRegistry& r);

// The window "Информация" of an exchange (the screen font of the settings),
// replacing the owner's earlier one kept in box.
void ShowExchangeInfo(QWidget* owner, QWidget*& box, const QStringList& lines);
// The progress window of one run by stages, shown at its first step.
class RunProgress {
 public:
  explicit RunProgress(QWidget* owner);
  ~RunProgress();
  WpProgress fn();
  void hide();

 private:
  std::unique_ptr<TFormDuma> duma_;
};

}  // namespace lmw::exchange
