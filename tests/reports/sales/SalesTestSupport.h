#pragma once
// What the sales analyses' tests share: the golden texts and an operator
// without the purchase-price right.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QString>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockWait.h"
#include "support/OtherStation.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepGrid.h"
#include "reports/stock/StockTestSupport.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

// The printed text of the temporary folder byte for byte against
// tests/reports/sales/golden/<name> (LMW_UPDATE_GOLDEN rewrites it).
inline void salesGolden(const QString& printFN, const QString& name) {
  const QByteArray text = readFile(globals().DirTemp + QLatin1Char('/') + printFN);
  const QString path = fixturePath(QStringLiteral("reports/sales/golden/") + name);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) writeFile(path, text);
  EXPECT_EQ(text.toStdString(), readFile(path).toStdString()) << name.toStdString();
}

// The operator holds every client right but not right 31 (purchase prices).
struct WithoutRight31 {
  WithoutRight31() {
    QString ur(250, QLatin1Char('1'));
    ur[30] = QLatin1Char('0');
    denyPurchasePrices();
    TProt op;
    op.setKod(3);
    op.setDopUR(ur);
    operList().Clear();
    operList().Add(TOperElem::CreateNew(op));
    globals().CurOperDopUR = ur;
  }
  ~WithoutRight31() {
    globals().CurOperDopUR.clear();
    allowPurchasePrices();
  }
};

// The client directory over the store's client file (or the database's
// clients) while it lives.
struct KlientDirectory {
  TKlientDir dir;
  KlientDirectory() {
    dir.Init();
    SetKlientDir(&dir);
  }
  ~KlientDirectory() { test::uninstallKlientDir(); }
};

// The data folder of a fixture description (tests/reports/fixture), five
// accounts, every goods group open to the operator.
inline void writeSalesStore(const char* fixture) {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  runFixture({reportFixture("store.py"), globals().DirBase, reportFixture(fixture)});
}

// The store's clients into the database, without own accounts (an empty
// account file).
inline void moveClientsWithoutAccounts() {
  writeFile(globals().DirBase + QStringLiteral("/dat/bz_pk.dat"), QByteArray());
  QStringList memo;
  TStoreTransfer t(DataMod(), memo);
  t.MoveKlient();
  ASSERT_FALSE(memo.join('\n').contains("Ошибка")) << memo.join('\n').toStdString();
}

// The lock's waiting window of a run that meets another station's append:
// it lets the append go on, waits for its end, then takes the lock.
struct AppendWhileWaiting : FlatLockWaitUi {
  OtherStation* other = nullptr;
  int waits = 0;
  bool wait(FlatLockWait& w) override {
    w.start();
    ++waits;
    other->write("go");
    if (!other->waitFor("appended")) return false;
    for (int i = 0; i < 100; ++i)
      if (w.tick()) return true;
    return false;
  }
};

// A grid cell's number: blanks and group separators dropped, "-" for 0.
inline double gridNumber(const QString& s) {
  QString t = s.trimmed();
  t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
  return t == QStringLiteral("-") || t.isEmpty() ? 0 : t.toDouble();
}

// The column of a heading, -1 when there is none.
inline int gridColumn(const reports::RepGrid& g, const char* head) {
  for (int c = 0; c < g.cols; ++c)
    if (g.cell(c, 0) == QString::fromUtf8(head)) return c;
  return -1;
}

// The grid of a sales structure as the sales reference writes its rows:
// code, name, quantity, purchase sum, sales sum, share (and the last
// receipt's date).
inline QJsonArray structureRows(const reports::RepGrid& g, bool withDates) {
  QJsonArray out;
  const int z = gridColumn(g, "Зак.сумма"), r = gridColumn(g, "Розн.сумма"), p = gridColumn(g, "% от полного объема"),
            d = gridColumn(g, "Дата последнего прихода");
  for (int row = 1; row < g.rows; ++row) {
    QJsonArray a{g.cell(0, row).toInt(), g.cell(1, row), gridNumber(g.cell(2, row)),
                 z < 0 ? 0.0 : gridNumber(g.cell(z, row)), gridNumber(g.cell(r, row)),
                 p < 0 ? 0.0 : gridNumber(g.cell(p, row))};
    if (withDates) a.append(g.cell(d, row));
    out.append(a);
  }
  return out;
}

}  // namespace lmw::test
