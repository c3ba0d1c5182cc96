/*
 * Checks copying documents into a separate export folder, changing the goods base between 10 and
 * 100 stock accounts, and closing the information window. The export tests prepare the folder
 * first and then add documents one at a time, since each export appends to files that the
 * preparation leaves empty. The format tests build a two-card base, queue answers for the
 * questions to come, run the change and then compare the files and KSMax. Messages go to a
 * recording presenter, so the tests can check their texts.
 */
#include <gtest/gtest.h>

#include "support/StoreFixture.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "store/Documents.h"
#include "store/ExportBase.h"
#include "store/upgrade/ReFormat.h"
#include "store/StockRecords.h"
#include "store/ui/FormInf.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace lmw;

namespace {

std::vector<Prihod_2> linesNamed(std::initializer_list<const char*> names) {
  std::vector<Prihod_2> v;
  for (const char* n : names) {
    Prihod_2 l;
    l.setName(QString::fromUtf8(n));
    v.push_back(l);
  }
  return v;
}

struct Export : ::testing::Test {
  test::StoreFolder folder;
  ScopedRecordingPresenter messages;
  void SetUp() override {
    const FileTable& t = fileTable();
    test::writeFile(t.klient.path, QByteArray(1882 * 3, 'k'));
    test::writeFile(t.numwp.path, QByteArray("\x07\0\0\0\x09\0\0\0", 8));
    test::writeFile(t.version.path, "12\r\n");
    test::writeFile(t.dcodekl.path, QByteArray(24, 'c'));
    test::writeFile(t.dcodenn.path, QByteArray(16, 'n'));
    // These four must exist even when empty, because the tests open them without creating them.
    for (const StoreFile* f : {&t.nz_a, &t.nt_a, &t.wz_a, &t.wt_a}) test::writeFile(f->path, {});
  }
  QString exp(const char* rel) { return fs::joinPath(exportFolder(), QString::fromLatin1(rel)); }
};

TEST_F(Export, PreparedBaseAndTwoInvoicesKeepTheLineRule) {
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.open();
  nt.open();
  // Forty filler lines push the first invoice to position 40, so an export that kept the source
  // positions would be noticed.
  std::vector<Prihod_2> filler(40);
  nt.file().writeMany(0, 40, filler.data());
  auto first = linesNamed({"Сахар", "Соль", "Мука", "Рис"});
  Naklad_1 a;
  a.setN(11);
  AppendDocument(nz, nt, a, first);
  // An invoice takes one record more than it has lines: bp is a leading record and ep is the last
  // line, inclusive. Four lines therefore occupy 40 to 44.
  ASSERT_EQ(a.bp(), 40);
  ASSERT_EQ(a.ep(), 44);
  auto second = linesNamed({"Чай", "Кофе"});
  Naklad_1 b;
  b.setN(12);
  AppendDocument(nz, nt, b, second);

  InitExportBase();
  EXPECT_EQ(messages.rec.journal.last().text, QStringLiteral("Подготовка экспорта завершена."));
  EXPECT_EQ(test::readFile(exp("\\common\\klient.dat")), QByteArray(1882 * 3, 'k'));
  // Only the first four of the eight source bytes are to reach the export.
  EXPECT_EQ(test::readFile(exp("\\dat\\numwp.dat")), QByteArray("\x07\0\0\0", 4));
  EXPECT_EQ(test::readFile(exp("\\dat\\version.dat")), QByteArray("12\r\n"));
  EXPECT_EQ(QFileInfo(exp("\\dat\\version.dat")).lastModified(), QFileInfo(fileTable().version.path).lastModified());
  EXPECT_EQ(test::readFile(exp("\\dat\\dcodekl.dat")).size(), 24);
  EXPECT_EQ(QFileInfo(exp("\\dat\\balans.dat")).size(), 0);
  EXPECT_EQ(flatStoreLockDepth(), 0);

  ExportNklToBase(a);
  ExportNklToBase(b);
  EXPECT_EQ(messages.rec.journal.last().text, QStringLiteral("Экспорт документа завершен."));
  TypedFile<Naklad_1> eh(exp("\\dat\\nz_a.dat"));
  TypedFile<Prihod_2> el(exp("\\dat\\nt_a.dat"));
  eh.open();
  el.open();
  ASSERT_EQ(eh.count(), 2);
  EXPECT_EQ(eh.read(0).bp(), 0);
  EXPECT_EQ(eh.read(0).ep(), 4);
  EXPECT_EQ(eh.read(0).n(), 11);
  // The first invoice fills positions 0 to 4, so the second begins at 5 and its two lines stand at
  // 6 and 7. The exported headers carry these new positions, not the source ones.
  EXPECT_EQ(eh.read(1).bp(), 5);
  EXPECT_EQ(eh.read(1).ep(), 7);
  EXPECT_EQ(el.read(0).name(), QStringLiteral("W-NUL"));
  EXPECT_EQ(el.read(4).name(), QStringLiteral("Рис"));
  EXPECT_EQ(el.read(7).name(), QStringLiteral("Кофе"));

  InitExportBase();  // prepared again: emptied
  EXPECT_EQ(QFileInfo(exp("\\dat\\nt_a.dat")).size(), 0);
}

TEST_F(Export, ProductionActKeepsItsProductLine) {
  InitExportBase();
  TypedFile<Work_1> wz(fileTable().wz_a);
  TypedFile<Prihod_2> wt(fileTable().wt_a);
  wz.open();
  wt.open();
  auto rows = linesNamed({"Мука"});
  Work_1 act;
  Prihod_2 product;
  product.setName(QStringLiteral("Хлеб"));
  // The product line travels inside the act's header and not among its rows, so one row gives ep =
  // 0 + 1.
  act.setTl(product);
  AppendDocument(wz, wt, act, rows);
  ExportWorkToBase(act);
  TypedFile<Work_1> ew(exp("\\dat\\wz_a.dat"));
  ew.open();
  EXPECT_EQ(ew.read(0).tl().name(), QStringLiteral("Хлеб"));
  EXPECT_EQ(ew.read(0).ep(), 1);
}

TEST_F(Export, ExportBeforePreparingRaisesAndReleasesTheLock) {
  Naklad_1 h;
  // InitExportBase() was not called, so there are no export files to append to. The lock must be
  // given back even though the call ends in an exception.
  EXPECT_THROW(ExportNklToBase(h), fs::IoError);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(Export, SqlModeRefuses) {
  globals().FlagSQL = true;
  InitExportBase();
  EXPECT_EQ(messages.rec.journal.last().text, QStringLiteral("В данной версии программы операция не поддерживается !"));
  // The refusal has to come before anything is created on disk.
  EXPECT_FALSE(QFile::exists(exportFolder()));
}

TEST(InfoWindow, OkClosesWithOkAlsoOnEscape) {
  TFormInf w;
  w.MemoInf->setPlainText(QStringLiteral("Строка"));
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Информация"));
  // QDialog calls reject() on Escape, and its usual result is Rejected; this window must report
  // Accepted instead.
  w.reject();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  w.show();
  w.BitBtn1->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(w.isVisible());
}

// A goods base of two cards in the given format, with stock on the
// given accounts of card 2.
struct Format : ::testing::Test {
  std::unique_ptr<test::StoreFolder> folder;
  ScopedRecordingPresenter messages;
  void make(int ks, std::initializer_list<std::pair<int, double>> stock) {
    // The folder comes first, because the paths used below belong to it. It is held by pointer
    // since the format is known only when a test calls make().
    folder = std::make_unique<test::StoreFolder>(ks);
    test::writeFile(fileTable().bform.path, QByteArray::number(ks) + "\r\n");
    // The live and the opening-stock pair get the same contents, because a format change converts
    // both.
    for (auto [b, k] : {std::pair{fileTable().baza, fileTable().b_kcc}, {fileTable().initbaza, fileTable().initb_kc}}) {
      TypedFile<Baz> baza(b);
      KccFile kcc(k);
      baza.rewrite();
      kcc.file().rewrite();
      Baz c1, c2;
      c1.setModel(1);
      c2.setModel(2);
      AppendGoodsCard(baza, kcc.file(), c1);
      AppendGoodsCard(baza, kcc.file(), c2);
      for (auto [acc, kol] : stock) {
        Kcc r;
        r.setKol(kol);
        // uk is where a card's stock records begin, one for each account from 0 to the format's
        // maximum. It is read here only after AppendGoodsCard() has placed the card.
        kcc.WriteKcc(acc, c2.uk(), r);
      }
    }
  }
  double kol(int acc) {
    // Opened anew on each call, since a format change puts other files under these names.
    TypedFile<Baz> baza(fileTable().baza);
    KccFile kcc = KccFile::live();
    baza.open();
    kcc.open();
    return kcc.ReadKccKol(acc, baza.read(1).uk());
  }
};

TEST_F(Format, TenToHundredAndBack) {
  make(10, {{0, 5}, {10, 2}});
  messages.rec.queueAnswer(MsgResult::Yes);
  ReFormatBaza();
  EXPECT_EQ(globals().KSMax, 100);
  EXPECT_EQ(test::readFile(fileTable().bform.path), QByteArray("100\r\n"));
  // Two cards with accounts 0 to 100 need 2 * 101 = 202 records of 42 bytes; with accounts 0 to 10
  // they need 2 * 11 = 22. The second card's uk becomes 101 accordingly.
  EXPECT_EQ(QFileInfo(fileTable().b_kcc.path).size(), 202 * 42);
  EXPECT_EQ(QFileInfo(fileTable().initb_kc.path).size(), 202 * 42);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  EXPECT_EQ(baza.read(1).uk(), 101);
  EXPECT_EQ(baza.read(1).model(), 2);
  EXPECT_EQ(kol(0), 5);
  EXPECT_EQ(kol(10), 2);
  EXPECT_EQ(kol(57), 0);
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/baza.old"));
  EXPECT_EQ(messages.rec.journal.last().text, QStringLiteral("Процесс смены формата базы данных завершен !"));

  messages.rec.queueAnswer(MsgResult::Yes);
  ReFormatBaza();  // nothing above 10 in use: no further question
  EXPECT_EQ(globals().KSMax, 10);
  EXPECT_EQ(QFileInfo(fileTable().b_kcc.path).size(), 22 * 42);
  EXPECT_EQ(kol(0), 5);
  EXPECT_EQ(kol(10), 2);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(Format, StockAboveTenIsNamedBeforeItIsDropped) {
  // Account 3 fits format 10 and must not be named in the question; 57 and 100 do not fit and must
  // be.
  make(100, {{3, 1}, {57, 30}, {100, 4}});
  const QByteArray before = test::readFile(fileTable().b_kcc.path);
  messages.rec.queueAnswer(MsgResult::Yes);
  messages.rec.queueAnswer(MsgResult::No);
  ReFormatBaza();
  ASSERT_EQ(messages.rec.journal.size(), 2);
  EXPECT_TRUE(messages.rec.journal[1].text.startsWith(QStringLiteral("На счетах 57, 100 есть остатки")));
  EXPECT_EQ(messages.rec.journal[1].defaultButton, MsgResult::No);
  EXPECT_EQ(globals().KSMax, 100);
  EXPECT_EQ(test::readFile(fileTable().b_kcc.path), before);
  EXPECT_EQ(test::readFile(fileTable().bform.path), QByteArray("100\r\n"));

  messages.rec.queueAnswer(MsgResult::Yes);
  messages.rec.queueAnswer(MsgResult::Yes);  // drop them after all
  ReFormatBaza();
  EXPECT_EQ(globals().KSMax, 10);
  EXPECT_EQ(kol(3), 1);
}

TEST_F(Format, AnsweringNoChangesNothing) {
  make(10, {{0, 5}});
  const QByteArray before = test::readFile(fileTable().b_kcc.path);
  ReFormatBaza();  // the default answer is No
  EXPECT_EQ(test::readFile(fileTable().b_kcc.path), before);
  EXPECT_EQ(globals().KSMax, 10);
  // A leftover new stock file would show that the conversion had begun despite the answer.
  EXPECT_FALSE(QFile::exists(globals().DirBase + "/dat/b_kcc.new"));
}

TEST_F(Format, ACardPointingPastTheStockFileStopsTheChangeAndKeepsTheFormat) {
  make(10, {});
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz c = baza.read(1);
    // Two cards in format 10 have 22 stock records, so 500 lies far past the end. The change must
    // fail before the live stock file or the format file is replaced.
    c.setUk(500);
    baza.write(1, c);
  }
  messages.rec.queueAnswer(MsgResult::Yes);
  EXPECT_THROW(ReFormatBaza(), fs::IoError);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(test::readFile(fileTable().bform.path), QByteArray("10\r\n"));
  EXPECT_EQ(QFileInfo(fileTable().b_kcc.path).size(), 22 * 42);
}

TEST_F(Format, AFailedMoveIntoPlaceLeavesTheOldFormatWhole) {
  make(10, {{0, 5}});
  // The goods pair goes into place, then the opening-stock pair cannot: a
  // folder stands where its old file should be set aside.
  messages.rec.queueAnswer(MsgResult::Yes);
  const QByteArray before = test::readFile(fileTable().b_kcc.path);
  // The subfolder keeps initbaza.old from being empty, so a plain folder removal cannot clear the
  // way either.
  QDir().mkpath(globals().DirTemp + "/initbaza.old/x");
  EXPECT_THROW(ReFormatBaza(), fs::IoError);
  EXPECT_EQ(test::readFile(fileTable().b_kcc.path), before);
  EXPECT_EQ(test::readFile(fileTable().bform.path), QByteArray("10\r\n"));
  EXPECT_EQ(globals().KSMax, 10);
  // Cards take 935 bytes in either format, so the size shows only that the file is back in place;
  // the stock bytes compared above show which format it is in.
  EXPECT_EQ(QFileInfo(fileTable().baza.path).size(), 2 * 935);
  EXPECT_FALSE(QFile::exists(globals().DirTemp + "/b_kcc.old"));  // moved back
}

}  // namespace
