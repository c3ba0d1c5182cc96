#pragma once
// The window that books the service-station program's Excel reports as
// money operations.
#include "common/ui/FormFundament.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lmw::outside {

class TFormLoadAP : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormLoadAP(QWidget* owner = nullptr);
  ~TFormLoadAP() override;
  void ButSelFileClick();
  void ButLoadClick();

  QComboBox* ComBoxOrg = nullptr;
  QLineEdit* EdFile = nullptr;
  QPushButton* ButSelFile = nullptr;
  QComboBox* ComBoxType = nullptr;
  QDateEdit* DTPRepTov = nullptr;
  QPushButton* ButLoad = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace lmw::outside
