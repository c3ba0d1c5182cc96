// The optimisation of the database on the embedded engine: batches without
// stock go through the database's own check, the newest of a code stays,
// codes moved lately or ever stay, and the window opens from its menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "platform/sys/Clock.h"
#include "service/DbCompact.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormDadezBD.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "support/SqlFixture.h"

namespace lmw {
namespace {

class DbCompact : public test::SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
  QStringList memo;

  void TearDown() override { DataMod().DisConnectDB(); }

  // A batch with its quantity on each of the given accounts.
  void batch(int id, int model, std::vector<std::pair<int, double>> kol = {}) {
    exec(QString("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL) VALUES (%1, %2)").arg(id).arg(model));
    for (auto [h, q] : kol)
      exec(QString("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL) VALUES (%1, %2, %3) MATCHING (KCC_ID, KCC_H)")
               .arg(id)
               .arg(h)
               .arg(q));
  }
  void receipt(int id, int model, const char* date) {
    exec(QString("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT) VALUES (%1, %1, 1, 1, '%2')").arg(id).arg(date));
    exec(QString("INSERT INTO PT (ID, NN, KOL) VALUES (%1, %2, 1)").arg(id).arg(model));
  }
  QString ids() { return scalar("SELECT LIST(BAZA_ID) FROM (SELECT BAZA_ID FROM BAZA ORDER BY BAZA_ID)"); }
  void run(int item) {
    std::array<bool, 7> checked{};
    checked[size_t(item)] = true;
    TDadezBDSQLCore(memo).Run(checked);
  }
};

TEST_F(DbCompact, EveryBatchWithoutStockGoesAndPlusFiveMinusFiveStays) {
  batch(1, 10);
  batch(2, 10, {{0, 5}, {1, -5}});  // total 0, yet stock on two accounts
  batch(3, 20, {{1, 2}});
  batch(4, 30);
  run(1);
  EXPECT_EQ(ids(), "2,3");
  // All four were asked for; the two that went are told.
  EXPECT_TRUE(memo.contains("* Удалено 2 позиций")) << memo.join('\n').toStdString();
  EXPECT_EQ(memo.at(1), "*** Удаление всех позиций с нулевым количеством в текущих остатках");
  EXPECT_EQ(memo.last(), "*** Удаление завершено");
}

TEST_F(DbCompact, TheNewestOfACodeWithoutStockStays) {
  batch(1, 10);
  batch(2, 10);
  batch(3, 20);
  batch(4, 20, {{0, 1}});
  batch(5, 20);
  run(2);
  EXPECT_EQ(ids(), "2,4");
  EXPECT_TRUE(memo.contains("* Удалено 3 позиций")) << memo.join('\n').toStdString();
}

TEST_F(DbCompact, OldPositionsGoByTheCodesEverOrLatelyMoved) {
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (1, 10)");
  receipt(1, 10, "2026-05-10");  // seven months ago
  receipt(2, 20, "2026-07-01");
  batch(1, 10);
  batch(2, 20);
  batch(3, 30);  // never moved
  run(5);
  EXPECT_EQ(ids(), "1,2");
  EXPECT_TRUE(memo.contains("* Количество уникальных позиций 2")) << memo.join('\n').toStdString();
  memo.clear();
  run(6);
  // Moved seven months ago: goes although it is in the opening stock.
  EXPECT_EQ(ids(), "2");
  EXPECT_TRUE(memo.contains("* Количество новых позиций 1")) << memo.join('\n').toStdString();
}

TEST_F(DbCompact, TheMenuItemOpensTheDatabaseWindowInSqlMode) {
  ScopedRecordingPresenter boxes;
  registerServiceWindows(shell::windowRegistry());
  batch(1, 10);
  batch(2, 10, {{0, 3}});
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TFormDadezBDSQL*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    seen = true;
    EXPECT_EQ(w->windowTitle(), "Оптимизация базы данных (SQL)");
    ASSERT_EQ(w->CLBox->count(), 7);
    EXPECT_FALSE(w->CLBox->item(3)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(w->CLBox->item(4)->flags() & Qt::ItemIsEnabled);
    w->CLBox->item(5)->setCheckState(Qt::Checked);
    w->CLBox->item(1)->setCheckState(Qt::Checked);  // the options exclude each other
    EXPECT_EQ(w->CLBox->item(5)->checkState(), Qt::Unchecked);
    w->ButRun->click();
    // The batch with stock stays and is not counted as removed.
    EXPECT_TRUE(w->MInfo->toPlainText().contains("* Удалено 1 позиций")) << w->MInfo->toPlainText().toStdString();
    w->reject();
  });
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuDadezBD"));
  EXPECT_TRUE(seen);
  EXPECT_EQ(ids(), "2");
}

}  // namespace
}  // namespace lmw
