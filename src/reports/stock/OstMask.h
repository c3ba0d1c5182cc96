#pragma once
// Stock of one account grouped by name: under the first of the operator's
// masks a goods name contains (data folder only), and per line of the
// shared pattern list (both storage modes). QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/goods/BzElem.h"
#include "model/reports/stock/StockNowRows.h"

namespace lmw::reports {

class TRepOstMask {
 public:
  QString ComponentName = QStringLiteral("FormRepOstMask");
  QString EdMask;
  int32_t Sh = -1;
  QStringList ListMask;
  std::vector<TBzElem> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int percent)> progress;
  std::function<void(bool)> video;

  void Work();
  // The masks of the text, upper-cased, parts kept as typed.
  static QStringList MaskList(const QString& text);
  QString FindMask(const QString& name) const;
  static bool StGRepCompXE(const TBzElem& a, const TBzElem& b);
  // The rows the last Work compared with a card to merge it: a card of a
  // code and price already listed looks at its own row only.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  int64_t rowsLooked_ = 0;
};

// The shared pattern list "\DAT\pattern.txt" of the data folder.
QString PatternFilePath();
// The lines of the file; empty when it is missing or unreadable.
QStringList LoadPatternFile();
// Replaces the file whole (temporary name, then rename), so a reader on
// another workstation gets the old list or the new one, never a part.
// False when it could not be written.
bool SavePatternFile(const QStringList& lines);

class TRepOstPattern {
 public:
  QString ComponentName = QStringLiteral("FormRepOstPattern");
  QStringList MemoPattern;
  bool CBoxNull = false;
  int32_t SelSh = -1;
  std::vector<TRecPattern> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(bool)> video;

  // sql: the database instead of the data folder.
  void Work(bool sql);
  void Print();

 private:
  void add(const Baz& b, double q);
};

}  // namespace lmw::reports
