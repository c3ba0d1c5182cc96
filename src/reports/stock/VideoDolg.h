#pragma once
// Goods and money on the accounting accounts now: per account the goods at
// purchase, accounting and wholesale prices, the expected markup, the money
// balance and the returnable containers, with a total line. Both storage
// modes. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "base/dates/DateTime.h"

namespace lmw::reports {

class TVideoDolg {
 public:
  // The columns and filters of the conditions page.
  bool CBoxZC = true, CBoxUC = true, CBoxNac = false, CBoxD = true, CBoxOpt = false, CBoxOpt2 = false,
       CBoxTK = false, CBoxGT = false, CBoxPst = false;
  int32_t SelGr = 0, SelPst = -1;
  QString ComponentName = QStringLiteral("FormVideoDolg");
  TDateTime StartTime = 0;

  // The eight slots of an account: SumZak, SumUch, SumDen, SumUchSk,
  // OstNac, OstNacSk, SumUch1, SumUch2.
  std::array<std::array<double, 8>, 101> msum{};
  std::array<std::array<int64_t, 3>, 101> mbox{};
  std::array<double, 8> itog{};
  std::array<int64_t, 3> itbox{};

  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(bool)> video;
  // Switches the file-mode run to the database copy and back.
  std::function<void()> useCopy, unUseCopy;

  // sql: the database instead of the data folder.
  void Work(bool sql);
  void WorkFile();
  void WorkSQL();
  void Print();

  enum Slot { SumZak, SumUch, SumDen, SumUchSk, OstNac, OstNacSk, SumUch1, SumUch2 };

 private:
  bool passes(int32_t s, int32_t ps) const;
  void initialMoney();
  void money(int32_t kodI, int32_t kodP, double sum);
};

}  // namespace lmw::reports
