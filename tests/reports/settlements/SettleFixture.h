#pragma once
// The settlement reports' data folder from tests/reports/fixture/settle.json
// (the directory, opening debts, documents and money operations of March
// 2024), the oracle of tests/reports/fixture/settle.py, and the same store
// moved into the embedded database.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "store/FileTable.h"
#include "support/SqlFixture.h"

namespace lmw::test {

inline QString settleJson() { return reportFixture(QStringLiteral("settle.json")); }

// March 2024, the end day 01.04.24 excluded.
inline void settleMarch() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  p.k = -1;
  p.k_set.clear();
  MarkedKlList().clear();
}

// The store written into the environment's data folder, the directory read.
inline void writeSettleStore(const QString& json = settleJson()) {
  globals().KSMax = 3;
  globals().UseRub = true;
  AssignFileNames();
  runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, json});
  InstallKlientDir();
  settleMarch();
}

// The oracle's answer for a report and its conditions.
inline QJsonDocument settleOracle(const char* report, const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("settle.py")), QString::fromLatin1(report),
                                             settleJson(),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}));
}

inline QJsonArray march() { return QJsonArray{1, 3, 24}; }
inline QJsonArray april() { return QJsonArray{1, 4, 24}; }

// The file-mode data folder.
struct SettleFiles {
  ReportEnv env;
  SettleFiles() {
    globals().RepSQLMode = false;
    writeSettleStore();
  }
};

// The same store in the embedded database, the data folder beside it.
class SettleSql : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  QString json = settleJson();  // the store's description
  bool setTotals = true;        // false: the transfer's own totals stand (numbers repeat)
  void SetUp() override {
    env = std::make_unique<ReportEnv>();
    globals().FlagSQL = false;
    writeSettleStore(json);
    SqlFixture::SetUp();
    QStringList memo;
    {
      TStoreTransfer t(DataMod(), memo);
      t.MoveKlient();
    }
    ASSERT_TRUE(moveStoreToDatabase(true));
    // The transfer leaves the documents' totals at 0; the editors keep them
    // when they save a document.
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject d = setTotals ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    using Update = void (TDataMod::*)(int32_t, double, double, double, double, bool);
    const std::pair<const char*, Update> kinds[] = {{"receipts", &TDataMod::UpdatePrhSum},
                                                    {"revaluations", &TDataMod::UpdateRePrSum},
                                                    {"invoices", &TDataMod::UpdateNklSum}};
    for (auto [key, update] : kinds)
      for (const auto& doc : d[QLatin1String(key)].toArray()) {
        double cen = 0, sum = 0, cz = 0, czg = 0;
        for (const auto& v : doc.toObject()["lines"].toArray()) {
          const QJsonObject l = v.toObject();
          cen += l["kol"].toDouble() * l["cen"].toDouble();
          sum += l["kol"].toDouble() * l["sum"].toDouble();
          cz += l["kol"].toDouble() * l["cz"].toDouble();
          czg += l["kol"].toDouble() * l["czg"].toDouble();
        }
        (DataMod().*update)(doc.toObject()["n"].toInt(), cen, sum, cz, czg, true);
      }
    globals().RepSQLMode = true;
    InstallKlientDir();
    settleMarch();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

}  // namespace lmw::test
