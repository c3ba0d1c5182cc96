#pragma once
// "Выбор товара": one goods item picked by code with a quantity in pieces or
// packs, over all stock batches of the goods. The caller reads the goods-card
// buffer after "Сохранить".
#include <functional>

#include "common/ui/FormFundament.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace lmw {

class TStGCollect;
class TStGGrid;

class TFormTSel : public TFormFundament {
 public:
  // Baza: the owner's goods list.
  explicit TFormTSel(TStGCollect& baza, QWidget* parent = nullptr);

  // Fills the goods-card buffer for a code and gives the goods identity;
  // by default from the owner's goods list.
  std::function<int32_t(double code)> SelectInfoT;

  QLineEdit *EdKod = nullptr, *EdMP = nullptr, *EdKol = nullptr;
  QLabel *LabName = nullptr, *LabOst = nullptr, *LabCen = nullptr, *LabMP = nullptr;
  QPushButton *BitBtnSave = nullptr, *BitBtnClose = nullptr;
  TStGGrid* StGSel = nullptr;
  QStatusBar* SBarInfo = nullptr;
  QString OldKod, OldMP, OldKol;

  void EdKodEnter();
  void EdKodExit();
  void EdMPEnter();
  void EdMPExit();
  void EdKolEnter();
  void EdKolExit();
  void StGSelSelectCell(int row);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void showGoods();
  void listBatches(double code, int32_t uid);
  void spread();
  void quantityExit(QLineEdit* ed, const QString& old, bool packs);
  TStGCollect& baza_;
};

}  // namespace lmw
