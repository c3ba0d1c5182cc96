// The CSV sets in SQL mode: the fixture's store moved into the embedded
// database as the program's transfer does, the set read back from there.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QLineEdit>

#include "base/text/CodePage.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/lock/FlatStoreLock.h"
#include "support/SqlFixture.h"
#include "MakerTestEnv.h"

namespace lmw::maker {
namespace {

class MakerSql : public test::MakerSqlFixture {
 protected:
  QString file(const MakerRun& r, const char* stem) {
    return cp::fromCp1251(test::readFile(r.ExpDir() + QLatin1Char('/') + QString::fromLatin1(stem) + r.Stamp));
  }
  void expectReference(const MakerRun& r, const char* set, int d, int m, int y, const QString& local = {}) {
    const QJsonObject args{{QStringLiteral("set"), QString::fromLatin1(set)},
                           {QStringLiteral("mode"), QStringLiteral("sql")},
                           {QStringLiteral("date"), QJsonArray{d, m, y}},
                           {QStringLiteral("groups"), QJsonArray{1, 2}},
                           {QStringLiteral("local"), local}};
    const QMap<QString, QByteArray> ref = test::MakerEnv::reference(args);
    ASSERT_EQ(ref.size(), 11);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(file(r, it.key().toLatin1().constData()).toStdString(), cp::fromCp1251(it.value()).toStdString());
    }
  }
};

TEST_F(MakerSql, Ruzediv2020ReadsItsDocumentRowsFromTheDatabase) {
  MakerRun r = env->run("TFormRepSaleRuzediv2020");
  RunMakerReport(r);
  expectReference(r, "ruzediv2020", 15, 3, 2024);
  // The rows come from the database, not from store files SQL mode does
  // not keep current: the store's files are gone and the rows stay.
  EXPECT_TRUE(file(r, "sales").contains(QStringLiteral("\t7020\t2.000\t27.000\t13.500\t1002\t0\t")));
  EXPECT_TRUE(file(r, "skus").contains(QStringLiteral("7030\tТворог\t\t")));  // no article from the code here
  // A "%" in a goods name comes through the store's transfer and back.
  EXPECT_EQ(scalar(QStringLiteral("SELECT BAZA_NAME FROM BAZA WHERE BAZA_MODEL = 7000 ORDER BY BAZA_ID ROWS 1")),
            QStringLiteral("Молоко 3,2%__  "));
  EXPECT_TRUE(file(r, "skus").contains(QStringLiteral("7000\tМолоко 3,2%\t")));
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(MakerSql, TheStoreFilesAreNotWhatTheRunReads) {
  for (const StoreFile* f : {&fileTable().nz_a, &fileTable().nt_a, &fileTable().pz_a, &fileTable().pt_a})
    QFile::remove(f->path);
  MakerRun r = env->run("TFormRepSaleRuzediv2020");
  RunMakerReport(r);
  EXPECT_TRUE(file(r, "sales").contains(QStringLiteral("1-15-10.02.2024\t15\t0\t7010\t5.000\t")));
  EXPECT_TRUE(file(r, "goodsreceipts").contains(QStringLiteral("3-10-01.02.2024\t0\t7000\t10.000\t")));
}

TEST_F(MakerSql, VedamorEqualsTheReference) {
  MakerRun r = env->run("TFormRepSaleVedamor", QStringLiteral("Б2"));
  RunMakerReport(r);
  expectReference(r, "vedamor", 15, 3, 2024, QStringLiteral("Б2"));
  EXPECT_TRUE(file(r, "sales").contains(QStringLiteral("\tS0\t7020\t2.700\t27.000\t10.000\t1002\t101\t")));
  // Receipts add no suppliers to the outlets in SQL mode.
  EXPECT_FALSE(file(r, "outlets").contains(QStringLiteral("1500\t")));
}

TEST_F(MakerSql, TheExcludedClientsLeaveTheSalesAndTheOutlets) {
  MakerRun r = env->run("TFormRepSaleVedamor");
  r.settings.values[QStringLiteral("NotKl")] = QStringLiteral("1001;1002");
  RunMakerReport(r);
  EXPECT_FALSE(file(r, "sales").contains(QStringLiteral("\t1001\t")));
  EXPECT_FALSE(file(r, "sales").contains(QStringLiteral("\t1002\t")));
  EXPECT_FALSE(file(r, "outlets").contains(QStringLiteral("1001\t")));
}

// The same data loaded by the fixture's own loader (isql-fb), without the
// program's transfer: numbers are unique in the database, so the January
// invoice 19 is numbered 21 here.
class MakerSqlLoaded : public test::SqlFixture {
 protected:
  QTemporaryDir dir;
  QString json;
  std::unique_ptr<test::MakerEnv> env;
  void SetUp() override {
    QJsonObject d = QJsonDocument::fromJson(test::readFile(test::makerJson())).object();
    QJsonArray invoices = d[QStringLiteral("invoices")].toArray();
    for (int i = 0; i < invoices.size(); ++i) {
      QJsonObject inv = invoices[i].toObject();
      if (inv[QStringLiteral("n")].toInt() == 19 && inv[QStringLiteral("m")].toInt() == 1) {
        inv[QStringLiteral("n")] = 21;
        invoices[i] = inv;
      }
    }
    d[QStringLiteral("invoices")] = invoices;
    d[QStringLiteral("catalogue_sql")] = true;
    json = dir.filePath(QStringLiteral("maker-sql.json"));
    test::writeFile(json, QJsonDocument(d).toJson());
    env = std::make_unique<test::MakerEnv>(json);
    test::SqlFixture::SetUp();
    test::runFixture({test::reportFixture(QStringLiteral("loadsql.py")), db.params.path, db.params.user,
                      db.params.password, json});
    KlientDir().ClearReadFlags();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

TEST_F(MakerSqlLoaded, BothSetsEqualTheReference) {
  for (const char* cls : {"TFormRepSaleRuzediv2020", "TFormRepSaleVedamor"}) {
    SCOPED_TRACE(cls);
    const bool ved = QLatin1String(cls) == QLatin1String("TFormRepSaleVedamor");
    MakerRun r = env->run(cls);
    RunMakerReport(r);
    const QJsonObject args{{QStringLiteral("set"), ved ? QStringLiteral("vedamor") : QStringLiteral("ruzediv2020")},
                           {QStringLiteral("mode"), QStringLiteral("sql")},
                           {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                           {QStringLiteral("groups"), QJsonArray{1, 2}}};
    const QMap<QString, QByteArray> ref = test::MakerEnv::reference(args, json);
    ASSERT_EQ(ref.size(), 11);
    EXPECT_GT(ref.value(QStringLiteral("sales")).count("\r\n"), 4);  // rows beyond the header and the period
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(cp::fromCp1251(test::readFile(r.ExpDir() + QLatin1Char('/') + it.key() + r.Stamp)).toStdString(),
                cp::fromCp1251(it.value()).toStdString());
    }
    env->env.time.clock.advanceMs(1000);  // the next set gets names of its own
  }
}

// The Velden report reads the database only: its menu item opens it here.
TEST_F(MakerSql, TheVeldenItemOpensItsWindow) {
  registerMakerWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepVelden"));
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleVelden")));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("(SQL) Отчет о продажах (Вельден)"));
  test::makerShot(w, QStringLiteral("MenuRepVelden-sql"));
  w->EdExpDir->setText(env->exp);
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("Velden-print"));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отчеты записаны в папку ") + env->exp));
  EXPECT_GT(test::readFile(env->exp + QStringLiteral("/vdsales.txt")).count("\r\n"), 1);
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  delete w;
}

}  // namespace
}  // namespace lmw::maker
