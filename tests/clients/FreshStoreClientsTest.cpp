// A user's first accounts, group and clients, made through the directory
// window on a data folder the program made itself, and on a database the
// schema scripts made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "ClientsFixture.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "clients/KlientView.h"
#include "clients/ui/FormKlient.h"
#include "support/SqlFixture.h"
#include "model/clients/KlientLookup.h"
#include "store/CardFiles.h"
#include "store/upgrade/NewStore.h"
#include "support/StoreFixture.h"
#include "support/ScopedKlientDir.h"

using namespace lmw;

namespace {

void freshStoreClientsKey(QWidget* w, int k) {
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Stands on the row of a code.
void goTo(TFormKlient& w, int32_t code) {
  for (int r = 0; r < w.StGVideo->rowCount(); ++r)
    if (w.StGVideo->item(r, 2)->text().trimmed() == QString::number(code)) {
      w.StGVideo->setCurrentCell(r, 1);
      return;
    }
  FAIL() << "no row of code " << code;
}

// Names the record being edited and saves it.
void nameAndSave(TFormKlient& w, const QString& name) {
  ASSERT_TRUE(w.View().FlagEdit);
  w.textEdit("EditName")->setText(name);
  w.ButtonSave->click();
  EXPECT_FALSE(w.View().FlagEdit);
}

// A new group through the groups view, as a user makes the first one.
int32_t addGroup(TFormKlient& w, RecordingPresenter& boxes, const QString& name) {
  w.setGrKod(-1);
  w.SetVideoType(3);
  w.FormShow();
  boxes.queueAnswer(MsgResult::Yes);  // "Добавить новую группу клиентов ?"
  w.ButtonAdd->click();
  EXPECT_TRUE(w.ButtonExp->isHidden());  // no leaving the view while the new group is edited
  const int32_t code = w.View().Rows[size_t(w.StGVideo->currentRow())].kl.kod();
  nameAndSave(w, name);
  EXPECT_FALSE(w.ButtonExp->isHidden());
  return code;
}

// Picks the group of the given code in the group choice that "Добавить" opens.
void pickGroupWhenAsked(int32_t group, QStringList* offered = nullptr) {
  onModal([group, offered](QWidget* d) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("LBoxGr"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) {
      if (offered) offered->append(list->item(i)->text());
      if (list->item(i)->data(Qt::UserRole).toInt() == group) list->setCurrentRow(i);
    }
    d->findChild<QPushButton*>(QStringLiteral("BBtnOk"))->click();
  });
}

class FreshStore : public ::testing::Test {
 protected:
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  TKlientDir dir;

  void SetUp() override {
    MakeStoreFolders();
    CompleteStoreFiles();
    globals().FlagVideoS = false;
    dir.Init();
    SetKlientDir(&dir);
  }
  void TearDown() override { test::uninstallKlientDir(); }
};

}  // namespace

TEST_F(FreshStore, AnAccountIsNamedInItsSlotAndAddingSaysHow) {
  TFormKlient w;
  w.setGrKod(-1);
  w.SetVideoType(1);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 101);
  EXPECT_FALSE(w.ButtonAdd->isEnabled());
  freshStoreClientsKey(w.StGVideo, Qt::Key_Insert);  // the key still tells what to do
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("\"Изменить\"")));
  EXPECT_FALSE(w.View().FlagEdit);
  EXPECT_EQ(w.StGVideo->rowCount(), 101);

  goTo(w, 5);
  w.ButtonEdit->click();
  nameAndSave(w, QStringLiteral("Магазин на Ленина"));
  EXPECT_EQ(ReadCard(fileTable().bz_pk, 5).name(), "Магазин на Ленина");
  EXPECT_EQ(ReadCard(fileTable().bz_pk, 5).kod(), 5);
  EXPECT_EQ(QFileInfo(fileTable().bz_pk.path).size(), 101 * Pk::kSize);  // edited in place
  EXPECT_EQ(NameKl(5, false), "Магазин на Ленина");
  w.FormShow();
  goTo(w, 5);
  EXPECT_EQ(w.StGVideo->item(w.StGVideo->currentRow(), 1)->text(), "Магазин на Ленина");
  w.ButtonSelect->click();
  EXPECT_EQ(w.SelRec().kod(), 5);
}

TEST_F(FreshStore, APickerOfNoGroupAsksForOneAndTheClientIsThereAtOnce) {
  // A folder of an older set-up: its counterparty file has the free freeSlots
  // and no group yet (a new store has the one-time buyer's group).
  {
    QByteArray freeSlots;
    Pk free = Pk::empty();
    free.setHh(-1);
    for (int i = 0; i <= 1000; ++i) freeSlots.append(reinterpret_cast<const char*>(free.data()), Pk::kSize);
    QFile f(fileTable().klient.path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(freeSlots);
  }
  dir.Init();
  TFormKlient w;
  // The goods editor's supplier picker opens the clients of the group of
  // code 0 (an account): no group at all yet.
  w.setGrKod(0);
  w.SetVideoType(2);
  w.show();
  EXPECT_TRUE(w.ButtonAdd->isEnabled());
  w.ButtonAdd->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("Групп клиентов еще нет")));
  EXPECT_FALSE(w.View().FlagEdit);
  EXPECT_EQ(QFileInfo(fileTable().klient.path).size(), 1001 * Pk::kSize);

  EXPECT_EQ(addGroup(w, boxes.rec, QStringLiteral("Поставщики")), 101);
  EXPECT_EQ(addGroup(w, boxes.rec, QStringLiteral("Покупатели")), 102);

  // Back in the picker of no group: the choice is offered and taken.
  w.setGrKod(0);
  w.SetVideoType(2);
  w.FormShow();
  QStringList offered;
  pickGroupWhenAsked(101, &offered);
  w.ButtonAdd->click();
  EXPECT_EQ(offered, QStringList({"101 Поставщики", "102 Покупатели"}));
  EXPECT_EQ(w.grKod(), 101);  // the list is the chosen group's
  nameAndSave(w, QStringLiteral("ООО Ромашка"));
  const Pk supplier = ReadCard(fileTable().klient, 1001);
  EXPECT_EQ(supplier.name(), "ООО Ромашка");
  EXPECT_EQ(supplier.GrKod(), 101);
  EXPECT_EQ(NameKl(1001, false), "ООО Ромашка");  // the documents' look-up
  EXPECT_EQ(GrupOfKl(1001), 101);
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  w.ButtonSelect->click();
  EXPECT_EQ(w.SelRec().kod(), 1001);

  // The list of all clients keeps showing all of them.
  w.setGrKod(-1);
  w.SetVideoType(2);
  w.FormShow();
  pickGroupWhenAsked(102);
  w.ButtonAdd->click();
  EXPECT_EQ(w.grKod(), -1);
  nameAndSave(w, QStringLiteral("ИП Петров"));
  EXPECT_EQ(ReadCard(fileTable().klient, 1002).GrKod(), 102);
  EXPECT_EQ(NameKl(1002, false), "ИП Петров");
  EXPECT_EQ(w.StGVideo->rowCount(), 2);

  // Refusing the group choice adds nothing.
  onModal([](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("BBtnExit"))->click(); });
  w.ButtonAdd->click();
  EXPECT_FALSE(w.View().FlagEdit);
  EXPECT_EQ(QFileInfo(fileTable().klient.path).size(), 1003 * Pk::kSize);

  // The full list: the button is off, the key says where clients are added.
  w.SetVideoType(5);
  w.FormShow();
  EXPECT_EQ(w.StGVideo->rowCount(), 2);
  EXPECT_FALSE(w.ButtonAdd->isEnabled());
  boxes.rec.clear();
  freshStoreClientsKey(w.StGVideo, Qt::Key_Insert);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(QFileInfo(fileTable().klient.path).size(), 1003 * Pk::kSize);
}

TEST_F(FreshStore, ASecondSaveWithinTheFileTimeStepIsSeenByTheLookups) {
  TFormKlient w;
  const int32_t group = addGroup(w, boxes.rec, QStringLiteral("Покупатели"));
  w.setGrKod(group);
  w.SetVideoType(2);
  w.FormShow();
  w.ButtonAdd->click();
  nameAndSave(w, QStringLiteral("Иванов"));
  // The first client after the one-time buyer 1001 of a new store.
  ASSERT_EQ(NameKl(1002, false), "Иванов");  // the buffer reloaded, the file time kept
  const QDateTime stamp = QFileInfo(fileTable().klient.path).lastModified();

  goTo(w, 1002);
  w.ButtonEdit->click();
  nameAndSave(w, QStringLiteral("Иванов И.И."));
  // A coarse file clock leaves the time as it was.
  QFile f(fileTable().klient.path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(NameKl(1002, false), "Иванов И.И.");

  // The same for an account.
  w.SetVideoType(1);
  w.FormShow();
  goTo(w, 3);
  w.ButtonEdit->click();
  nameAndSave(w, QStringLiteral("Склад 3"));
  ASSERT_EQ(NameKl(3, false), "Склад 3");
  const QDateTime shStamp = QFileInfo(fileTable().bz_pk.path).lastModified();
  goTo(w, 3);
  w.ButtonEdit->click();
  nameAndSave(w, QStringLiteral("Склад у вокзала"));
  QFile sh(fileTable().bz_pk.path);
  ASSERT_TRUE(sh.open(QIODevice::ReadWrite));
  ASSERT_TRUE(sh.setFileTime(shStamp, QFileDevice::FileModificationTime));
  sh.close();
  EXPECT_EQ(NameKl(3, false), "Склад у вокзала");
}

namespace {

// A database the schema scripts made: no counterparty rows at all.
class FreshDatabase : public test::SqlFixture {
 protected:
  ScopedRecordingPresenter boxes;
  TKlientDir dir;

  void SetUp() override {
    test::SqlFixture::SetUp();
    // The local file the directory's lookups open lives in a folder of the
    // test program's own, not in the folder the tests run in.
    static QTemporaryDir common;
    globals().DirCommon = common.path();
    globals().FlagVideoS = false;
    dir.Init();
    SetKlientDir(&dir);
  }
  void TearDown() override {
    test::uninstallKlientDir();
    DataMod().DisConnectDB();
  }
};

}  // namespace

TEST_F(FreshDatabase, AccountSlotsWithoutRowsAreNamedAndStoredOnce) {
  TFormKlient w;
  w.setGrKod(-1);
  w.SetVideoType(1);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 101);
  goTo(w, 0);
  w.ButtonEdit->click();
  nameAndSave(w, QStringLiteral("Основной склад"));
  EXPECT_EQ(scalar("SELECT KLIENT_NAME FROM KLIENT WHERE KLIENT_TYPE_ID = 1 AND KLIENT_KOD = 0"), "Основной склад");
  EXPECT_EQ(NameKl(0, false), "Основной склад");

  w.FormShow();
  ASSERT_EQ(w.StGVideo->rowCount(), 101);
  goTo(w, 0);
  w.ButtonEdit->click();  // the card comes from its row now
  EXPECT_EQ(w.textEdit("EditName")->text(), "Основной склад");
  nameAndSave(w, QStringLiteral("Склад №1"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_TYPE_ID = 1"), "1");
  EXPECT_EQ(scalar("SELECT KLIENT_NAME FROM KLIENT WHERE KLIENT_TYPE_ID = 1 AND KLIENT_KOD = 0"), "Склад №1");
  EXPECT_EQ(NameKl(0, false), "Склад №1");
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(FreshDatabase, AGroupAndItsClientShowAtOnceInTheListsAndLookups) {
  TFormKlient w;
  const int32_t group = addGroup(w, boxes.rec, QStringLiteral("Покупатели"));
  EXPECT_EQ(group, 101);
  EXPECT_EQ(scalar("SELECT KLIENT_NAME FROM KLIENT WHERE KLIENT_TYPE_ID = 3 AND KLIENT_KOD = 101"), "Покупатели");
  w.FormShow();  // the groups view shown again holds the new group
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  EXPECT_EQ(w.StGVideo->item(0, 1)->text(), "<< Покупатели >>");
  EXPECT_EQ(NameKl(101, false), "Покупатели");

  w.StGVideo->setCurrentCell(0, 1);
  w.ButtonExp->click();
  ASSERT_EQ(w.View().VideoType, 2);
  EXPECT_EQ(w.grKod(), 101);
  w.ButtonAdd->click();
  const int32_t code = w.View().Rows[size_t(w.StGVideo->currentRow())].kl.kod();
  EXPECT_GT(code, 1000);
  nameAndSave(w, QStringLiteral("ООО Покупатель"));
  EXPECT_EQ(NameKl(code, false), "ООО Покупатель");  // no network mode needed
  EXPECT_EQ(GrupOfKl(code), 101);

  w.SetVideoType(5);
  w.FormShow();
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  EXPECT_EQ(w.StGVideo->item(0, 1)->text(), "ООО Покупатель");

  // Renamed: the look-up follows at once.
  w.StGVideo->setCurrentCell(0, 1);
  w.ButtonEdit->click();
  nameAndSave(w, QStringLiteral("ООО Покупатель-2"));
  EXPECT_EQ(NameKl(code, false), "ООО Покупатель-2");
  w.ButtonSelect->click();
  EXPECT_EQ(w.SelRec().kod(), code);
}
