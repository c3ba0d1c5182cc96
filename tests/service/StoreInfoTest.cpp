// The database information report and the check of the posted documents on
// a small store.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>

#include "ServiceFixture.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "service/StoreInfo.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormStoreInfo.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "support/StoreFixture.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

// These tests write a small store, call the report or check function and compare the text file
// whose path it returns, decoded into lines. The document check also changes the store, so its
// test reads the lines back and runs it a second time. The windows are created through the
// registry and must show the same headings after their button is clicked. The password tests
// further down use no fixture: they fix the clock and write the key into Global.ini, since the
// check takes both from its surroundings.
class StoreInfo : public ::testing::Test {
 protected:
  test::StoreFolder folder{9};
  const FileTable& ft = fileTable();
  void SetUp() override {
    writeCards(ft.baza, ft.b_kcc, {});
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {});
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {});
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {});
    writeDocs<Work_1>(ft.wz_a, ft.wt_a, {});
    writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
    for (const StoreFile* f : {&ft.balans, &ft.balansft}) test::writeFile(f->path, {});
    TypedFile<Pk> k(ft.klient);
    k.rewrite();
    // The report must give 3 clients for these 1003 records, as the first 1000 are not counted.
    // Empty records count too.
    for (int i = 0; i < 1003; ++i) k.append(Pk::empty());
  }
  // The text ends with a line break, so the split leaves an empty last entry that counts in
  // size().
  QStringList lines(const QString& path) {
    return cp::fromCp1251(test::readFile(path)).split("\r\n");
  }
};

TEST_F(StoreInfo, EmptyFilesCountOneAndTheStoreIsDescribed) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 1, .lines = {line(2000, 1, 1, 1), line(2001, 1, 1, 1)}},
                                         Doc{.n = -2, .lines = {line(2002, 1, 1, 1)}}, Doc{.n = 3, .lines = {}}});
  writeCards(ft.baza, ft.b_kcc,
             {{card(2000, 1, 1), {{1, 5}, {3, 2}}}, {card(2000, 2, 2), {}}, {card(2001, 1, 1), {{0, 1}}}});
  globals().DivPost = true;
  const QStringList l = lines(WriteInfoBD("FormRepInfoBD", 0));
  ASSERT_GE(l.size(), 45);
  const QStringList expected = {
      "",
      " Информация о базе данных",
      "",
      "                        Приход.нк.  Расход.нк.   Внутр.нк. Акт.переоц.  Пр.сд.акты",
      " Общее количество                3           1           1           1           1",
      " Полезное количество             2           1           1           1           1",
      " Среднее кол-во строк            1           0           0           0           0",
      " Процент заполнения          66.67      100.00      100.00      100.00      100.00",
      "",
      "                       Опер.деньги  План.оп.д.",
      " Общее количество                1           1",
      " Полезное количество             1           1",
      " Процент заполнения         100.00      100.00",
      "",
      "                       Тек.остатки",
      " Общее количество                3",
      " Полезное количество             2",
      " Процент заполнения          66.67",
      " Процент использования       10.00",
      " Уникальное количество           2",
      " Коэф. повторяемости          1.50",
      "",
      " Количество клиентов             3",
      " Количество товарных учетных счетов 10",
      "",
      " *** Система",
  };
  // Entry 0 is the stamp and is not compared, hence the shift by one. The number printed on
  // failure is the line of the report counted from 1.
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(l[i + 1], expected[i]) << i + 2;
  // The four lines of the system section before this heading are left uncompared.
  EXPECT_EQ(l[expected.size() + 5], " *** Учетная политика");
  EXPECT_EQ(l[expected.size() + 6], QString(" Разделение по товаров поставщикам").leftJustified(43) + "Да");
}

// A price above 10^10 and a quantity as small as 1e-12 are set to zero, each in its own field. A
// document without f2 is skipped, but a product document is checked even with a negative number.
TEST_F(StoreInfo, TheDocumentCheckZeroesWrongAmountsOnceAndListsThem) {
  Prihod_2 bad = line(2000, 2, 1, 1e11);
  Prihod_2 tiny = line(2001, 1e-12, 1, 5);
  Prihod_2 edge = line(2002, 2, 1, 1e10);  // exactly 10^10 stays
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {Doc{.n = 7, .lines = {bad, tiny, edge}}, Doc{.n = 8, .f2 = false, .lines = {bad}}});
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {Doc{.n = -3, .product = bad}});
  const QStringList first = lines(WriteTestDoc(0));
  EXPECT_EQ(first[2], " Результаты проверки первичных документов");
  EXPECT_TRUE(first.contains(" РН     7  2000 Товар 2000")) << first.join('\n').toStdString();
  EXPECT_TRUE(first.contains(" РН     7  2001 Товар 2001"));
  EXPECT_FALSE(first.join('\n').contains("2002"));
  EXPECT_FALSE(first.join('\n').contains(" РН     8"));  // without f2 its lines stay
  // The number -3 and the code 2000 stand side by side with no space between them, which reads as
  // -32000.
  EXPECT_TRUE(first.contains("ПС -32000 Товар 2000"));
  TypedFile<Prihod_2> t(ft.nt_a);
  t.open();
  // Record 0 of the line file is the placeholder, so bad, tiny and edge are records 1 to 3.
  EXPECT_EQ(t.read(1).cen(), 0);
  EXPECT_EQ(t.read(2).kol(), 0);
  EXPECT_EQ(t.read(3).cen(), 1e10);
  t.close();
  const QStringList second = lines(WriteTestDoc(0));
  // Zeroed values are not reported again. The wrong line of document 8 is still stored but stays
  // unlisted.
  EXPECT_EQ(second.size(), 7);  // stamp, heading and the ends: nothing left
}

TEST_F(StoreInfo, TheWindowsRunFromTheRegistry) {
  registerServiceWindows(shell::windowRegistry());
  auto* w = dynamic_cast<TFormRepInfoBD*>(shell::windowRegistry().create({"TFormRepInfoBD", 39, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  w->show();
  // The click does the whole run before it returns, so the text can be read on the next line. The
  // test owns the window it created and deletes it.
  w->ButtonWork->click();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(" Информация о базе данных"));
  delete w;
  auto* d = dynamic_cast<TFormTestDoc*>(shell::windowRegistry().create({"TFormTestDoc", 39, "", nullptr, {}}));
  ASSERT_NE(d, nullptr);
  d->show();
  d->ButtonWork->click();
  EXPECT_TRUE(d->MemoPrint->toPlainText().contains(" Результаты проверки первичных документов"));
  delete d;
}

}  // namespace
}  // namespace lmw

#include "platform/sys/SecretBox.h"
#include "service/ServicePassword.h"
#include "service/ui/FormInputPW.h"

namespace lmw {
namespace {

TEST(ServicePassword, TheDaysPasswordIsExactAndChangesWithTheDayAndTheKey) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  // CheckServicePassword is given no date, so the clock must stand on the same day as the password
  // worked out below.
  sys::ScopedManualTime now{QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
  test::writeFile(globals().DirCommon + "/Global.ini", "[Service]\r\nServicePWKey=k1\r\n");
  const QString today = DayServicePassword(QDate(2026, 12, 17), "k1");
  EXPECT_EQ(today.size(), 8);
  EXPECT_NE(today, DayServicePassword(QDate(2026, 12, 18), "k1"));
  EXPECT_NE(today, DayServicePassword(QDate(2026, 12, 17), "k2"));
  EXPECT_TRUE(CheckServicePassword(today));
  EXPECT_FALSE(CheckServicePassword(" " + today));  // no trimming
  EXPECT_FALSE(CheckServicePassword(QString()));
  SetInputServicePWDialog([&] { return today; });
  EXPECT_TRUE(InputServicePW());
  // This answer has the right length of 8, so it is refused for its content.
  SetInputServicePWDialog([] { return QString("12345678"); });
  EXPECT_FALSE(InputServicePW());
  // The first replacement held a reference to a local of this test; clearing the dialog keeps such
  // a function from outliving it.
  SetInputServicePWDialog({});
}

// The key as a folder may hold it: none (the password would be the same for
// every folder: 86421501 on 1 January 2027), as typed by an older set-up,
// sealed with this folder's key, or sealed with another folder's.
TEST(ServicePassword, OnlyAKeyOfTheFoldersOwnLetsAPasswordPass) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  sys::ScopedManualTime now{QDateTime(QDate(2027, 1, 1), QTime(9, 0))};
  EXPECT_EQ(DayServicePassword(QDate(2027, 1, 1), QString()), "86421501");
  QTemporaryDir other;
  const struct {
    const char* what;
    QString stored;
    bool passes;
  } cases[] = {
      {"no key", QString(), false},
      {"a key in clear", "k1", true},
      {"a key sealed here", sys::SecretBox::forInstallation(globals().DirCommon).seal("k1"), true},
      {"a key sealed elsewhere", sys::SecretBox::forInstallation(other.path()).seal("k1"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(globals().DirCommon + "/Global.ini", ("[Service]\r\nServicePWKey=" + c.stored + "\r\n").toLatin1());
    // The password that belongs to an empty key is refused in every case, even in the first, where
    // the stored key is empty and the two would match.
    EXPECT_FALSE(CheckServicePassword("86421501"));
    // The same k1 password is tried each time, so the outcome depends only on how the key is
    // stored: a key sealed for another folder does not count as k1 here.
    EXPECT_EQ(CheckServicePassword(DayServicePassword(QDate(2027, 1, 1), "k1")), c.passes);
  }
}

TEST(ServicePassword, TheWindowHidesTheTypingAndACancelGivesNothing) {
  TFormInputPW w;
  EXPECT_EQ(w.windowTitle(), "Ввод пароля");
  EXPECT_EQ(w.EdPW->echoMode(), QLineEdit::Password);
  w.EdPW->setText("secret");
  w.ButExit->click();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  // The typed text is still in the edit field at this point, but callers get Entered, which a
  // cancel leaves empty.
  EXPECT_TRUE(w.Entered.isEmpty());
}

}  // namespace
}  // namespace lmw
