// Finding invoices and giving out numbers in file mode.
#include "DocsFixture.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Checks in file mode how invoices are found by number, how new numbers and counters are given
// out, and when editing may begin. Each test writes its own headers, lines or counter files, calls
// TNakl and reads the results back from the object or the files. A header's place in the file
// matters as well as its number: deleting takes the record index, and the newest number comes from
// the last record. The last tests cover adding a goods card and emptying the autosave copy.
class NaklNumbers : public DocsFile {};

TEST_F(NaklNumbers, FindNextAndPreviousOverDeletedAndBrokenHeaders) {
  writeInvoice(1, {line(1001, QStringLiteral("Мыло"), 1, 5)});
  // writeInvoice returns the index of the header record, which DelNom needs together with the
  // number.
  const qint64 two = writeInvoice(2, {line(1002, QStringLiteral("Соль"), 2, 3)});
  writeInvoice(3, {line(1003, QStringLiteral("Сахар"), 3, 4), line(1004, QStringLiteral("Чай"), 1, 9)});
  writeInvoice(5, {line(1005, QStringLiteral("Кофе"), 1, 1)});
  TNakl nk(QStringLiteral("FormNakl"));
  nk.DelNom(static_cast<int32_t>(two), 2);  // invoice 2 deleted: its number negated in place
  // Invoice 5's placeholder line broken: the header is not taken.
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.open();
    tl.open();
    // Invoice 5 was the fourth one written, so its header is at index 3; bp gives the index of its
    // placeholder line.
    const Naklad_1 z = hz.read(3);
    Prihod_2 p = tl.read(z.bp());
    p.setNn(7);
    tl.write(z.bp(), p);
  }

  // Mode 3 finds the number given; 1 and 2 step to the next and the previous invoice and are
  // called with -1.
  nk.Find(3, 3);
  ASSERT_EQ(nk.zn.n(), 3);
  ASSERT_EQ(nk.StGBody().Count(), 2);
  EXPECT_EQ(nk.BodyItem(1)->tl.name(), QStringLiteral("Чай"));
  EXPECT_EQ(nk.h, -1);  // the goods list is reloaded on next use

  nk.Find(2, -1);  // 2 is deleted: file mode does not skip the gap
  EXPECT_EQ(nk.zn.n(), 3);
  nk.Find(1, -1);  // 4 does not exist
  EXPECT_EQ(nk.zn.n(), 3);
  nk.Find(3, 5);  // the broken placeholder hides invoice 5
  EXPECT_EQ(nk.zn.n(), 3);
  nk.Find(3, 1);
  EXPECT_EQ(nk.zn.n(), 1);
  EXPECT_EQ(nk.BodyItem(0)->tl.name(), QStringLiteral("Мыло"));
  int32_t nz = 0;
  EXPECT_EQ(nk.OptiFind(0, nz), -1);
  EXPECT_EQ(nk.OptiFind(-2, nz), 1);  // the deleted header keeps its records
}

TEST_F(NaklNumbers, BrowsingRefusedForUnsavedInvoiceWithLines) {
  writeInvoice(1, {line(1001, QStringLiteral("Мыло"), 1, 5)});
  writeInvoice(2, {line(1002, QStringLiteral("Соль"), 1, 5)});
  TNakl nk(QStringLiteral("FormNakl"));
  nk.Find(3, 1);
  // f2 marks the invoice as saved. With it off and a line in the body, Find keeps the current
  // invoice.
  nk.zn.setF2(false);
  nk.Find(1, -1);
  EXPECT_EQ(nk.zn.n(), 1);
  nk.zn.setF2(true);
  nk.Find(1, -1);
  EXPECT_EQ(nk.zn.n(), 2);
}

TEST_F(NaklNumbers, LastNomFollowsTheLastRecordMaxAndFreeNumbers) {
  TNakl nk(QStringLiteral("FormNakl"));
  EXPECT_EQ(nk.LastNom(), 1);  // no header file yet
  writeInvoice(1, {});
  writeInvoice(7, {});
  writeInvoice(600000, {});
  const qint64 three = writeInvoice(3, {});
  writeInvoice(2, {});
  // Invoice 3 rewritten under its number: the old header negated, the new appended last.
  nk.DelNom(static_cast<int32_t>(three), 3);
  writeInvoice(3, {});
  // The last record now is invoice 3, so the next number is 4 although 7 and 600000 exist. MaxNom
  // goes by the largest number, and FreeNom takes the first gap after 1, 2 and 3.
  EXPECT_EQ(nk.LastNom(), 4);
  EXPECT_EQ(nk.MaxNom(), 600001);
  EXPECT_EQ(nk.FreeNom(), 4);
  nk.DelNom(0, 1);
  EXPECT_EQ(nk.FreeNom(), 1);  // a negative number frees its slot
  // Makes LastNom give the first free number instead of following the last record.
  globals().FreeNewNkl = true;
  EXPECT_EQ(nk.LastNom(), 1);
}

TEST_F(NaklNumbers, CountersStartAtOneAndTheCappedOnesStop) {
  TNakl nk(QStringLiteral("FormNakl"));
  EXPECT_EQ(nk.LastDopN1(), 1);
  EXPECT_EQ(nk.LastDopN1(), 2);
  // Four little-endian 32-bit counters, each holding the number to give next: the first gave 1 and
  // 2 and now holds 3, the others start at 1.
  EXPECT_EQ(readFile(fileTable().lastn.path), hex("03000000 01000000 01000000 01000000"));
  EXPECT_EQ(nk.LastDopN4(), 1);
  {
    fs::RecordFile f(fileTable().lastn.path, 4);
    f.open(fs::RecordFile::ReadWrite);
    const int32_t near = 1999999999;
    // Record 3 is the counter of LastDopN4 and record 2 that of LastDopN3, both set one below
    // 2000000000.
    f.write(3, &near);
    f.write(2, &near);
  }
  EXPECT_EQ(nk.LastDopN4(), 1999999999);
  EXPECT_EQ(nk.LastDopN4(), 2000000000);
  // A capped counter repeats its last number instead of going on.
  EXPECT_EQ(nk.LastDopN4(), 2000000000);
  EXPECT_EQ(nk.LastDopN3(), 1999999999);
  EXPECT_EQ(nk.LastDopN3(), 2000000000);
  EXPECT_EQ(nk.LastDopN3(), 2000000001);  // only the day and firm counters stop
}

TEST_F(NaklNumbers, FirmCounterFileIsExtendedToTheFirmCount) {
  source.add(100, QStringLiteral("Фирма 1"));
  source.add(101, QStringLiteral("Фирма 2"));
  source.add(102, QStringLiteral("Фирма 3"));
  // One record for three firms; the missing two are added with the value 1.
  writeFile(fileTable().lastnorg.path, hex("05000000"));
  TNakl nk(QStringLiteral("FormNakl"));
  EXPECT_EQ(nk.LastDopNomOrg(0), 5);
  EXPECT_EQ(nk.LastDopNomOrg(2), 1);
  EXPECT_EQ(nk.LastDopNomOrg(3), 0);  // beyond the firms
  // The first firm went from 5 to 6 and the third from 1 to 2. The second was only created, and
  // the call beyond the firms added nothing.
  EXPECT_EQ(readFile(fileTable().lastnorg.path), hex("06000000 01000000 02000000"));
  fs::RecordFile f(fileTable().lastnorg.path, 4);
  f.open(fs::RecordFile::ReadWrite);
  const int32_t cap = 2000000000;
  f.write(1, &cap);
  f.close();
  EXPECT_EQ(nk.LastDopNomOrg(1), 2000000000);
  EXPECT_EQ(nk.LastDopNomOrg(1), 2000000000);
}

TEST_F(NaklNumbers, SetLastDopNGivesOnlyMissingNumbers) {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setFw(true);
  nk.zn.setFnal(false);
  // Already set, so it has to survive the call. dop_na stays 0 because fnal is off.
  nk.zn.setDop_day_n(9);
  nk.SetLastDopN();
  EXPECT_EQ(nk.zn.dop_n(), 1);
  EXPECT_EQ(nk.zn.dop_na(), 0);
  EXPECT_EQ(nk.zn.dop_day_n(), 9);
  // A second call must not use up another number.
  nk.SetLastDopN();
  EXPECT_EQ(nk.zn.dop_n(), 1);
}

TEST_F(NaklNumbers, RedNewStartsFromTheLastNumberAndDefaults) {
  writeInvoice(4, {line(1001, QStringLiteral("Мыло"), 1, 5)});
  globals().DefKodPl = 1001;
  globals().DefShSkl = 0;
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.RedNew();
  // The stored invoice has number 4; the date below comes from the test's clock.
  EXPECT_EQ(nk.zn.n(), 5);
  EXPECT_EQ(nk.zn.kod(), 1001);
  EXPECT_EQ(nk.zn.d(), 15);
  EXPECT_EQ(nk.zn.m(), 3);
  EXPECT_EQ(nk.zn.g(), 24);
  EXPECT_EQ(nk.zn.ICar1(), -1);
  EXPECT_EQ(nk.zn.kurs(), 1);
  EXPECT_TRUE(nk.FEdit);
  EXPECT_EQ(nk.Texts.LabFlag2, QStringLiteral("Документ не записан"));
  EXPECT_TRUE(nk.Texts.CBox1001);
  EXPECT_TRUE(nk.Texts.LabPl.isEmpty());
}

TEST_F(NaklNumbers, RedOfAnExpendedInvoiceAsksOrRefuses) {
  writeInvoice(1, {line(1001, QStringLiteral("Мыло"), 1, 5)}, 1001, 1, true);
  TNakl nk(QStringLiteral("FormNakl"));
  nk.Find(3, 1);
  // With StopEdit on, editing is refused outright; with it off, the user is asked.
  globals().StopEdit = true;
  nk.Red();
  EXPECT_FALSE(nk.FEdit);
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("Редактирование неотмененных")));
  globals().StopEdit = false;
  boxes.rec.queueAnswer(MsgResult::No);
  nk.Red();
  EXPECT_FALSE(nk.FEdit);
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.Red();
  EXPECT_TRUE(nk.FEdit);
  // Agreeing takes back the expended mark and leaves the invoice unsaved.
  EXPECT_FALSE(nk.zn.f1());
  EXPECT_FALSE(nk.zn.f2());
  nk.zn.setStatusD(32);
  // Reset by hand, so that the false below can only come from the refusal. The invoice is no
  // longer expended, so status 32 alone blocks the editing.
  nk.FEdit = false;
  nk.Red();
  EXPECT_FALSE(nk.FEdit);
}

TEST_F(NaklNumbers, NewPosBzAppendsACardWithAnEmptyStockBlock) {
  writeGoods({{1001, QStringLiteral("А"), 5}});
  TNakl nk(QStringLiteral("FormNakl"));
  Prihod_2 t = line(1777, QStringLiteral("Новый"), 3, 9);
  t.setCz(4);
  t.setPst(1005);
  t.setKmp(6);
  {
    // The write lock covers only the append and is released before the files are read back.
    FlatStoreLocker lock(FlatLockWrite);
    nk.NewPosBz(t, 0);
  }
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  ASSERT_EQ(baza.count(), 3);
  // Each card owns a block of 11 stock records, so the card at index 2 starts at 2 * 11 = 22, the
  // value of its uk.
  ASSERT_EQ(kcc.count(), 3 * 11);
  const Baz b = baza.read(2);
  EXPECT_EQ(b.model(), 1777);
  EXPECT_EQ(b.name(), QStringLiteral("Новый"));
  EXPECT_EQ(b.uk(), 22);
  EXPECT_EQ(b.p_c(), 9);
  EXPECT_EQ(b.z_c(), 4);
  EXPECT_EQ(b.ps(), 1005);
  EXPECT_EQ(b.mip(), 6);
  // The line's quantity of 3 is not taken over: the new card starts without stock.
  EXPECT_EQ(b.kl(), 0);
  for (int a = 0; a <= 10; ++a) EXPECT_EQ(kcc.read(22 + a).kol(), 0);
}

TEST_F(NaklNumbers, LeavingEditingEmptiesTheCopyOnlyWithAutosaveOn) {
  TNakl nk(QStringLiteral("FormNakl"));
  // Filler of 370 bytes; only the size is checked afterwards.
  writeFile(nk.AutoSaveHeaderPath(), QByteArray(370, 'x'));
  globals().AutoSave = false;
  nk.ButtonStatus(0);
  EXPECT_EQ(readFile(nk.AutoSaveHeaderPath()).size(), 370);
  globals().AutoSave = true;
  nk.ButtonStatus(0);
  // The file is still there but has no content.
  EXPECT_EQ(readFile(nk.AutoSaveHeaderPath()).size(), 0);
}

}  // namespace lmw::test
