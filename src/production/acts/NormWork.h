#pragma once
// The production norm (recipe): which raw materials, and how much of each,
// one unit of a finished product consumes. A numbered document of the data
// folder written like an acceptance act (Work_1 header, a marker line and
// its lines) into the norms' files; it moves no stock, and its status
// button switches it active (f3) or inactive. The window wraps the core.
#include <QStringList>
#include <functional>

#include "docs/kind/DocKind.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

struct NormKind;

struct TNormHeaderTexts {
  QString EditNum, MaskEditData, LabProd, EdPrim, LabFlag1, LabFlag2;
};

class TNormWork : public TDocKind<TNormWork, NormKind> {
 public:
  explicit TNormWork(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Work_1 zw;
  TNormHeaderTexts Texts;
  QStringList ErrorList;
  QStringList PrintLines;
  qint64 MemoLimitBytes = 64LL * 1024 * 1024;

  std::function<void()> onZagRefresh;
  std::function<int32_t()> chooseNumber;
  std::function<bool()> chooseProduct;
  std::function<int(bool rewriteAllowed)> chooseSave;
  std::function<void(const QStringList&)> showErrors;
  std::function<bool(int work)> askReason;  // never asked: norms post nothing
  std::function<int(bool rewriteAllowed)> saveDialog;

  void Find(uint8_t FindKod, int32_t FNum) override;
  void Print() override;
  void PrintS() override { Print(); }
  void PrintBlank() override {}
  void RedNew() override;
  void Red() override;
  void ZagRefresh() override;
  void WriteFile() override;
  void Save() override;
  void Accept() override;
  void SaveClick() override;
  // "Изменить статус".
  void WorkClick() override;
  void PlClick(bool) override {}
  void SdClick() override {}
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void GetLoadParam() override;
  void InitVideoParam() override;
  void AutoSave() override {}
  void DelTempFile() override {}
  void TestAutoSave() override {}
  void DocExport() override {}
  void LoadFilter() override {}
  void SaveFilter() override {}
  bool ProvDocOn() override { return zw.f1(); }
  bool SaveDocOn() override { return zw.f2(); }
  int32_t GetDCode() override { return 8; }

  std::vector<Prihod_2> LineRows() const;
  Prihod_2 Product() const { return zw.tl(); }
  void SetProduct(const Prihod_2& t) { zw.setTl(t); }
  void WriteHere();
  void WriteNextFree(int32_t start);
  // The stored norm's status switched with the shown one's (message 91).
  void ToggleActive();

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
  void newHeader(const QString& productName);
};

extern template class TDocKind<TNormWork, NormKind>;

}  // namespace lmw
