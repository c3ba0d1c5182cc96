#pragma once
// TFormIE: the base window of the transfers of documents out of the store:
// the document kinds, the period, per kind a type, a counterparty and an
// account with their modes, the exchange folder and the conditions files
// "*.usl". It does no transfer itself: a descendant's Work reads the
// controls (ReadCond) and runs its own core.
#include <QString>

#include "common/ui/FormFundament.h"
#include "exchange/files/IECond.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace lmw::exchange {

class TFormIE : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormIE(QWidget* parent = nullptr);

  // The transfer; asked for by "Выполнить" after the question.
  virtual void Work() = 0;

  // Handlers.
  void ButDirClick();
  virtual void ButWorkClick();
  void ButSaveClick();
  void ButLoadClick();
  virtual void ButKlNklClick();
  void ButKlPrhClick();
  void ButShNklClick();
  void ButShPrhClick();

  // The controls into cond (modes, codes, type codes and indexes, period,
  // folder); false when a period edit holds no date (its focus is back).
  bool ReadCond();
  // cond into the controls (the period and WorkP aside).
  void ShowCond();
  TIECond cond;

  QTabWidget* PCOptions;
  QWidget *ShCom, *ShPrh, *ShNkl, *ShVnk, *ShRePr, *ShWork, *ShAc;
  QVBoxLayout* ComBox;  // the common page's column, for the descendants' groups
  QLineEdit *EdDir, *EdWorkP, *MEDataB, *MEDataE;
  QLabel *Label2, *Label3, *Label4;
  QPushButton *ButDir, *ButWork, *ButClose, *ButSave, *ButLoad;
  QCheckBox* CBoxAutoCalc;
  QCheckBox *CBoxUsePrh, *CBoxUseNkl, *CBoxUseVnk, *CBoxUseRePr, *CBoxUseWork, *CBoxUseAc;
  QComboBox *ComBoxTypeIndPrh, *ComBoxTypePrh, *ComBoxKlIndPrh, *ComBoxShIndPrh;
  QComboBox *ComBoxTypeIndNkl, *ComBoxTypeNkl, *ComBoxKlIndNkl, *ComBoxShIndNkl, *ComBoxNalIndNkl, *ComBoxWbIndNkl;
  QComboBox *ComBoxTypeIndVnk, *ComBoxTypeVnk;
  QComboBox *ComBoxTypeIndAc, *ComBoxTypeAc, *ComBoxTypeIndAcNal, *ComBoxTypeAcNal;
  QPushButton *ButKlPrh, *ButShPrh, *ButKlNkl, *ButShNkl;
  QLabel *LabKlPrh, *LabShPrh, *LabKlNkl, *LabShNkl;
  // The pages' columns, for the descendants' controls.
  QVBoxLayout *BoxPrh, *BoxNkl, *BoxVnk, *BoxAc;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The directory's choice in view 1 (accounts) or 3 (clients); -1 for none.
int32_t ChooseInDirectory(int view);

}  // namespace lmw::exchange
