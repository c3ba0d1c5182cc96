#pragma once
// What the sales analyses' tests share: the golden texts and an operator
// without the purchase-price right.
#include <gtest/gtest.h>

#include <QString>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"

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
  ~KlientDirectory() { SetKlientDir(nullptr); }
};

}  // namespace lmw::test
