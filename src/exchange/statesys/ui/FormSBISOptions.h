#pragma once
// The settings windows of the e-document writers, opened from the cash-mode
// invoice's "Экспорт XML" menu without blocking it.
#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lmw {

namespace shell {
class WindowRegistry;
}

// The signer's group the two windows share.
struct TSignerEdits {
  QLineEdit *EdStatus = nullptr, *EdName1 = nullptr, *EdName2 = nullptr, *EdName3 = nullptr;
};

// "Настройки (СБИС/Европа)": the signer and the chain's goods codes.
class TFormSBISOptions : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSBISOptions(QWidget* parent = nullptr);
  QTableWidget* ValEdCode = nullptr;  // goods code = the buyer's code
  TSignerEdits Signer;
  QPushButton* ButSave = nullptr;
  void ButSaveClick();
};

// "Настройки (СБИС)" and "Настройки (СБИС/Табак)": per organisation.
class TFormSBISOptionsTobacco : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSBISOptionsTobacco(QWidget* parent = nullptr);
  QComboBox* ComBoxOrg = nullptr;  // "(по умолчанию)" (-1), then the organisations' card codes
  TSignerEdits Signer;
  QCheckBox *CBoxUsePrim = nullptr, *CBoxUseDog = nullptr, *CBoxUseInvers = nullptr, *CBoxNotNDS = nullptr,
            *CBoxMainNum = nullptr;
  QPushButton* ButSave = nullptr;
  void ComBoxOrgChange();
  void ButSaveClick();
};

// The two windows in the registry and the writers behind the invoice's menu.
void registerStateSysWindows(shell::WindowRegistry& r);

}  // namespace lmw
