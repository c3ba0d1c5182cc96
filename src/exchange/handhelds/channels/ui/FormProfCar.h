#pragma once
// "Пакетная загрузка КПК экспедитора": a car's profile, its clients and
// invoices loaded into the handheld's folder, and the handheld's answer
// taken into the money operations and the dispatch journal.
#include "common/ui/FormFundament.h"
#include "exchange/handhelds/channels/ProfCar.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lmw::reps {

class TFormProfCar : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormProfCar(QWidget* parent = nullptr);
  ~TFormProfCar() override;

  QComboBox *ComBoxM = nullptr, *ComBoxMoney = nullptr;
  QPushButton *ButSave = nullptr, *ButDir = nullptr, *BLoadInPPC = nullptr, *ButDirInput = nullptr,
              *BInput = nullptr;
  QLineEdit *EdMobDir = nullptr, *EdInput = nullptr;
  QCheckBox* CBoxDatDir = nullptr;
  QTabWidget* PageControl1 = nullptr;
  TProfCar Core;

  void ComBoxMChange();
  void ButSaveClick();
  void BLoadInPPCClick();
  void BInputClick();

 private:
  CarProfile shown() const;
  void pickFolder(QLineEdit* ed);
};

}  // namespace lmw::reps
