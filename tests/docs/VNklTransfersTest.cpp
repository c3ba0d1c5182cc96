// The rest of the transfer editor in file mode: the defects journal fed by
// "Б" and its list, splits, marks and employees; the journal of transfers
// with its edits stored in place; the barcode, MORVA, price-tag and
// spreadsheet exports read back by outside readers; the fills of the goods
// list; the wholesale variant's entry rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "DocsFixture.h"
#include "TransferFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "docs/transfers/MagVnk.h"
#include "docs/transfers/RejectJournal.h"
#include "docs/transfers/VNkl07.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/PyCheck.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Handover.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Base of the file-mode tests: it adds the shop with code 1, which the transfers below name as
// receiver, and sets the digits and the operator code that the expected values depend on.
class Transfers : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.DigCen = 2;
    g.DigitsKol = 3;
    // An edited header must carry this operator code after the journal is stored;
    // RangeSumsOrderEditsAndStoringInPlace checks for 3.
    g.CurOperCode = 3;
    source.add(1, QStringLiteral("Магазин"));
    QDir().mkpath(g.DirTemp);
    QDir().mkpath(g.DirCommon);
  }
  static Prihod_2 tl(double nn, const QString& name, double kol, double cen, double czg, double cz = 0) {
    Prihod_2 t = transferLine(nn, name, kol, cen, czg, cz);
    // This value comes back as Gr() of a defect record made from the line, which the first defects
    // test checks as 4.
    t.setS(4);
    return t;
  }
  static void add(TVNkl& v, const Prihod_2& t) { addLine(v, t); }
  // Replaces the whole header with document n of 05.03.24. Despite the name, f1 = false makes an
  // unposted one.
  static void posted(TVNkl& v, int32_t n, bool f1 = true) {
    v.zv = Vdok_1();
    v.zv.setN(n);
    v.zv.setD(5);
    v.zv.setM(3);
    v.zv.setG(24);
    v.zv.setHi(0);
    v.zv.setHp(1);
    v.zv.setKurs(1);
    v.zv.setF1(f1);
    v.zv.setF2(true);
  }
  // Reads the file afresh at each call, in file order and with the records marked deleted, so a
  // test sees what was stored and not what a journal object holds in memory.
  std::vector<TRecReject> rejects() {
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    auto all = f.readMany(0, f.count());
    f.close();
    return all;
  }
  // Answers are used up in the order they were queued, so they must be queued before the action
  // that asks.
  void answer(MsgResult r) { boxes.rec.queueAnswer(r); }
};

// ---- Defects ----

TEST_F(Transfers, RejectAddsOneRecordPerLineAndReplacesOnAYes) {
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 12);
  add(v, tl(1001, QStringLiteral("Чай"), -3, 10, 12, 6));
  add(v, tl(1002, QStringLiteral("Сахар"), 2, 5, 7, 4));
  answer(MsgResult::Yes);
  v.AddDocReject();
  auto all = rejects();
  ASSERT_EQ(all.size(), 2u);
  // Ind is the record's place in the file, counted from 0. Records added later continue the count,
  // which is why the fourth one below has 3.
  EXPECT_EQ(all[0].Ind(), 0);
  EXPECT_EQ(all[1].Ind(), 1);
  EXPECT_EQ(all[0].Kol(), 3);  // the quantity's absolute value
  EXPECT_EQ(all[0].DocT(), 1);
  EXPECT_EQ(all[0].DocNom(), 12);
  EXPECT_EQ(all[0].Model(), 1001);
  EXPECT_EQ(all[0].ZCen(), 6);
  EXPECT_EQ(all[0].RCen(), 12);
  EXPECT_EQ(all[0].Gr(), 4);
  EXPECT_EQ(all[0].DocDat(), EncodeDateSafe(5, 3, 24));
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(90)->text));

  // A second time: No leaves the journal, Yes marks the first set deleted.
  answer(MsgResult::Yes);
  // The first answer agrees to add, the second declines to replace what is already there, so the
  // file keeps its two records.
  answer(MsgResult::No);
  v.AddDocReject();
  EXPECT_EQ(rejects().size(), 2u);
  answer(MsgResult::Yes);
  answer(MsgResult::Yes);
  v.AddDocReject();
  all = rejects();
  // Replacing appends: the two old records stay at places 0 and 1 with their mark, and the new
  // ones follow at 2 and 3.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_TRUE(all[0].FlagDel());
  EXPECT_TRUE(all[1].FlagDel());
  EXPECT_FALSE(all[2].FlagDel());
  EXPECT_EQ(all[3].Ind(), 3);
}

TEST_F(Transfers, RejectOfAnUnpostedDocumentAsksNothing) {
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 12, false);
  add(v, tl(1001, QStringLiteral("Чай"), 3, 10, 12));
  v.AddDocReject();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // The refusal comes before the journal file is touched, so the file isn't even created.
  EXPECT_FALSE(QFile::exists(fileTable().mreject.path));
}

class RejectJournalFile : public Transfers {
 protected:
  TRejectJournal j;
  void SetUp() override {
    Transfers::SetUp();
    // Creates the journal's files before a test opens them.
    TRejectJournal::EnsureFiles();
    j.SetDefaultPeriod(EncodeDateSafe(5, 3, 24));
  }
  // Replaces the whole file and numbers the records by their place, because a journal row finds
  // its record again through Ind. The vector is a copy, so the caller's records keep their own
  // numbers.
  void store(std::vector<TRecReject> recs) {
    TypedFile<TRecReject> f(fileTable().mreject);
    f.rewrite();
    for (size_t i = 0; i < recs.size(); ++i) {
      recs[i].setInd(static_cast<int32_t>(i));
      f.write(static_cast<qint64>(i), recs[i]);
    }
    f.close();
  }
  // Builds a live, waiting record of March 2024. The price goes into RCen, which the sums multiply
  // by the quantity.
  static TRecReject rec(int day, int32_t n, int32_t kl, const QString& name, double kol, double price, int gr = 4) {
    TRecReject r;
    r.setDocDat(EncodeDateSafe(day, 3, 24));
    r.setDocNom(n);
    r.setKlCode(kl);
    r.setName(name);
    r.setKol(kol);
    r.setRCen(price);
    r.setGr(gr);
    r.setDocT(1);
    return r;
  }
};

TEST_F(RejectJournalFile, PeriodBeforeTheTenthCoversTwoMonths) {
  EXPECT_EQ(j.DatB, EncodeDateSafe(1, 2, 24));
  EXPECT_EQ(j.DatE, EncodeDateSafe(1, 4, 24));
  // From the 15th the period starts with the current month, while the 5th in SetUp also took in
  // February. The end is the first day of the next month and is itself excluded.
  j.SetDefaultPeriod(EncodeDateSafe(15, 3, 24));
  EXPECT_EQ(j.DatB, EncodeDateSafe(1, 3, 24));
}

TEST_F(RejectJournalFile, FiltersAndSums) {
  // The one finished record. Its three codes differ, so the reason, article and employee filters
  // below can't be mistaken for one another.
  TRecReject done = rec(2, 5, 1001, QStringLiteral("Вода"), 2, 10);
  done.setStatus(1);
  done.setCode1(1);
  done.setCode2(2);
  done.setCode3(30001);
  TRecReject deleted = rec(3, 6, 1001, QStringLiteral("Сок"), 1, 50);
  deleted.setFlagDel(true);
  store({rec(1, 4, 1001, QStringLiteral("Хлеб"), 3, 20, 7), done, deleted,
         rec(1, 9, 1001, QStringLiteral("Край"), 1, 1)});
  // The end of the period is excluded: a record of 1 April is not listed.
  {
    // Reads the four records back and stores them again with the April one behind them, as store
    // replaces the file.
    std::vector<TRecReject> more = rejects();
    TRecReject april = rec(1, 10, 1001, QStringLiteral("Апрель"), 1, 1);
    april.setDocDat(EncodeDateSafe(1, 4, 24));
    more.push_back(april);
    store(more);
  }
  // Five records are stored and three remain: the deleted one and the one of 1 April drop out.
  j.Load();
  ASSERT_EQ(j.Items.size(), 3u);
  // By date, then number.
  EXPECT_EQ(j.Items[0].DocNom(), 4);
  EXPECT_EQ(j.Items[1].DocNom(), 9);
  EXPECT_EQ(j.Items[2].DocNom(), 5);
  // 3 × 20 + 2 × 10 + 1 × 1 = 81. The finished record makes up 20 of it and the two waiting ones
  // 61; the deleted record's 50 is in none of the sums.
  EXPECT_DOUBLE_EQ(j.SumAll, 81);
  EXPECT_DOUBLE_EQ(j.SumDone, 20);
  EXPECT_DOUBLE_EQ(j.SumWait, 61);
  EXPECT_EQ(j.SumTexts()[1], QStringLiteral("В том числе исполнено      20.00"));

  struct Case {
    const char* what;
    std::function<void(TRejectJournal&)> set;
    size_t count;
  };
  // Reason is compared with Code1, article with Code2 and employee with Code3. The finished record
  // has reason 1, so a filter of 2 finds nothing. In StatusFilter 2 means waiting, although a
  // waiting record itself holds status 0. The three listed records share client 1001, so leaving
  // that client out empties the list.
  const Case cases[] = {
      {"group", [](TRejectJournal& x) { x.GrSet = {7}; }, 1},
      {"article", [](TRejectJournal& x) { x.ArticleFilter = 2; }, 1},
      {"reason", [](TRejectJournal& x) { x.ReasonFilter = 2; }, 0},
      {"done", [](TRejectJournal& x) { x.StatusFilter = 1; }, 1},
      {"waiting", [](TRejectJournal& x) { x.StatusFilter = 2; }, 2},
      {"employee", [](TRejectJournal& x) { x.EmplFilter = 30001; }, 1},
      {"client", [](TRejectJournal& x) { x.SelKl = 1002; }, 0},
      {"not client", [](TRejectJournal& x) { x.NotKl = 1001; }, 0},
  };
  for (const Case& c : cases) {
    // A new journal for each case keeps one filter from narrowing the next; only the period is
    // carried over.
    TRejectJournal x;
    x.DatB = j.DatB;
    x.DatE = j.DatE;
    c.set(x);
    x.Load();
    EXPECT_EQ(x.Items.size(), c.count) << c.what;
  }
}

TEST_F(RejectJournalFile, SplitLeavesBothPartsAndRefusesTheWholeQuantity) {
  store({rec(2, 5, 1001, QStringLiteral("Вода"), 10, 10)});
  j.Load();
  ASSERT_EQ(j.Items.size(), 1u);
  // Zero, a negative number, text, the whole quantity and more than the quantity are all refused,
  // and the record on disk keeps its 10.
  for (const char* bad : {"0", "-2", "абв", "10", "12"}) EXPECT_FALSE(j.DivPosition(0, QString::fromUtf8(bad))) << bad;
  EXPECT_EQ(rejects().size(), 1u);
  EXPECT_EQ(rejects()[0].Kol(), 10);
  // Splitting 3 off 10 rewrites the old record with 7 and appends a copy with 3. The copy keeps
  // document and client but gets its own place, 1.
  ASSERT_TRUE(j.DivPosition(0, QStringLiteral("3")));
  auto all = rejects();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Kol(), 7);
  EXPECT_EQ(all[1].Kol(), 3);
  EXPECT_EQ(all[1].Ind(), 1);
  EXPECT_EQ(all[1].DocNom(), 5);
  EXPECT_EQ(all[1].KlCode(), 1001);
  j.Load();
  EXPECT_EQ(j.Items.size(), 2u);
}

TEST_F(RejectJournalFile, StoringOnlyOverTheSameDocumentAndDeleteKeepsTheRecord) {
  store({rec(2, 5, 1001, QStringLiteral("Вода"), 10, 10)});
  j.Load();
  // Each change in this block is written at once: rejects() reads the file and finds it without a
  // separate save.
  j.ToggleStatus(0);
  EXPECT_EQ(rejects()[0].Status(), 1);
  j.ToggleStatus(0);
  EXPECT_EQ(rejects()[0].Status(), 0);
  j.SetReason(0, 2);
  j.SetArticle(0, 3);
  j.SetEmployee(0, 30002, QStringLiteral("Иванов"));
  EXPECT_EQ(rejects()[0].Code1(), 2);
  EXPECT_EQ(rejects()[0].Code2(), 3);
  EXPECT_EQ(rejects()[0].StDL(), QStringLiteral("Иванов"));
  // Another workstation put another record at that place meanwhile.
  store({rec(2, 77, 1001, QStringLiteral("Другое"), 1, 1)});
  j.Items[0].setCode1(1);
  // Before writing, the record now at that place is compared with the one held in memory. Document
  // 77 isn't document 5, so the save is refused and the other workstation's record survives.
  EXPECT_FALSE(j.SaveSelRec(0));
  EXPECT_EQ(rejects()[0].DocNom(), 77);
  store({rec(2, 5, 1001, QStringLiteral("Вода"), 10, 10)});
  j.Load();
  // Deletion sets the mark in the file and takes the row out of the list: one record stays on disk
  // and Items becomes empty.
  EXPECT_TRUE(j.DeleteRec(0));
  ASSERT_EQ(rejects().size(), 1u);
  EXPECT_TRUE(rejects()[0].FlagDel());
  EXPECT_TRUE(j.Items.empty());
}

TEST_F(RejectJournalFile, EmployeesReadBackAndNewCodes) {
  j.LoadListDL();
  EXPECT_TRUE(j.Employees.empty());
  EXPECT_EQ(j.AddDL().Code, 30000);
  j.Employees.back().Name = QStringLiteral("Петров");
  TRecDL big;
  // Leaves a gap after 30000 to show that a new code follows the highest one: 30004 gives 30005,
  // where counting the employees would give 30002.
  big.Code = 30004;
  big.Name = QStringLiteral("Алексеев");
  j.Employees.push_back(big);
  EXPECT_EQ(j.AddDL().Code, 30005);
  j.SaveListDL();
  TRejectJournal back;
  back.LoadListDL();
  // Sorting by name happens on reading, since the file itself still begins with 30000. The
  // employee added last was given no name by the test and carries the default one made from its
  // code.
  ASSERT_EQ(back.Employees.size(), 3u);
  // By name, each as written.
  EXPECT_EQ(back.Employees[0].Name, QStringLiteral("Алексеев"));
  EXPECT_EQ(back.Employees[0].Code, 30004);
  EXPECT_EQ(back.Employees[1].Name, QStringLiteral("Петров"));
  EXPECT_EQ(back.Employees[2].Name, QStringLiteral("Сотрудник 30005"));
  // The file's own text: code, name and "###" per employee.
  QFile f(fileTable().filedl2.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp::fromCp1251(f.readAll()).startsWith(QStringLiteral("30000\r\nПетров\r\n###\r\n30004\r\n")));
}

TEST_F(RejectJournalFile, Employees3LineGroupsWithMarksInsideRead) {
  const QStringList lines = {QStringLiteral("###"),  QStringLiteral("x"),    QStringLiteral("y"),
                             QStringLiteral("30010"), QStringLiteral("###"), QStringLiteral("z"),
                             QStringLiteral("abc"),  QStringLiteral("Имя"), QStringLiteral("###"),
                             QStringLiteral("30011"), QStringLiteral("Имя2"), QStringLiteral("###")};
  // The twelve lines are taken in threes whatever they hold. A mark in place of the code gives
  // 30000, a mark in place of the name gives an empty name, and the group whose code is "abc" is
  // dropped, so four groups yield three employees.
  const auto got = ParseFileDL2(lines);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Code, 30000);
  EXPECT_EQ(got[1].Code, 30010);
  EXPECT_TRUE(got[1].Name.isEmpty());
  EXPECT_EQ(got[2].Code, 30011);
}

TEST_F(RejectJournalFile, PrintedListGolden) {
  globals().FlagTime = false;
  TRecReject r = rec(2, 5, 1001, QStringLiteral("Вода минеральная"), 2, 10);
  r.setCode1(1);
  r.setStatus(1);
  r.setStDL(QStringLiteral("Иванов"));
  // The two records cover different print cases: one finished with a reason and an employee, the
  // other waiting with a fractional quantity and a zero price.
  store({r, rec(3, 6, 1001, QStringLiteral("Хлеб"), 1.5, 0)});
  j.Load();
  // Returns the lines and also writes them to ListTextPath(): the file is compared with the golden
  // text, the returned lines are used for the width check.
  const QStringList lines = j.MakeListText(QStringLiteral("(все)"), QStringLiteral("(все)"));
  QFile f(TRejectJournal::ListTextPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = cp::fromCp1251(f.readAll());
  // The stamp line carries the clock: compare what follows it.
  const QString body = text.mid(text.indexOf(QStringLiteral("\r\n")) + 2);
  QFile g(fixturePath(QStringLiteral("docs/fixtures/vnkl_print/reject.txt")));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_EQ(body.toStdString(), cp::fromCp1251(g.readAll()).toStdString());
  for (const QString& l : lines) {
    if (l.startsWith(QLatin1Char('+'))) {
      // The ruled lines start with "+" and must all have one width, or the columns between them no
      // longer meet.
      EXPECT_EQ(l.size(), 190);
    }
  }
}

// ---- The journal of transfers ----

class MagVnkFile : public Transfers {
 protected:
  // Appends, so the order of the calls is the order of the headers in the file, which the tests
  // below choose on purpose.
  void writeVnk(int32_t n, int day, int month, bool f1, std::vector<Prihod_2> rows, double kurs = 1) {
    appendStoredTransfer(n, day, month, f1, std::move(rows), kurs);
  }
  // Reads the headers straight from the file, with those the journal doesn't list, such as deleted
  // ones and a number's second header.
  std::vector<Vdok_1> headers() {
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    hz.open();
    auto all = hz.readMany(0, hz.count());
    hz.close();
    return all;
  }
};

TEST_F(MagVnkFile, RangeSumsOrderEditsAndStoringInPlace) {
  globals().UseRub = false;
  // Written out of order and partly outside the range: of the five, numbers 5, 2 and 3 are listed,
  // by date and then by number.
  writeVnk(3, 10, 3, false, {tl(1001, QStringLiteral("Чай"), 3, 10, 10)}, 2);
  writeVnk(2, 10, 3, true, {tl(1001, QStringLiteral("Чай"), 1, 10, 10)});
  writeVnk(4, 1, 4, false, {});   // on the end date: not listed
  writeVnk(1, 31, 1, false, {});  // before the range
  writeVnk(5, 1, 2, false, {});
  TMagVnk m;
  m.SetDefaultRange(EncodeDateSafe(5, 3, 24));
  EXPECT_EQ(m.datb, EncodeDateSafe(1, 2, 24));
  EXPECT_EQ(m.date, EncodeDateSafe(1, 4, 24));
  m.SetData();
  ASSERT_EQ(m.Rows.size(), 3u);
  EXPECT_EQ(m.Rows[0].Rec.n(), 5);
  EXPECT_EQ(m.Rows[1].Rec.n(), 2);
  EXPECT_EQ(m.Rows[2].Rec.n(), 3);
  EXPECT_DOUBLE_EQ(m.Rows[2].Sum, 60);  // 3 × 10 at rate 2
  EXPECT_EQ(m.CellText(7, 1), QStringLiteral("Перемещение"));
  EXPECT_EQ(m.CellText(7, 2), QString(6, QLatin1Char(' ')));

  // A posted document cannot be marked.
  EXPECT_FALSE(m.CanDel(1));
  m.MenuDel(1);
  EXPECT_FALSE(m.Rows[1].FlagDel);
  m.InGrid(2, 2, QStringLiteral("12.03.24"));
  m.InGrid(8, 2, QStringLiteral("новое"));
  // The type is stored in a byte, so 300 is ignored rather than cut down to 44.
  m.InGrid(6, 2, QStringLiteral("300"));  // not a byte: the type stays
  EXPECT_EQ(m.Rows[2].NewProv, 0);
  m.InGrid(2, 0, QStringLiteral("31.02.24"));  // no such day: unchanged
  EXPECT_EQ(m.Rows[0].NewDay, 1);
  m.MenuDel(0);
  // Colour 1 stands for a row marked deleted and 2 for an edited one.
  EXPECT_EQ(m.RowColor(0), 1);
  EXPECT_EQ(m.RowColor(2), 2);
  EXPECT_TRUE(m.IsEdit());
  const auto before = headers();
  m.SaveData();
  const auto after = headers();
  ASSERT_EQ(after.size(), before.size());  // rewritten in place
  // Searches by absolute value, because a deleted header stays in its place with the number
  // negated: 5 becomes -5. An unknown number gives an empty header, so the checks after it fail
  // instead of crashing.
  const auto at = [&](int32_t n) {
    for (const Vdok_1& z : after)
      if (std::abs(z.n()) == n) return z;
    return Vdok_1();
  };
  EXPECT_EQ(at(5).n(), -5);
  EXPECT_EQ(at(3).d(), 12);
  EXPECT_EQ(at(3).prim(), QStringLiteral("новое"));
  EXPECT_EQ(at(3).oper(), 3);
  // Document 2 was not edited, so storing the others must leave its note alone.
  EXPECT_EQ(at(2).prim(), QStringLiteral("старое"));
  m.SetData();
  EXPECT_EQ(m.Rows.size(), 2u);  // the deleted one is gone
}

// Storing a hundred edits finds each edited number's first header, also
// where a number has two, and leaves the others as they were.
TEST_F(MagVnkFile, StoringManyEditsTakesEachNumbersFirstHeader) {
  // 1 + n % 28 keeps the day between 1 and 28, so the 300 dates are valid and lie within the March
  // range.
  for (int32_t n = 1; n <= 300; ++n) writeVnk(n, 1 + n % 28, 3, false, {});
  writeVnk(250, 2, 3, false, {});  // a second header of 250: the first one takes the edit
  TMagVnk m;
  m.datb = EncodeDateSafe(1, 3, 24);
  m.date = EncodeDateSafe(1, 4, 24);
  m.SetData();
  // 301 headers are stored, but the second one of 250 isn't listed.
  ASSERT_EQ(m.Rows.size(), 300u);
  int edited = 0;
  // Numbers 201 to 300 are edited, each with a note that contains its number, so an edit stored in
  // the wrong header would show.
  for (size_t i = 0; i < m.Rows.size(); ++i)
    if (m.Rows[i].Rec.n() > 200) m.InGrid(8, i, QStringLiteral("правка %1").arg(m.Rows[i].Rec.n())), ++edited;
  ASSERT_EQ(edited, 100);
  m.SaveData();
  const auto after = headers();
  int seen250 = 0;
  for (const Vdok_1& z : after) {
    if (z.n() == 250) {
      // The counter tells the two headers of 250 apart: the one met first in the file carries the
      // edit, the second still has its old note.
      EXPECT_EQ(z.prim(), seen250++ == 0 ? QStringLiteral("правка 250") : QStringLiteral("старое")) << seen250;
      continue;
    }
    EXPECT_EQ(z.prim(), z.n() > 200 ? QStringLiteral("правка %1").arg(z.n()) : QStringLiteral("старое")) << z.n();
  }
  EXPECT_EQ(seen250, 2);
}

// The journal lists each number once, its first header, by date and then
// number whatever order the headers were written in.
TEST_F(MagVnkFile, EachNumberOnceItsFirstHeaderByDateThenNumber) {
  // Number and day in March; the second header of 7 is not listed.
  const std::pair<int32_t, int> heads[] = {{7, 12}, {2, 12}, {9, 3}, {7, 1}, {4, 3}, {1, 20}};
  // The quantity is the header's place plus one, so the sum tells which header was taken: the
  // first one of 7 gives 10, the second would give 40.
  for (size_t k = 0; k < std::size(heads); ++k)
    writeVnk(heads[k].first, heads[k].second, 3, false, {tl(1001, QStringLiteral("Чай"), double(k + 1), 10, 10)});
  TMagVnk m;
  m.datb = EncodeDateSafe(1, 3, 24);
  m.date = EncodeDateSafe(1, 4, 24);
  m.SetData();
  std::vector<int32_t> order;
  for (const TZagVnk& r : m.Rows) order.push_back(r.Rec.n());
  // Day 3 has 4 and 9, day 12 has 2 and 7, day 20 has 1. The second header of 7 is dated 1 March,
  // inside the range, so it's missing because its number repeats and not because of its date.
  EXPECT_EQ(order, (std::vector<int32_t>{4, 9, 2, 7, 1}));
  EXPECT_DOUBLE_EQ(m.Rows[3].Sum, 10);  // the first header of 7: 1 x 10
  // What is remembered about numbers already met must start afresh with each load, or the second
  // one would skip them as repeats.
  m.SetData();  // a reload lists them again
  EXPECT_EQ(m.Rows.size(), 5u);
}

TEST_F(MagVnkFile, DayAndMonthNavigation) {
  writeVnk(1, 2, 3, false, {});
  writeVnk(2, 2, 3, false, {});
  writeVnk(3, 4, 3, false, {});
  writeVnk(4, 4, 3, false, {});
  writeVnk(5, 1, 4, false, {});
  TMagVnk m;
  m.datb = EncodeDateSafe(1, 3, 24);
  m.date = EncodeDateSafe(1, 5, 24);
  m.SetData();
  ASSERT_EQ(m.Rows.size(), 5u);
  // Rows 0 and 1 are of 2 March, 2 and 3 of 4 March, 4 of 1 April. Moving forward lands on the
  // first row of the next day, here 2.
  EXPECT_EQ(m.NextDay(1), 2u);
  EXPECT_EQ(m.BeginDay(3), 2u);
  EXPECT_EQ(m.BeginDay(1), 1u);  // every row above is of the same day: it stays
  // Moving back lands on the last row of the earlier day, so from row 3 it is 1 and not 0.
  // PrevMonth below does the same and gives 3.
  EXPECT_EQ(m.PrevDay(3), 1u);
  EXPECT_EQ(m.NextMonth(0), 4u);
  EXPECT_EQ(m.NextDay(4), 4u);  // the last row stays
  EXPECT_EQ(m.PrevMonth(4), 3u);
  // MenuDel switches the mark on and off, but the row still counts as changed until MenuReSet
  // takes that back too.
  m.MenuDel(2);
  m.MenuDel(2);  // unmarked again, still changed
  EXPECT_FALSE(m.Rows[2].FlagDel);
  EXPECT_TRUE(m.Rows[2].FlagEdit);
  m.MenuReSet(2);
  EXPECT_FALSE(m.Rows[2].FlagEdit);
}

// ---- Exports ----

TEST_F(Transfers, BarcodeFileReadByAScript) {
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 15);
  // The name is padded with underscores, which the export has to strip: the reader expects plain
  // "Чай".
  Prihod_2 a = tl(1001, QStringLiteral("Чай") + QString(117, QLatin1Char('_')), 1.5, 10, 12, 6);
  a.setName6(QStringLiteral("4600001"));
  a.setName2(QStringLiteral(" Цейлон "));
  a.setKmp(6);
  a.setSnac2(7, 3.5);
  // The two second prices differ on purpose: the ordinary form writes 11.50 from opt2_n, the
  // return form 11.00 from opt2.
  a.setOpt2(11);
  a.setOpt2_n(11.5);
  // Without a barcode the record's key falls back to the goods code, 1002, and the user is warned.
  Prihod_2 b = tl(1002, QStringLiteral("Сахар"), 2, 5, 7, 4);  // no barcode
  Prihod_2 c = tl(1003, QStringLiteral("Соль"), 1, 3, 4, 2);
  // The same barcode as the first line under another code, which must bring up the duplicate
  // warning. The file is written with its three records all the same.
  c.setName6(QStringLiteral("4600001"));
  for (const Prihod_2& t : {a, b, c}) add(v, t);
  QStringList warned;
  v.showErrors = [&](const QStringList& l) { warned = l; };
  QString proposed;
  const QString chosen = QDir(globals().DirTemp).filePath(QStringLiteral("out.txt"));
  // Stands in for the save dialog: it keeps the proposed name for checking and returns a fixed
  // path, so both forms below write to the same file.
  v.saveFileDialog = [&](const QString& p) {
    proposed = p;
    return chosen;
  };
  v.SaveToFileOnName6(true);
  EXPECT_EQ(proposed, QStringLiteral("Накладная_15.txt"));
  EXPECT_TRUE(warned.contains(QStringLiteral("Отсутствует штрих-код ")));
  EXPECT_TRUE(warned.contains(QStringLiteral("Одинаковый штрих-код у разных товаров")));
  EXPECT_TRUE(warned.contains(QStringLiteral("01001 Чай")));
  // Reads the bytes without the program's own code. The key is in code page 1251 but the names are
  // in 866, and a line end after the last record leaves an empty tail when the file is split.
  const auto j = runPythonJson(QStringLiteral(R"(
import json, sys
raw = open(sys.argv[1], 'rb').read()
recs = raw.split(b'\r\n')
out = []
for r in recs[:-1]:
    f = r.split(b';')
    out.append({'n': len(f), 'last': f[-1].decode(), 'key': f[0].decode('cp1251'), 'name': f[1].decode('cp866'),
                'kol': f[2].decode(), 'cz': f[3].decode(), 'cen': f[4].decode(), 'kmp': f[5].decode(),
                'name2': f[7].decode('cp866'), 'snac': f[8].decode(), 'opt2': f[9].decode()})
print(json.dumps({'recs': out, 'tail': recs[-1].decode()}))
)"),
                               {chosen});
  const QJsonArray recs = j.object()[QStringLiteral("recs")].toArray();
  ASSERT_EQ(recs.size(), 3);
  const QJsonObject r0 = recs[0].toObject();
  EXPECT_EQ(r0[QStringLiteral("n")].toInt(), 11);  // ten fields, each with ";" after it
  EXPECT_EQ(r0[QStringLiteral("last")].toString(), QString());
  EXPECT_EQ(r0[QStringLiteral("key")].toString(), QStringLiteral("4600001"));
  EXPECT_EQ(r0[QStringLiteral("name")].toString(), QStringLiteral("Чай"));
  EXPECT_EQ(r0[QStringLiteral("kol")].toString(), QStringLiteral("1.50"));
  EXPECT_EQ(r0[QStringLiteral("cz")].toString(), QStringLiteral("6.00"));
  EXPECT_EQ(r0[QStringLiteral("kmp")].toString(), QStringLiteral("6.00"));
  EXPECT_EQ(r0[QStringLiteral("name2")].toString(), QStringLiteral("Цейлон"));
  EXPECT_EQ(r0[QStringLiteral("snac")].toString(), QStringLiteral("3.50"));
  EXPECT_EQ(r0[QStringLiteral("opt2")].toString(), QStringLiteral("11.50"));
  EXPECT_EQ(recs[1].toObject()[QStringLiteral("key")].toString(), QStringLiteral("1002"));
  EXPECT_EQ(j.object()[QStringLiteral("tail")].toString(), QString());

  // The return form without purchase prices: negative quantity, "0".
  v.SaveToFileOnName6Ret(false);
  // The first form left the same file behind, so a negative quantity in it proves that the return
  // form has replaced it.
  QFile f(chosen);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> fields = f.readAll().split('\r').first().split(';');
  EXPECT_EQ(fields[2], QByteArray("-1.50"));
  EXPECT_EQ(fields[3], QByteArray("0"));
  EXPECT_EQ(fields[9], QByteArray("11.00"));
  EXPECT_EQ(proposed, QStringLiteral("Возвратная_накладная_15.txt"));
}

TEST_F(Transfers, RevaluationBarcodeFormWritesTwoRecordsPerLine) {
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 16);
  add(v, tl(1001, QStringLiteral("Чай"), 2, 10, 12));
  const QString chosen = QDir(globals().DirTemp).filePath(QStringLiteral("ch.txt"));
  v.saveFileDialog = [&](const QString&) { return chosen; };
  // A change of price is written as taking the goods off at the old price and putting them on at
  // the new one: -2.00 at 10.00, then 2.00 at 12.00. With false the purchase price is written as a
  // bare 0.
  v.SaveToFileOnName6Ch(false);
  QFile f(chosen);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("1001;\x97\xa0\xa9;-2.00;0;10.00;0.00;;;0.00;0.00;\r\n"
                                    "1001;\x97\xa0\xa9;2.00;0;12.00;0.00;;;0.00;0.00;\r\n"));
  // Cancelled: the temporary file alone.
  v.saveFileDialog = [](const QString&) { return QString(); };
  v.SaveToFileOnName6(false);
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/docum_.txt")));
}

TEST_F(Transfers, MorvaFileCheckedByXmllint) {
  const QString mob = QDir(globals().DirTemp).filePath(QStringLiteral("mob"));
  {
    // The ini object lives in a block of its own, so it is gone before the export looks up MobDir.
    ini::IniFile viro(fileTable().iniViro.path);
    viro.writeString(QStringLiteral("Config"), QStringLiteral("MobDir"), mob);
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 21);
  // Each value tests a conversion: the code 1001.7 is cut to 1001, not rounded to 1002, the
  // underscores are stripped from the name, and 12.3456 is rounded to 12.346.
  add(v, tl(1001.7, QStringLiteral("Чай__"), 1.5, 10, 12.3456));
  v.ExportToMorva();
  const QString path = mob + QStringLiteral("/Move/move_21.xml");
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Экспорт успешно завершен."));
  // A separate parser checks that the file is well formed and then reads single values by their
  // path, so a wrong element name shows up as an empty string.
  const auto j = runPythonJson(QStringLiteral(R"(
import json, subprocess, sys
ok = subprocess.run(['xmllint', '--noout', sys.argv[1]]).returncode == 0
x = lambda p: subprocess.run(['xmllint', '--xpath', 'string(' + p + ')', sys.argv[1]], capture_output=True).stdout.decode().strip()
print(json.dumps({'ok': ok, 'nom': x('/DataSet/Docum/DocNom'), 'dat': x('/DataSet/Docum/DocDat'),
  'shp': x('/DataSet/Docum/NameShP'), 'code': x('//Items/Row/Code'), 'name': x('//Items/Row/Name'),
  'count': x('//Items/Row/Count'), 'cen': x('//Items/Row/Cen')}))
)"),
                               {path});
  const QJsonObject o = j.object();
  EXPECT_TRUE(o[QStringLiteral("ok")].toBool());
  EXPECT_EQ(o[QStringLiteral("nom")].toString(), QStringLiteral("21"));
  EXPECT_EQ(o[QStringLiteral("dat")].toString(), QStringLiteral("05.03.2024"));
  EXPECT_EQ(o[QStringLiteral("shp")].toString(), QStringLiteral("Магазин"));
  EXPECT_EQ(o[QStringLiteral("code")].toString(), QStringLiteral("1001"));
  EXPECT_EQ(o[QStringLiteral("name")].toString(), QStringLiteral("Чай"));
  EXPECT_EQ(o[QStringLiteral("count")].toString(), QStringLiteral("1.500"));
  EXPECT_EQ(o[QStringLiteral("cen")].toString(), QStringLiteral("12.346"));
}

TEST_F(Transfers, PriceTagListReadByAStructReader) {
  Globals& g = globals();
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 22);
  add(v, tl(1001, QStringLiteral("Чай"), 1, 10, 12));
  int opened = 0;
  // Counts how often the price-tag window is asked for: printing opens it, inserting just adds to
  // the list, hence 1 after both calls.
  v.openPrintCen = [&] { ++opened; };
  v.MenuPrintCenAllClick();
  v.MenuInsCenAllClick();  // appended, not replaced
  EXPECT_EQ(opened, 1);
  g.FlagUseVal = true;
  g.UseRub = false;
  g.CurKurs = 30;
  // With currency on, the price is multiplied by the rate: 1.234 × 30 = 37.02 in the third record.
  v.BodyItem(0)->tl.setCzg(1.234);
  v.MenuInsCenClick(0);
  // Records are 654 bytes long with fields at fixed offsets: a length byte before the name, a
  // double at 129 and a six-byte real at 640. Python's struct has no format for that real, so r48
  // takes it apart by hand. A changed record layout breaks these offsets.
  const auto j = runPythonJson(QStringLiteral(R"(
import json, struct, sys
raw = open(sys.argv[1], 'rb').read()
def r48(b):
    # the 48-bit real: exponent byte, then the mantissa with the sign bit
    if b[0] == 0: return 0.0
    m = int.from_bytes(b[1:6], 'little')
    sign = -1 if m & (1 << 39) else 1
    m &= (1 << 39) - 1
    return sign * (1 + m / float(1 << 39)) * 2.0 ** (b[0] - 129)
out = []
for i in range(len(raw) // 654):
    r = raw[i * 654:(i + 1) * 654]
    out.append({'name': r[1:1 + r[0]].decode('cp1251'), 'cen': struct.unpack('<d', r[129:137])[0],
                'acen27': r48(r[604 + 36:604 + 42])})
print(json.dumps({'size': len(raw), 'recs': out}))
)"),
                               {fileTable().lcen.path});
  const QJsonObject o = j.object();
  // One line inserted three times makes three records, so the later calls added to the list
  // instead of starting it again.
  EXPECT_EQ(o[QStringLiteral("size")].toInt(), 3 * 654);
  const QJsonArray recs = o[QStringLiteral("recs")].toArray();
  ASSERT_EQ(recs.size(), 3);
  EXPECT_EQ(recs[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Чай"));
  EXPECT_DOUBLE_EQ(recs[0].toObject()[QStringLiteral("cen")].toDouble(), 12);
  EXPECT_DOUBLE_EQ(recs[0].toObject()[QStringLiteral("acen27")].toDouble(), 10);
  EXPECT_NEAR(recs[2].toObject()[QStringLiteral("cen")].toDouble(), 37.02, 1e-9);
}

TEST_F(Transfers, CalcExportReadByOdfpy) {
  // Records the files handed over for opening, so the test can find the spreadsheet's path in its
  // journal.
  office::ScopedJournalLauncher shown;
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 23);
  v.zv.setPrim(QStringLiteral("срочно"));
  for (int i = 0; i < 3; ++i) add(v, tl(1001 + i, QStringLiteral("Товар %1").arg(i + 1), i + 1, 10, 12));
  v.MenuExpCalcClick();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  // Rows count from 0 here: the title is in row 1, the note in row 4 and the column heads in row
  // 6. With three goods lines the total comes in row 11.
  const auto j = runOdfPythonJson(QStringLiteral(R"(
rows = doc.spreadsheet.getElementsByType(table.TableRow)
cells = [[teletype.extractText(c) for c in r.getElementsByType(table.TableCell)] for r in rows]
print(json.dumps({'a1': cells[0][0], 'a4': cells[3][0], 'head': cells[5][:5], 'r11': cells[10][:5]}))
)"),
                                  {shown.journal.opened[0]});
  const QJsonObject o = j.object();
  EXPECT_EQ(o[QStringLiteral("a1")].toString(), QStringLiteral("Накладная(B) N 23 от 05.03.24"));
  EXPECT_EQ(o[QStringLiteral("a4")].toString(), QStringLiteral("Примечание срочно"));
  EXPECT_EQ(o[QStringLiteral("head")].toArray()[1].toString(), QStringLiteral("Наименование"));
  EXPECT_EQ(o[QStringLiteral("r11")].toArray()[1].toString(), QStringLiteral("Итого"));
}

// ---- Fills ----

TEST_F(Transfers, MinimalStockFillTopsUpInWholePackages) {
  TVNkl v(QStringLiteral("FormVNkl"));
  // kl is the stock of the giving side, shp that of the receiving side, min the stock wanted there
  // and mip the package size.
  const auto item = [&](double code, double kl, double shp, double min, double mip) {
    Baz b;
    b.setModel(code);
    b.setKl(kl);
    b.setMin_kl(min);
    b.setMip(mip);
    b.setP_c(10);
    b.setSek(2);
    auto e = std::make_unique<TBzElem>();
    e->b = b;
    e->KolShP = shp;
    v.StGBaza().AtInsert(v.StGBaza().Count(), std::move(e));
  };
  item(1001, 5, 3, 10, 4);
  item(1001, 15, 0, 10, 4);
  item(1002, 4, 0, 8, 0);    // giving stock 4 against a need of 8
  item(1003, 20, 10, 10, 4);  // receiving stock at the minimum
  item(1004, 20, 3, 10, 2.5);  // packages not whole: need stays 7
  // Code 1001 lacks 10 - 3 = 7, which becomes 8 in packages of 4: the first item gives its 5 and
  // the second the remaining 3. Code 1002 would need 8 but gives the 4 it has.
  v.SetOfMinOst();
  // A code in need looks at its own items only: 2 of 1001, 1 of 1002 and 1
  // of 1004 (10 when each code walks the list up to its need).
  EXPECT_EQ(v.ItemsLookedAt(), 4);
  EXPECT_EQ(v.BazaItem(0)->KolSel, 5);
  EXPECT_EQ(v.BazaItem(1)->KolSel, 3);
  EXPECT_TRUE(v.BazaItem(1)->KeySel);
  EXPECT_EQ(v.BazaItem(1)->SekSel, 2);
  EXPECT_EQ(v.BazaItem(2)->KolSel, 4);
  EXPECT_EQ(v.BazaItem(3)->KolSel, 0);
  EXPECT_FALSE(v.BazaItem(3)->KeySel);
  EXPECT_EQ(v.BazaItem(4)->KolSel, 7);
}

TEST_F(Transfers, SavedRevaluationFillsByCodeAndByName) {
  TVNkl a(QStringLiteral("FormVNkl"));
  Prihod_2 l1 = tl(1001, QStringLiteral("Чай"), 1, 10, 12);
  // A second line for the same code with another price. The item without an earlier pick ends up
  // with this line's 15 and its second price 9.
  Prihod_2 l2 = tl(1001, QStringLiteral("Чай"), 1, 10, 15);
  l2.setOpt2_n(9);
  add(a, l1);
  add(a, l2);
  add(a, tl(1009, QStringLiteral("Кофе__"), 1, 10, 30));
  // The saved list is shared between windows: v below is another editor and still finds it.
  a.MenuSaveDeltaClick();
  TVNkl v(QStringLiteral("FormVNkl"));
  const auto item = [&](double code, const QString& name, double kl, double cen) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    b.setKl(kl);
    b.setSek(5);
    auto e = std::make_unique<TBzElem>();
    e->b = b;
    e->CenSel = cen;
    v.StGBaza().AtInsert(v.StGBaza().Count(), std::move(e));
  };
  item(1001, QStringLiteral("Чай"), 4, 0);
  item(1001, QStringLiteral("Чай"), 2, 20);  // picked earlier at 20
  item(1001, QStringLiteral("Чай"), 0, 0);   // no stock
  item(2000, QStringLiteral("Кофе"), 3, 0);
  item(2001, QStringLiteral("кофе"), 3, 0);
  // Matching by code picks the whole stock of an item. The one without stock stays unpicked, the
  // one already priced at 20 keeps its price, and 1009 has no item of its code.
  v.LoadDelta();
  // Each saved line looks at the items of its code: 3, 3 and none of 1009
  // (15 when each line walks the list).
  EXPECT_EQ(v.ItemsLookedAt(), 6);
  EXPECT_EQ(v.BazaItem(0)->KolSel, 4);
  EXPECT_EQ(v.BazaItem(0)->CenSel, 15);
  EXPECT_EQ(v.BazaItem(0)->Opt2Sel, 9);
  EXPECT_EQ(v.BazaItem(0)->SekSel, 5);
  EXPECT_EQ(v.BazaItem(1)->CenSel, 20);
  EXPECT_FALSE(v.BazaItem(2)->KeySel);
  EXPECT_FALSE(v.BazaItem(3)->KeySel);
  // The saved "Кофе__" is compared without its padding, so it finds item 3 although the codes
  // differ, 1009 against 2000.
  v.LoadDeltaName();
  // And by name: 3, 3 and the one "Кофе" (15 more walking the list).
  EXPECT_EQ(v.ItemsLookedAt(), 6 + 7);
  EXPECT_TRUE(v.BazaItem(3)->KeySel);
  EXPECT_EQ(v.BazaItem(3)->CenSel, 30);
  EXPECT_FALSE(v.BazaItem(4)->KeySel);  // letter case differs
  // A second save replaces the first; an empty one picks nothing.
  TVNkl empty(QStringLiteral("FormVNkl"));
  // Saving with no lines must empty the stored list; otherwise w would still find 1001 and pick
  // it.
  empty.MenuSaveDeltaClick();
  TVNkl w(QStringLiteral("FormVNkl"));
  Baz b;
  b.setModel(1001);
  b.setKl(4);
  auto e = std::make_unique<TBzElem>();
  e->b = b;
  w.StGBaza().AtInsert(0, std::move(e));
  w.LoadDelta();
  EXPECT_FALSE(w.BazaItem(0)->KeySel);
}

TEST_F(Transfers, MinimalStockFillNeedsTheReceivingStockColumn) {
  // Without this column the menu command stops at a message. The test of the fill itself calls
  // SetOfMinOst directly and so doesn't pass this check.
  globals().VideoKolShP = false;
  TVNkl v(QStringLiteral("FormVNkl"));
  v.MenuMinOstClick();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Не включен режим отображения остатков на учетном счете получателя !"));
}

// ---- The wholesale variant ----

TEST_F(Transfers, WholesaleEntryCountsPackagesAndPicksAContainer) {
  globals().ControlKol = false;
  TVNkl07 v(QStringLiteral("FormVNkl07"));
  Baz b;
  b.setModel(1001);
  b.setKl(100);
  b.setMip(6);
  b.setP_c(200);
  b.setH(500);
  b.setSek(3);
  auto e = std::make_unique<TBzElem>();
  e->b = b;
  e->Box1All = 1;
  e->Box2All = 5;
  v.StGBaza().AtInsert(0, std::move(e));
  // Switches entry to packages: the 2 typed below means 2 × 6 = 12 pieces.
  v.Checks.MP = 1;
  v.InBzGrid(6, 0, QStringLiteral("2"));
  TBzElem& x = *v.BazaItem(0);
  EXPECT_EQ(x.KolSel, 12);
  EXPECT_DOUBLE_EQ(v.StGBazaAsString07(6, 0).trimmed().toDouble(), 2);  // shown in packages again
  EXPECT_EQ(x.Box1Sel, 0);
  // Box1All has just 1 for two packages while Box2All has 5, so both are taken from the second
  // kind and none from the first.
  EXPECT_EQ(x.Box2Sel, 2);
  EXPECT_DOUBLE_EQ(x.CenSel, 190);  // 200 less 5 %
  EXPECT_EQ(x.SekSel, 3);
  v.InBzGrid(6, 0, QStringLiteral("абв"));  // unreadable: the pick stays
  EXPECT_EQ(x.KolSel, 12);
  // Column 8 is the section, which a pick first takes from the item, here 3. It is held in a byte,
  // so 300 is refused while 7 is accepted.
  v.InBzGrid(8, 0, QStringLiteral("300"));  // not a byte
  EXPECT_EQ(x.SekSel, 3);
  v.InBzGrid(8, 0, QStringLiteral("7"));
  EXPECT_EQ(x.SekSel, 7);
}

TEST_F(Transfers, HubButtonOnlyForTheRootShop) {
  TVNkl v(QStringLiteral("FormVNkl"));
  posted(v, 31);
  std::vector<int32_t> sent;
  // Replaces the real sending with a list of document numbers. The first click must leave it
  // empty, the second must add 31 exactly once.
  v.sendToHub = [&](int32_t n) { sent.push_back(n); };
  globals().DiscountRoot = false;
  v.SButSendHubClick();
  EXPECT_TRUE(sent.empty());
  globals().DiscountRoot = true;
  v.SButSendHubClick();
  EXPECT_EQ(sent, std::vector<int32_t>{31});
}

}  // namespace lmw::test
