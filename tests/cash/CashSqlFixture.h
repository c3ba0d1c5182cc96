#pragma once
// The embedded database with the settings the cash-mode documents are
// written under in these tests: the working day 15.03.2024 at 10:00, no
// rights control, boxes recorded.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "base/MessageBox.h"
#include "db/DataMod.h"
#include "db/SqlFixture.h"
#include "store/RecordsGoods.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

class CashSql : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  void SetUp() override {
    SqlFixture::SetUp();
    Globals& g = globals();
    g.FlagVideoS = false;
    g.ControlKol = false;
    g.CurOperCode = 3;
    g.DefShMoney = 100;
    g.UseRub = true;
    g.UseMark = false;
    g.ConfigCode.clear();
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    DataMod().DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }
  // A goods card with 100 in stock on account 0.
  Baz goods(double code, double price, const QString& name = QString()) {
    Baz b;
    b.setModel(code);
    b.setName(name.isEmpty() ? QStringLiteral("Товар %1").arg(code) : name);
    b.setP_c(price);
    b.setPs(1002);
    const int id = dm->InsertBaza(b, true);
    EXPECT_GT(id, 0);
    Kcc k;
    k.setKol(100);
    dm->UpdateOrInsertKcc(id, 0, k, true);
    dm->DisConnectDB();
    return b;
  }
};

}  // namespace lmw::test
