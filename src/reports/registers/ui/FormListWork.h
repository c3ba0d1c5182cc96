#pragma once
// "Список приемо-сдаточных актов": the register of acceptance acts. The run
// is TListWork.
#include <functional>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ListWork.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace lmw::reports {

// The goods choice "Выбор товара из списка": the chosen goods code and name;
// false when cancelled. Unset, the window of the registry's class
// "TFormListBz" is shown modally and its properties "Model" and "ModelName"
// are read after OK.
using ProductChooser = std::function<bool(QWidget* owner, double& model, QString& name)>;
void SetProductChooser(ProductChooser c);

class TFormListWork : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormListWork(QWidget* parent = nullptr);
  void Work() override;
  void BKlClick();
  void ButTovClick();
  void CBoxTypeOnlyClick();
  void MenuVideoClick();

  TListWork Wk;
  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  QPushButton* ButTov;
  QLabel* LabTov;
  QCheckBox *CBoxTK, *CBoxTypeOnly;
  QComboBox* ComBoxTOnly;
  QWidget* LimFrame;
  QAction* MenuVideo;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool typesFilled_ = false;
};

}  // namespace lmw::reports
