// The SQL work window, offscreen, on a database of its own.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataModCore.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/service/FormSQLWork.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/TestUtil.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

#include <QDir>

using namespace lmw;
using namespace lmw::shell;

namespace {

// The search goes through the widget's whole child tree, so a button on any tab page is found. The
// caption must match exactly; with no match the result is null, so a test that clicks the result
// directly depends on the caption being spelled as in the window.
QPushButton* buttonOf(QWidget* w, const QString& caption) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

// Each test works on its own copy of the template database, and the globals point the data module
// at that copy.
class SqlWorkWindow : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  test::FbTempDb db{false};
  void SetUp() override {
    // QFile::copy does not overwrite, so nothing may exist at db.params.path yet when this runs.
    ASSERT_TRUE(QFile::copy(test::schemaTemplate(db.params), db.params.path));
    globals().FlagSQL = true;
    globals().SQLServerName.clear();
    globals().SQLDBName = db.params.path;
    // The data module outlives a single test. Dropping its connection here makes the next use
    // connect to the path just set.
    DataModCore().DisConnectDB();
  }
  // gtest calls TearDown before it destroys the fixture, so the connection is gone before the db
  // member is.
  void TearDown() override { DataModCore().DisConnectDB(); }
};

TEST_F(SqlWorkWindow, EachRequestOpensANewWindowWithItsPages) {
  QObject* a = windowRegistry().create({"TFormSQLWork", 4, "", nullptr, {}});
  QObject* b = windowRegistry().create({"TFormSQLWork", 4, "", nullptr, {}});
  auto* wa = dynamic_cast<TFormSQLWork*>(a);
  ASSERT_NE(wa, nullptr);
  ASSERT_NE(dynamic_cast<TFormSQLWork*>(b), nullptr);
  EXPECT_NE(a, b);
  // Two windows with one shared work object would pass the check above; comparing the addresses
  // shows that each has its own.
  EXPECT_NE(&wa->work(), &dynamic_cast<TFormSQLWork*>(b)->work());
  ASSERT_EQ(wa->Pages->count(), 3);
  EXPECT_EQ(wa->Pages->tabText(2), "Сервис");
  EXPECT_EQ(wa->EdSource->text(), "2");
  EXPECT_EQ(wa->Pages->tabText(0), "Основные операции");
  EXPECT_EQ(wa->Pages->tabText(1), "Контроль");
  EXPECT_TRUE(wa->CBoxErrOnly->isChecked());
  EXPECT_EQ(wa->LabInd->text(), "***");
  delete a;
  delete b;
}

TEST_F(SqlWorkWindow, ButtonsWriteTheirResultsIntoTheMemo) {
  ScopedRecordingPresenter boxes;
  TFormSQLWork w;
  buttonOf(&w, "Инфо")->click();
  EXPECT_TRUE(w.MemoInfo->toPlainText().contains("InfoOdsVersion       ")) << w.MemoInfo->toPlainText().toStdString();
  buttonOf(&w, "Отключить индексы")->click();
  EXPECT_EQ(w.LabInd->text(), "Индексы отключены");
  buttonOf(&w, "Включить индексы")->click();
  EXPECT_EQ(w.LabInd->text(), "Индексы включены");
  // Both test transactions in one window: the second finds the row busy.
  buttonOf(&w, "Старт 1")->click();
  buttonOf(&w, "Старт 2")->click();
  EXPECT_TRUE(w.MemoInfo->toPlainText().contains("Занято ... 1 * "));
  // The first transaction held the row. Once it is finished the second start gets the row, so the
  // memo no longer ends with the busy text.
  buttonOf(&w, "Финиш 1")->click();
  buttonOf(&w, "Старт 2")->click();
  EXPECT_FALSE(w.MemoInfo->toPlainText().endsWith("Занято ..."));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // A failing step shows the database's message in the memo, not a box.
  buttonOf(&w, "Добавление столбцов суммы")->click();
  // "Завершено." at the end of the memo is the sign of success, so its absence shows that the step
  // failed.
  EXPECT_FALSE(w.MemoInfo->toPlainText().endsWith("Завершено."));
}

// Three clicks walk through the answers: No at the warning does nothing, Yes then No leaves a
// backup but moves no clients, and Yes twice moves them.
TEST_F(SqlWorkWindow, TheClientTransferAsksTwiceAndBacksUpBetween) {
  test::StoreFolder folder;
  // Set again because the store folder is constructed after SetUp; the window must still work on
  // the fixture's database.
  globals().FlagSQL = true;
  globals().SQLDBName = db.params.path;
  {
    // The block closes both files before the window reads them.
    TypedFile<Pk> own(fileTable().bz_pk), kl(fileTable().klient);
    own.rewrite();
    kl.rewrite();
    for (int i = 0; i < 101; ++i) {
      Pk r;
      r.setKod(i);
      own.append(r);
    }
    // Of these 1003 records only i = 1001 and i = 1002 get a real code, 3001 and 3002; the others
    // carry -1 and are not moved. With the 101 records of the first file, codes 0 to 100, the
    // transfer must give 101 + 2 = 103 clients.
    for (int i = 0; i < 1003; ++i) {
      Pk r;
      r.setKod(i > 1000 ? 2000 + i : -1);
      kl.append(r);
    }
  }
  const QDir backups(folder.base() + "/DB");
  auto count = [&] { return backups.entryList({"*.nbk"}, QDir::Files).size(); };
  // Counts through a connection of its own after dropping the data module's, so the next click on
  // the button has to connect again.
  auto klients = [&] {
    DataModCore().DisConnectDB();
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql("SELECT COUNT(*) AS C FROM KLIENT");
    q.open();
    return q.asInt("C");
  };
  ScopedRecordingPresenter boxes;
  TFormSQLWork w;
  QPushButton* b = buttonOf(&w, "Перенос клиентов");
  ASSERT_NE(b, nullptr);
  b->click();  // Enter on the warning: No
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(klients(), 0);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  boxes.rec.queueAnswer(MsgResult::Yes);
  boxes.rec.queueAnswer(MsgResult::No);
  b->click();
  // The backup is made between the two questions, so it is there even though the second answer was
  // No.
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(klients(), 0);
  boxes.rec.queueAnswer(MsgResult::Yes);
  boxes.rec.queueAnswer(MsgResult::Yes);
  b->click();
  EXPECT_EQ(klients(), 103) << w.MemoInfo->toPlainText().toStdString();
  EXPECT_TRUE(w.MemoInfo->toPlainText().endsWith("Завершено."));
  DataModCore().DisConnectDB();
}

}  // namespace

namespace {

TEST_F(SqlWorkWindow, EveryTransferAndServiceOperationHasItsButton) {
  ScopedRecordingPresenter boxes;
  TFormSQLWork w;
  // EXPECT rather than ASSERT, so one run names every caption that is missing.
  for (const char* caption :
       {"Перенос списков", "Перенос клиентов", "Перенос начального долга", "Перенос начальных остатков", "Перенос денег",
        "Перенос денег (план)", "Перенос остатков", "Перенос документов", "Заполнение столбцов суммы",
        "Перенос кода товаров", "Перенос сверок", "Перенос планирования прихода", "Перенос номеров счет-фактур",
        "Перенос доверенностей", "Перенос валовых планов продаж", "Перенос журнала исправлений кол-ва",
        "Перенос архива маршрутных листов", "Перенос журнала брака", "Перенос архива документов",
        "Перенос пользователей", "Перенос FileDL,FileDL2,Trend,Car", "Перенос ТТ в расходных накладных",
        "Объединение клиентов", "Объединение начального долга", "Добавление уч.счетов 581-650",
        "Модификация таблицы план/факт", "Создание клиентов для развития АКБ"})
    EXPECT_NE(buttonOf(&w, QString::fromUtf8(caption)), nullptr) << caption;
  // This operation and the client creation below are really run; the other captions are only
  // looked up.
  buttonOf(&w, "Добавление уч.счетов 581-650")->click();
  EXPECT_TRUE(w.MemoInfo->toPlainText().endsWith("Завершено.")) << w.MemoInfo->toPlainText().toStdString();
  // Outlets become clients only after the question is answered Yes.
  boxes.rec.queueAnswer(MsgResult::No);
  buttonOf(&w, "Создание клиентов для развития АКБ")->click();
  EXPECT_FALSE(w.MemoInfo->toPlainText().contains("Старт АКВ"));
  boxes.rec.queueAnswer(MsgResult::Yes);
  buttonOf(&w, "Создание клиентов для развития АКБ")->click();
  // The memo held the text of the account operation before, so startsWith also shows that this run
  // begins with an emptied memo.
  EXPECT_TRUE(w.MemoInfo->toPlainText().startsWith("Старт АКВ ... ")) << w.MemoInfo->toPlainText().toStdString();
}

}  // namespace
