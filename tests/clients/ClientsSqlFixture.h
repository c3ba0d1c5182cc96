#pragma once
// The fixture folder's cards loaded as KLIENT rows of an embedded database.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>

#include "clients/KlientDir.h"
#include "support/ScopedKlientDir.h"
#include "support/SqlFixture.h"
#include "platform/sys/Clock.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw {

// The fixture folder's cards loaded as KLIENT rows of their kinds.
class KlientDirSql : public test::SqlFixture {
 protected:
  QTemporaryDir files;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};

  void SetUp() override {
    test::SqlFixture::SetUp();
    QProcess p;
    p.start(QStringLiteral("python3"), {test::fixturePath(QStringLiteral("clients/fixtures/klients.py")), files.path()});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
    TypedFile<Pk> kl(files.path() + "/COMMON/klient.dat");
    kl.open();
    for (qint64 i = 101; i < kl.count(); ++i) {
      const Pk c = kl.read(i);
      if (c.kod() < 0 || (i > 999 && i < 1001)) continue;
      if (i < 1000 && c.name().isEmpty()) continue;
      ASSERT_TRUE(dm->InsertKlient(i < 1000 ? 3 : 2, c, true)) << dm->lastError().toStdString();
    }
    TypedFile<Pk> sh(files.path() + "/dat/bz_pk.dat");
    sh.open();
    for (qint64 i = 0; i < sh.count(); ++i)
      ASSERT_TRUE(dm->InsertKlient(i <= 100 ? 1 : 4, sh.read(i), true)) << dm->lastError().toStdString();
    exec(QStringLiteral("SET GENERATOR K2_GEN TO 1003"));  // as a transfer of the cards leaves it
    exec(QStringLiteral("SET GENERATOR K4_GEN TO 102"));
    globals().FlagVideoS = false;
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    test::uninstallKlientDir();
    DataMod().DisConnectDB();
  }
};

// The same with the program's directory loaded from the rows.
class KlientDirSqlLoaded : public KlientDirSql {
 protected:
  TKlientDir dir;
  void SetUp() override {
    KlientDirSql::SetUp();
    dir.Init();
    SetKlientDir(&dir);
  }
};

}  // namespace lmw
