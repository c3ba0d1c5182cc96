#pragma once
// The receipt invoice window ("Приходные накладные"): navigator and editor
// of receipts over the receipt core (TPrh).
#include <functional>
#include <memory>

class QAction;

#include "docs/receipts/Prh.h"
#include "docs/ui/FormDocStandart.h"

namespace lmw {

namespace report {
class PreviewWidget;
class Report;
}  // namespace report

class TFormPrh : public TFormDocStandart {
 public:
  // The variants give their own core.
  using CoreMaker = std::function<std::unique_ptr<TPrh>(const QString& name, TStGCollect* baza, TStGCollect* body)>;
  explicit TFormPrh(QWidget* parent = nullptr, const QString& name = QString(), const CoreMaker& makeCore = nullptr);
  ~TFormPrh() override;

  TPrh& Prh() const { return *prh_; }

  QLineEdit *EdPrim = nullptr, *EditKursE = nullptr, *EdProcTR = nullptr, *EdProcN = nullptr;
  QComboBox *ComBoxOrg = nullptr, *CBoxRInd = nullptr;
  QCheckBox *CBoxReal = nullptr, *CBoxReturn = nullptr, *CBoxDivDat = nullptr, *CBoxMP = nullptr;
  QLabel *LabKursE = nullptr, *LabTR = nullptr, *LabSumTab = nullptr;
  QPushButton *SButPlata = nullptr, *SButPlan = nullptr, *SButMes = nullptr;
  // The goods-card buttons of the goods list, usable while editing.
  QPushButton *ButNewPos = nullptr, *ButEditPos = nullptr, *ButCopyPos = nullptr;
  // "Дата оплаты" and "Номер и дата с/ф поставщика".
  QLineEdit *MEdDataP = nullptr, *EdSfNom = nullptr, *EdSfDat = nullptr;
  // The quick goods search, going to the goods found.
  void MenuFindClick();
  // The window of messages to the sales representatives, on this receipt.
  void SButMesClick();
  QLabel* LabSum = nullptr;
  QAction* MenuInfoHistory = nullptr;
  // "Изменение зак.цен для бухгалтерии": offered while editing with the
  // accounting prices in use.
  QAction* MenuBuhSale = nullptr;
  // "История покупок" of the goods item selected in the goods list.
  void ShowHistory();
  // A text loader over the chosen file, in place of the lines.
  void LoadLines(void (TPrh::*load)(const QString&));
  // The payment confirmation of a receipt: the amount, date and note.
  bool PayDialog(TPrhPayRequest& q);

  // The output of the chosen print form on its page.
  void ShowBlank();
  report::PreviewWidget* BlankPreview = nullptr;

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;
  // "Получил " and "Сдал": the counterparty directory as a picker.
  void PlClick();
  void SdClick();

 protected:
  void PageLeaving(int page) override;
  // A receipt's sum is at the purchase prices its lines carry.
  QString DocSumText() const override;

 private:
  void bindGrids();
  std::unique_ptr<TPrh> prh_;
  std::shared_ptr<report::Report> shownReport_;  // the report the preview shows
};

// A print view into its text box; a view too large for the box shows
// message 236 and leaves the box empty (false).
bool LoadViewText(QPlainTextEdit* memo, const QStringList& lines);
// The print dialog of the HTML print page (pages to print); tests answer it.
std::function<bool(QWidget* parent, int pages)>& prhPrintDialog();

// "FormPrh", then "FormPrh_1", ... so that windows open at once keep their
// own autosave copies.
QString NextPrhWindowName();

}  // namespace lmw
