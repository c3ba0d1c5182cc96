#pragma once
// The tax books' data folder from tests/reports/fixture/books.json (receipts
// and sales invoices around 1 January 2019, with and without supplier
// invoice numbers, lines at 20, 18, 10 and 0 % ...), the oracle of
// tests/reports/fixture/books.py, and the same store in the embedded
// database.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "store/FileTable.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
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

// The oracle's answer for a report and its conditions.
inline QJsonDocument booksOracleDoc(const char* report, const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("books.py")), QString::fromLatin1(report),
                                             booksJson(),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}));
}
inline QJsonArray booksOracle(const char* report, const QJsonObject& cond) { return booksOracleDoc(report, cond).array(); }

// A print file of the temporary folder, line by line.
inline QStringList bookPrint(const QString& name) {
  return cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + name)).split(QStringLiteral("\r\n"));
}

// With LMW_SHOT_DIR set (a run under Xvfb), the window as drawn into a PNG
// file there, to be looked at.
inline void booksShot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("LMW_SHOT_DIR");
  if (!dir.isEmpty() && w) w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The window of a main-menu row, through the registry, shown and owned by
// the caller.
template <class W>
std::unique_ptr<W> openBookRow(const char* item) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
  EXPECT_TRUE(row) << item;
  if (!row) return nullptr;
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  QObject* o = shell::windowRegistry().create(req);
  auto* w = dynamic_cast<W*>(o);
  EXPECT_TRUE(w) << item;
  if (!w) {
    delete o;
    return nullptr;
  }
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  return std::unique_ptr<W>(w);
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
    // The documents' purchase totals, as saving keeps them (the transfer
    // leaves them at 0): the costs report reads them.
    QFile f(booksJson());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject d = QJsonDocument::fromJson(f.readAll()).object();
    using Update = void (TDataMod::*)(int32_t, double, double, double, double, bool);
    for (auto [key, update] : {std::pair<const char*, Update>{"receipts", &TDataMod::UpdatePrhSum},
                               std::pair<const char*, Update>{"invoices", &TDataMod::UpdateNklSum}})
      for (const auto& doc : d[QLatin1String(key)].toArray()) {
        double cz = 0, czg = 0;
        for (const auto& v : doc.toObject()["lines"].toArray()) {
          cz += v.toObject()["kol"].toDouble() * v.toObject()["cz"].toDouble();
          czg += v.toObject()["kol"].toDouble() * v.toObject()["czg"].toDouble();
        }
        (DataMod().*update)(doc.toObject()["n"].toInt(), 0, 0, cz, czg, true);
      }
    InstallKlientDir();
    booksPeriod(1, 1, 19, 1, 2, 19);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

}  // namespace lmw::test
