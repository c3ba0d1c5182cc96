#pragma once
// The tax books' data folder from tests/reports/fixture/books.json (receipts
// and sales invoices around 1 January 2019, with and without supplier
// invoice numbers, lines at 20, 18, 10 and 0 % ...), the oracle of
// tests/reports/fixture/books.py, and the same store in the embedded
// database.
#include <gtest/gtest.h>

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

inline QString booksJson() { return reportFixture(QStringLiteral("books.json")); }

// A period of the shared conditions; the end day is excluded.
inline void booksPeriod(int d1, int m1, int y1, int d2, int m2, int y2) {
  TParamRec& p = reports::ParamRec();
  p.db = uint16_t(d1), p.mb = uint16_t(m1), p.gb = uint16_t(y1);
  p.de = uint16_t(d2), p.me = uint16_t(m2), p.ge = uint16_t(y2);
  p.h = -1;
  p.k = -1;
}

inline void writeBooksStore() {
  globals().KSMax = 3;
  AssignFileNames();
  runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, booksJson()});
  InstallKlientDir();
  booksPeriod(1, 1, 19, 1, 2, 19);
}

inline QJsonArray booksOracle(const char* report, const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("books.py")), QString::fromLatin1(report),
                                             booksJson(),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

struct BooksFiles {
  ReportEnv env;
  BooksFiles() {
    globals().FlagSQL = false;
    writeBooksStore();
  }
};

class BooksSql : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  void SetUp() override {
    env = std::make_unique<ReportEnv>();
    globals().FlagSQL = false;
    writeBooksStore();
    SqlFixture::SetUp();
    QStringList memo;
    {
      TStoreTransfer t(DataMod(), memo);
      t.MoveKlient();
    }
    ASSERT_TRUE(moveStoreToDatabase(true));
    InstallKlientDir();
    booksPeriod(1, 1, 19, 1, 2, 19);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

}  // namespace lmw::test
