#pragma once
// The journal of revaluation acts by supplier: the saved acts of a period,
// of one supplier or supplier group, with their purchase sums; deletion
// marks on unposted acts, stored all at once; search and day or month
// navigation. The window wraps it.
#include <QDate>
#include <QString>
#include <functional>

#include "base/dates/DateTime.h"
#include "model/docs/ZagNkl.h"
#include "store/index/NumbersTaken.h"

namespace lmw {

class TStGCollect;

class TMagRePr {
 public:
  explicit TMagRePr(TStGCollect& rows);

  TDateTime datb = 0, date = 0;  // date exclusive
  int32_t SelKl = -1;            // -1 all suppliers, a group or a client above 1000
  // The progress window while loading: the percent done, then the end.
  std::function<void(int percent)> onProgress;
  std::function<void()> onProgressEnd;

  // The default period of an opening on `today`: from the 1st of this
  // month (of the previous one before the 10th) to the 1st of the next.
  void DefaultPeriod(const QDate& today);
  // The remembered client condition of the reports.
  void TakeReportClient();
  void SetData();
  void SaveData();
  // The two sides of the store, as the storage picks them.
  void SaveDataFile();
  void SaveDataSQL();

  TZagPrh* Row(int i) const;
  int Count() const;
  QString Cell(int row, int col) const;

  // "Удалить документ": only an unposted act; false when refused.
  bool MenuDelClick(int row);
  // "Восстановить запись".
  void MenuReSetClick(int row);
  bool IsEdit() const;
  // The row found from `from` (excluded) down or up, or -1.
  int FindRow(int col, const QString& text, int from, bool down, bool matchCase) const;
  // Day (month true: month) navigation: kind 0 begin, -1 previous, 1 next.
  int Navigate(int row, int kind, bool month) const;

 private:
  TStGCollect& rows_;
  NumbersTaken numbers_;  // listed by the load in hand (its memory kept for the next)
};

}  // namespace lmw
