#pragma once
// The disposal statements: the goods lines of posted, complete sales
// invoices of a period, narrowed by eight filters on the header and the
// line. TRWB02 is the statement with taxes and the run of the family;
// TRWB03 counts quantities by goods code, TRWB04 and TRWB05 write the
// disposal data files N 4 and N 5. Reads the data folder only. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/reports/stock/MoveRows.h"

namespace lmw::reports {

class TRWB02 {
 public:
  TRWB02();
  virtual ~TRWB02();

  // Conditions: filter modes 0 ignore, 1 only the match, 2 all but it.
  int FlagType = 0, FlagKl = 0, FlagSh = 0, FlagNal = 0, FlagWb = 0, FlagSek = 0, FlagPst = 0, FlagGr = 0;
  int CodeType = 1, CodePst = -1, Sek = -1, Grup = -1;
  QString ComponentName = QStringLiteral("FormRWB02");
  QString PrintFN;
  std::vector<std::unique_ptr<TRepMTSale>> StGRep;
  std::function<void(int stage, int percent)> progress;

  // The run: the store read under its read lock, then the printed view.
  virtual void Work();
  bool IsWork(const Naklad_1& h) const;
  bool IsWorkTl(const Prihod_2& t) const;
  virtual TRepMTSale* Find(const Prihod_2& t);
  virtual void SetData();
  virtual void Print();
  // The row order: name byte-wise, then purchase and sale price.
  static bool Less(const TRepMTSale& a, const TRepMTSale& b);

 protected:
  // Whether a header's date and flags put it into the period.
  bool inPeriod(const Naklad_1& h) const;
  void packPeriod();
  void insert(std::unique_ptr<TRepMTSale> r);
  virtual void clearRows();
  // The filter lines of the printed view.
  QStringList filterLines() const;
  // Writes lines to the temporary folder's file name; CP1251, CR LF.
  static void writeFile(const QString& name, const QStringList& lines);
  QString periodText() const;
  QString fileStem(const char* prefix) const;
  int32_t datb_ = 0, date_ = 0, kl_ = -1, sh_ = -1;
  std::unordered_map<QString, TRepMTSale*> index_;
};

class TRWB03 : public TRWB02 {
 public:
  TRWB03() { ComponentName = QStringLiteral("FormRWB03"); }
  TRepMTSale* Find(const Prihod_2& t) override;
  void Print() override;
};

class TRWB04 : public TRWB02 {
 public:
  TRWB04() { ComponentName = QStringLiteral("FormRWB04"); }
  void Print() override;
};

class TRWB05 : public TRWB02 {
 public:
  TRWB05() { ComponentName = QStringLiteral("FormRWB05"); }
  std::vector<TRepSale05> List01;
  std::vector<TRepDoc05> List02;
  QString PrintFN2;  // the documents file
  // Called after each qualifying header's card is read (for the tests of
  // the lock held through the pass).
  std::function<void()> afterHeader;
  void Work() override;
  void SetData() override;
  void Print() override;

 protected:
  void clearRows() override;
};

// "4_12_0503.txt" and the like: prefix, database number, start day and month.
QString DisposalFileName(const char* prefix, int db, int day, int month);

}  // namespace lmw::reports
