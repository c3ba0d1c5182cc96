#pragma once
// The receipt journal: the receipt headers of a period with their purchase
// sums, six header fields edited in place, deletion marks on unposted
// receipts, all stored at once; search, day and month moves, the "Delgor"
// total and the print's data. The window wraps it.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/ZagNkl.h"
#include "store/index/NumbersTaken.h"

namespace lmw {

class KlCondOnce;
template <class T>
class TStGBlock;
class TStGCollect;
struct StoreFile;

// What the receipt journal and the revaluation journal share over their
// TZagPrh rows.
// The edited rows written into their headers in place (the number found
// from the start of the file; a deletion negates an unposted number).
void SavePrhRowsToFile(const StoreFile& headers, TStGCollect& rows);
// "Удалить документ" (false for a posted one) and "Восстановить запись".
bool TogglePrhDel(TZagPrh& r);
void ResetPrhRow(TZagPrh& r);
// Day (month true: month) moves over the rows' date bytes: kind 0 the
// start of the row's day, -1 the previous day, 1 the next.
int NavigatePrhRows(const TStGCollect& rows, int row, int kind, bool month);

class TMagPrh {
 public:
  explicit TMagPrh(TStGCollect& rows);

  TDateTime datb = 0, date = 0;  // date exclusive
  int32_t SelKl = -1;            // -1 all suppliers, a group or a client above 1000
  int32_t SelOrg = 1000;         // the header's organisation, 1000 all
  int32_t SelSh = -1;            // the account, -1 all
  bool OnlyMarked = false;       // "только документы с маркировкой"
  double ItSumZ = 0;
  QString LabInfo;
  std::function<void(int percent)> onProgress;
  std::function<void()> onProgressEnd;

  void DefaultPeriod(const QDate& today);
  void TakeReportClient();
  void SetData();
  void SaveData();

  TZagPrh* Row(int i) const;
  int Count() const;
  int ColCount() const;  // 13, 14 with marking
  static QStringList Headings();
  QString Cell(int row, int col) const;
  static bool Editable(int col) { return col == 6 || (col >= 8 && col <= 12); }
  // A cell editor's text into the row; a text that does not convert keeps
  // the old value.
  void InGrid(int col, int row, const QString& text);

  bool MenuDelClick(int row);
  void MenuReSetClick(int row);
  void MenuDelCellClick(int row, int col);
  bool IsEdit() const;
  int FindRow(int col, const QString& text, int from, bool down, bool matchCase) const;
  int Navigate(int row, int kind, bool month) const;

  // The print's title and its table: the heading row, then the rows, in
  // columns 1-5, 7 (and 13 with marking).
  QString PrintInfo(const QString& from, const QString& to, const QString& account, const QString& org) const;
  std::vector<QStringList> PrintTable() const;

  // The two sides of the store, as the storage picks them.
  void SaveDataFile();
  void SaveDataSQL();

 private:
  friend class FileReceiptStorage;
  friend class SqlReceiptStorage;
  void setDataFile();
  void setDataSql();
  bool passes(const Prihod_1& z, const KlCondOnce& klPasses) const;
  void add(const Prihod_1& z, int32_t pos, double sum, bool m1, bool m2, bool m3,
           TStGBlock<TZagPrh>* block = nullptr);
  TStGCollect& rows_;
  // The numbers listed by the load in hand (its memory kept from load to
  // load).
  NumbersTaken taken_;
};

}  // namespace lmw
