#pragma once
// The sales-force exports' fixture on a data folder the program made itself
// (ProgramFolderExchange): the exchanges' clock, the outbox, the firm's own
// organisation entered in the directory, and the runs' states as the
// windows set them for March to today.
#include <gtest/gtest.h>

#include <QDir>

#include "base/text/CodePage.h"
#include "clients/KlientEdit.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/salesworks/SwTestEnv.h"

namespace lmw::test {

class ProgramFolderSfa : public ProgramFolderExchange {
 protected:
  QString out;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    // The sales-force exchanges' clock.
    time.clock.set(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    out = globals().DirBase + QStringLiteral("/mob");
  }
  QStringList lines(const QString& name) const {
    QStringList l = cp::fromCp1251(readFile(QDir(out).filePath(name))).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
  }
  // The firm's own organisation, entered in the directory: its code.
  static int32_t enterOwnOrganisation() {
    Pk org;
    EXPECT_EQ(AddKlRecord(4, 0, 0, org), KlAddResult::Added);
    org.setName(QStringLiteral("Фирма"));
    EXPECT_TRUE(SaveKlRecord(4, org));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    EXPECT_GT(org.kod(), 100);
    return org.kod();
  }
  // The ОПТИМУМ run: three branches on the accounts given, the
  // organisation's, the buyer's group 101 ticked, March to today.
  sfa::CdcState optimum(int32_t org, const std::array<int, 3>& sh, const std::array<const char*, 3>& names) const {
    sfa::CdcState s;
    s.OutBox = out;
    for (size_t b = 0; b < 3; ++b) {
      s.Branch[b].Sh = sh[b];
      s.Branch[b].Name = QString::fromUtf8(names[b]);
      s.Branch[b].Org01 = s.Branch[b].Org02 = org;
      s.Org01Text[b] = s.Org02Text[b] = QStringLiteral("Фирма");
    }
    s.TickedClientGroups = {101};
    s.SetGrK = QStringLiteral("101;");
    s.DatBegin = fromQDate(QDate(2024, 3, 1));
    s.DatEnd = fromQDate(QDate(2024, 3, 16));
    return s;
  }
  // The SalesWorks run of the main warehouse, the buyer's group ticked.
  void salesWorks(sfa::SwState& s, QStringList& memo) const {
    s.MobDir = out;
    s.Sh = 0;
    s.Org01 = 0;
    s.Org02 = 0;
    s.SetGrK = QStringLiteral("101;");
    s.DatBegin = fromQDate(QDate(2024, 3, 1));
    s.DatEnd = fromQDate(QDate(2024, 3, 16));
    s.DefMerchID = QStringLiteral("2800010");
    s.WarehCode = QStringLiteral("VRN-1");
    s.MainPriceID = QStringLiteral("2800000");
    s.DopPrice.fill(QStringLiteral("(нет)"));
    s.ListMerch = sfa::AgentMerchList(QString::fromUtf8(kSwConf));
    s.ListMerch2 = sfa::SwMerchList2(QString::fromUtf8(kSwConf2));
    s.FlagMainPrice = true;
    s.log = [&memo](const QString& l) { memo << l; };
  }
};

}  // namespace lmw::test
