#pragma once
// "Расходные накладные (комплектация)": the cash-mode invoice entered as
// kits, and its kit dialog "Добавление комплекта".
#include "docs/cash/ui/FormNaklNal.h"
#include "production/kits/NaklComplect.h"

class QAction;
class QComboBox;
class QLineEdit;

namespace lmw {

class TFormNewComplect : public QDialog {
  Q_OBJECT
 public:
  explicit TFormNewComplect(QWidget* parent = nullptr);
  QComboBox *ComBoxName = nullptr, *ComBoxSize = nullptr, *ComBoxColor = nullptr, *ComBoxArt2 = nullptr,
            *ComBoxArt3 = nullptr;
  QLineEdit* EdKol = nullptr;
  QPushButton *ButSave = nullptr, *ButNotSave = nullptr;
  // The result of "Сохранить": the product's goods record with the typed
  // quantity in kl and the chosen attributes.
  Baz Result;
  void ButSaveClick();

 private:
  std::vector<Baz> products_;
};

class TFormNaklComplect : public TFormNaklNal {
  Q_OBJECT
 public:
  explicit TFormNaklComplect(QWidget* parent = nullptr);
  TNaklComplect& Kit() const { return static_cast<TNaklComplect&>(Nakl()); }
  QMenu* PMenuBody = nullptr;
  QAction *MenuIns = nullptr, *MenuDel = nullptr;
  QCheckBox* CBoxVid = nullptr;
  // "Добавить": the kit dialog, then the kit; false when none was added.
  bool MenuInsClick();
  void ApplyButtonStatus(int status) override;
};

}  // namespace lmw
