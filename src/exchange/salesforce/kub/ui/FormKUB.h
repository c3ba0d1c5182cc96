#pragma once
// The КУБ member of the sales-force exchange windows: folders only (the
// exchange folder and the handheld folder, no FTP), three goods-group
// lists (goods, trade equipment, packing), the warehouse accounts of the
// working branch and its two branches with their codes, the excluded
// clients; "Загрузить в папку обмена" builds the zipped package in the
// outbox, "Обработать" turns the handhelds' archives into packages.
#include <memory>

#include "exchange/salesforce/shared/ui/FormSfa.h"

namespace lmw::sfa {

struct KubState;
struct KubProfile;

class TFormKUB : public TFormSfa {
  Q_OBJECT
 public:
  explicit TFormKUB(QWidget* owner = nullptr);
  ~TFormKUB() override;
  void ExportAll() override;
  void ButLoadClick() override;
  void LoadKubProfile();
  void SaveKubProfile();
  void ButDir2Click();

  QLineEdit* EdPadDir = nullptr;
  QPushButton* ButDir2 = nullptr;
  QListWidget *CLBoxTO = nullptr, *CLBoxFas = nullptr;
  QComboBox *ComBoxSh1 = nullptr, *ComBoxSh2 = nullptr;
  QLineEdit *EdCodeR = nullptr, *EdCodeF1 = nullptr, *EdCodeR1 = nullptr, *EdCodeF2 = nullptr, *EdCodeR2 = nullptr;
  QLineEdit* EdNotKl = nullptr;
  std::unique_ptr<KubState> State;

 protected:
  void RunAuto() override;

 private:
  KubProfile controls() const;
  void fillState();
};

}  // namespace lmw::sfa
