#pragma once
// The buyers' debt reports' data folder from tests/reports/fixture/debts.json
// (buyers with managers 1, 2 and none, invoices 1 to 29 days old on the
// clock of the tests, 15.03.2024, payments by number and by the split slots,
// returns naming their invoice, agents' invoices with payment dates) and the
// oracle of tests/reports/fixture/debts.py.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "reports/Cents.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::test {


inline QString debtsJson() { return reportFixture(QStringLiteral("debts.json")); }

// 01.02.24 to 16.03.24 (excluded), all clients.
inline void debtsPeriod(int d1 = 1, int m1 = 2, int d2 = 16, int m2 = 3) {
  TParamRec& p = reports::ParamRec();
  p.db = uint16_t(d1), p.mb = uint16_t(m1), p.gb = 24;
  p.de = uint16_t(d2), p.me = uint16_t(m2), p.ge = 24;
  p.k = -1;
  p.h = -1;
  p.k_set.clear();
  MarkedKlList().clear();
}

inline QJsonObject debtsCond(int d1 = 1, int m1 = 2, int d2 = 16, int m2 = 3) {
  return QJsonObject{{"begin", QJsonArray{d1, m1, 24}}, {"end", QJsonArray{d2, m2, 24}}, {"today", 45366}};
}

inline QJsonArray debtsOracle(const char* report, const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("debts.py")), QString::fromLatin1(report),
                                             debtsJson(),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

// The file-mode data folder.
struct BuyerFiles {
  ReportEnv env;
  BuyerFiles() {
    globals().RepSQLMode = false;
    globals().KSMax = 3;
    AssignFileNames();
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, debtsJson()});
    InstallKlientDir();
    LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/mgname.dat"), namedLists().ManagerNames);
    LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/provname.dat"), namedLists().ProvNames);
    debtsPeriod();
  }
};

}  // namespace lmw::test
