#pragma once
// The SalesWorks exchange window: the skeleton with the seventeen extra
// price lists, the server's import and export folders, and the settings
// page of the merchandiser files, the warehouse and the main price list.
#include <array>
#include <memory>

#include "exchange/salesforce/shared/ui/FormSfa.h"

namespace lmw::sfa {

struct SwState;

class TFormSalesWorks : public TFormSfa {
  Q_OBJECT
 public:
  explicit TFormSalesWorks(QWidget* owner = nullptr);
  ~TFormSalesWorks() override;
  void ExportAll() override;
  void ButLoadClick() override;
  // Bound to no control: "Отправить отчет на FTP" is not on this window.
  void BSendRepClick() { SendFilesToFTP(); }

  QLineEdit *EdImport = nullptr, *EdExport = nullptr;
  std::array<QComboBox*, 17> ComBoxDopPrice{};
  std::array<QLineEdit*, 17> EdDopPrice{};
  QPlainTextEdit *MemoOptions = nullptr, *MemoOptions2 = nullptr;
  QLineEdit *EdDefMerchID = nullptr, *EdWarehCode = nullptr, *EdMainPriceID = nullptr, *EdControlCen = nullptr;
  QCheckBox *CBoxMainPrice = nullptr, *CBoxControlCen = nullptr;
  std::unique_ptr<SwState> State;

 protected:
  void applyProfile(const SfaProfile& p) override;
  void saveMore() override;
  QString sendDir() const override;
  QString receiveDir() const override;
  QString serverFolder(bool sending) const override;

 private:
  void fillState();
};

}  // namespace lmw::sfa
