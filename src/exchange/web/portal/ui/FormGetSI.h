#pragma once
// "Получение и обработка заказов": the portal's new orders fetched and
// stored, turned into invoices, their state sent back; the journal of the
// last 30 days with the operator's marks.
#include <memory>

#include "common/ui/FormFundament.h"
#include "exchange/web/portal/GetSI.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lmw::web {

class TFormGetSI : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormGetSI(QWidget* parent = nullptr);
  ~TFormGetSI() override;

  TGetSI& Core() { return *core_; }
  void LoadMag();  // the journal read and drawn
  void ButGetOfServerClick();
  void ButRunInvClick();
  void ButRegClick();
  void StGMagDblClick();
  void ButSincClick();
  // The cell text of the journal.
  static QString Cell(const TRecInvZag& z, int col);

  QPlainTextEdit* MemoInfo = nullptr;
  QTableWidget* StGMag = nullptr;
  QPushButton *ButGetOfServer = nullptr, *ButRunInv = nullptr, *ButReg = nullptr, *ButVideo = nullptr,
              *ButSinc = nullptr;

 private:
  void drawMag();
  std::unique_ptr<TGetSI> core_;
};

}  // namespace lmw::web
