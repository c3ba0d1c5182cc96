#pragma once
// The account cards' and supplier reports' data folder from
// tests/reports/fixture/accounts.json (goods on accounts 0 and 1, transfers,
// acceptance acts, a markdown, supplier 1002's goods and money of March
// 2024), the oracle of tests/reports/fixture/accounts.py, and the same store
// moved into the embedded database.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <memory>

#include "reports/settlements/SettleFixture.h"
#include "service/InitBaz.h"

namespace lmw::test {

inline QString accountsJson() { return reportFixture(QStringLiteral("accounts.json")); }

inline void writeAccountsStore() {
  globals().KSMax = 3;
  globals().UseRub = true;
  globals().FlagProc = false;
  globals().ZakCenRep = true;
  globals().DivPost = true;
  for (auto& b : globals().BoxKinds) b.Price = 0;
  AssignFileNames();
  runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, accountsJson()});
  InstallKlientDir();
  ForgetInitSumKS();
  settleMarch();
}

// The oracle's answer over March 2024.
inline QJsonObject accountsOracle(const char* report, QJsonObject cond) {
  cond["begin"] = march();
  cond["end"] = april();
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("accounts.py")), QString::fromLatin1(report),
                                             accountsJson(),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .object();
}

// Numbers to 2 decimals, so the reals of the store and Python's compare.
inline QJsonValue rounded(const QJsonValue& v) {
  if (v.isDouble()) return std::round(v.toDouble() * 100) / 100 + 0.0;
  if (v.isArray()) {
    QJsonArray a;
    for (const auto& x : v.toArray()) a.append(rounded(x));
    return a;
  }
  return v;
}
inline std::string roundedJson(const QJsonValue& v) {
  const QJsonValue r = rounded(v);
  return r.isArray() ? compactJson(r.toArray()) : QString::number(r.toDouble()).toStdString();
}

struct AccountFiles {
  ReportEnv env;
  AccountFiles() {
    globals().RepSQLMode = false;
    writeAccountsStore();
  }
};

class AccountSqlBase : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  void SetUp() override {
    env = std::make_unique<ReportEnv>();
    globals().FlagSQL = false;
    writeAccountsStore();
    SqlFixture::SetUp();
    QStringList memo;
    {
      TStoreTransfer t(DataMod(), memo);
      t.MoveKlient();
    }
    ASSERT_TRUE(moveStoreToDatabase(true));
    setDocumentTotals(readFile(accountsJson()).constData());
    globals().RepSQLMode = true;
    InstallKlientDir();
    ForgetInitSumKS();
    settleMarch();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

}  // namespace lmw::test
