#pragma once
// The kit assembly invoice: a cash-mode sales invoice whose lines come as
// kits of a finished product (size, colour, two articles, quantity), each
// expanded into its components by the product's newest saved norm, taken
// from the batches of the issuing account. The kit line carries the kit's
// quantity in `sum` and moves no stock (its kol is 0); saving and posting
// are the cash invoice's.
#include <QColor>

#include "docs/cash/NaklNal.h"

namespace lmw {

// A kit line: its rounded code is its own group.
bool IsKitLine(const Prihod_2& t);

class TNaklComplect : public TNaklNal {
 public:
  explicit TNaklComplect(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);
  static constexpr int32_t kStatusKit = 32;

  bool Expanded = false;  // "Развернутый вид"
  QStringList PrintLines;

  void RedNew() override;
  void Red() override;
  void GetLoadParam() override;
  void Print() override;
  void PrintS() override { Print(); }
  void PrintBlank() override;
  // The kit window has no goods list page to fill the lines from.
  void BazaSheetExit() override {}
  void BodySheetExit() override {}

  bool AddKit(int32_t size, int32_t color, double code, int32_t art2, int32_t art3, double price, double qty);
  void DeleteKit(const QString& key);
  void RebuildKits();
  // "Удалить": the whole kit of the selected line.
  void MenuDelClick(int row);

  // ---- The line grid ----
  QString StGBodyAsStringKit(int ACol, int ARow) const;
  QColor StGBodyAsColorKit(int ARow) const;
  bool StGBodyTestEdit(int ACol, int ARow) const;
  // Column 2 the kit quantity, 3 its price; false (BeepError) on no number.
  bool StGBodyInGrid(int ACol, int ARow, const QString& text);
};

}  // namespace lmw
