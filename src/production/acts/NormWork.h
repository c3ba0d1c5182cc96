#pragma once
// The production norm (recipe): which raw materials, and how much of each,
// one unit of a finished product consumes. A numbered document of the data
// folder written like an acceptance act (Work_1 header, a marker line and
// its lines) into the norms' files; it moves no stock, and its status
// button switches it active (f3) or inactive. The window wraps the core.
#include <QStringList>
#include <functional>

#include "docs/kind/DocAct.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

struct NormKind;

struct TNormHeaderTexts : TActHeaderTexts {
  QString LabProd;
};

class TNormWork : public TDocAct<TNormWork, NormKind> {
 public:
  explicit TNormWork(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Work_1 zw;
  TNormHeaderTexts Texts;
  QStringList PrintLines;
  // The askReason hook is never asked: norms post nothing.
  std::function<bool()> chooseProduct;

  // The norm keeps no autosave copy, filter or export, and has no
  // parties, print form or posting of stock.
  void AutoSave() override {}
  void DelTempFile() override {}
  void TestAutoSave() override {}
  void DocExport() override {}
  void LoadFilter() override {}
  void SaveFilter() override {}
  void PlClick(bool) override {}
  void SdClick() override {}
  void PrintBlank() override {}
  void InitVideoParam() override;
  void RedNew() override;
  void Red() override;
  void GetLoadParam() override;
  void ZagRefresh() override;
  void Print() override;

  // Saving: the product's cost taken first; "Изменить статус" (WorkClick)
  // writes the stored status.
  void Save() override;
  void Accept() override;
  void SaveClick() override;
  void WorkClick() override;
  Prihod_2 Product() const { return zw.tl(); }
  void SetProduct(const Prihod_2& t) { zw.setTl(t); }
  // The stored norm's status switched with the shown one's (message 91).
  void ToggleActive();

  // The goods list: a quantity typed.
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  bool EditNumExit(const QString& text);
  void MaskEditDataExit(const QString& text);
  void EdPrimExit(const QString& text);
  void BitBtnProdClick();
  void ZagSheetExit();
  void BazaSheetExit();
  void BodySheetExit();
  bool ControlDoc(int) const;
  bool ControlCen() const { return true; }

  QString StGBazaAsString(int ACol, int ARow) const;
  QString StGBodyAsString(int ACol, int ARow) const;
  QString PrintFilePath() const;

 private:
  friend class TDocKind<TNormWork, NormKind>;
  friend class TDocAct<TNormWork, NormKind>;
  void newHeader(const QString& productName);
};

extern template class TDocKind<TNormWork, NormKind>;
extern template class TDocAct<TNormWork, NormKind>;

}  // namespace lmw
