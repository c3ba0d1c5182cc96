#pragma once
// Sales and stock by supplier: for one supplier and a period each of its
// goods with the opening stock, the quantities received and sold and the
// closing stock, in pieces and packages, with purchase values for the grid.
// Reads the data folder only. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RepObVed.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TRepPstK {
 public:
  TRepPstK();
  virtual ~TRepPstK();

  bool CBoxNil = false, CBoxNil2 = false;
  QString ComponentName = QStringLiteral("FormRepPstK");
  TDateTime datt = 0, datb = 0, date = 0;
  // The supplier of the run (the shared client condition).
  int32_t Kl = -1;
  std::vector<std::unique_ptr<TRepObVed>> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  virtual void SetData(const Prihod_2& zt, int A, int B);
  virtual void SetOst();
  virtual void Clear();
  virtual void Print01(QStringList& out);
  virtual void Print();
  virtual void VideoGrid();
  virtual void Work();

  // The row of the code, or null.
  TRepObVed* Find(double nn) const;
  void SetPr();
  void SetNk();
  void SetRePr();
  void AddNil();

 private:
  // Inserts after every row whose name is not above the new one's.
  void insert(std::unique_ptr<TRepObVed> r);
  template <class Head>
  void pass(const QString& z, const QString& t, int stage, int B, int inPeriod, int before);
  std::unordered_map<double, TRepObVed*> index_;
  TDateTime d0_ = 0;
  bool purchase_ = true;
};

}  // namespace lmw::reports
