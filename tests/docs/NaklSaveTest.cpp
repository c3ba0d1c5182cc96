// Saving and posting a sales invoice in file mode, with its checks, the
// payment record and the price rules of saving.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <optional>

#include "DocsFixture.h"
#include "model/journals/OperList.h"
#include "NaklTestData.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/money/MoneyJournal.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

// Shared base of the invoice tests. Two goods are in stock at the start: card 1 has 10 pieces in 4
// boxes at price 10, card 2 has 3 pieces at price 8. Most expected numbers below follow from
// these.
class NaklSave : public DocsFile {
 protected:
  // The switches are set to one known state: file mode, automatic payments off, quantity control
  // on. A test turns on just what it needs. Operator 3 and money account 100 come back later as
  // the oper() of stored records and the KodP() of a payment.
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.DefShMoney = 100;
    g.CurOperCode = 3;
    writeGoods({{1001, QStringLiteral("Мыло"), 10, 10, 0, 4}, {1002, QStringLiteral("Соль"), 3, 8}});
  }

  // Takes the position in the card file, not the goods code. The goods of writeGoods start at
  // position 1, so card(3) is the first card made after the two of SetUp.
  static Baz card(int i) {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(i);
    baza.close();
    return b;
  }
  // The raw bytes of the stock record on account 0. Comparing them before and after a cancel
  // catches a change in any field, not just in the quantity or the boxes.
  static QByteArray stockBytes(int i) {
    const Kcc k = ReadKccOpen(0, card(i).uk());
    return QByteArray(reinterpret_cast<const char*>(&k), sizeof(Kcc));
  }
  // Reads the stored headers afresh from disk, in file order, so a test sees what was written and
  // not the window's copy. Headers with a negated number are included. A file that cannot be
  // opened gives an empty list.
  static std::vector<Naklad_1> headers() {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    if (!hz.tryOpen()) return {};
    auto v = hz.readMany(0, hz.count());
    hz.close();
    return v;
  }
  // Returns every record of the lines file, the "W-NUL" placeholders included, so a document with
  // two lines adds three records.
  static std::vector<Prihod_2> allLines() {
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (!tl.tryOpen()) return {};
    auto v = tl.readMany(0, tl.count());
    tl.close();
    return v;
  }
  // A new invoice on account 0 with lines from cards (index, quantity, boxes).
  void fill(TNakl& nk, int32_t n, std::vector<std::tuple<int, double, int>> rows) {
    nk.zn = newInvoiceHeader(n, 4);
    nk.StGBody().FreeAll();
    for (auto [i, kol, box] : rows) {
      const Baz b = card(i);
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, kol, b.p_c(), box, 0, 0, QString())));
    }
  }
  // Counts the shown boxes whose whole text equals the catalog message of this code. A message
  // with anything added to its text is not counted; saw() is for those.
  int count(int code) const {
    const MessageEntry* m = FindMessage(code);
    int c = 0;
    for (const MsgRequest& r : boxes.rec.journal) c += r.text == QString::fromUtf16(m->text);
    return c;
  }
  // Looks for a part of the text, for messages built with numbers or row details. It searches the
  // whole journal, so a test that repeats an action has to clear the journal first.
  bool saw(const QString& part) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text.contains(part)) return true;
    return false;
  }
};

TEST_F(NaklSave, NewInvoiceIsWrittenWithPlaceholderAndPostedAndCancelledExactly) {
  // An older document occupies the start of the lines file.
  writeInvoice(1, {line(5, QStringLiteral("Старая"), 1, 1), line(6, QStringLiteral("Старая 2"), 1, 1)});
  const QByteArray before1 = stockBytes(1), before2 = stockBytes(2);
  // The stock bytes were taken before this point, so the cancel at the end is compared with the
  // state before the invoice existed.
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 2, {{1, 4, 1}, {2, 3, 0}});
  nk.SaveClick();
  ASSERT_TRUE(nk.zn.f2());
  const std::vector<Naklad_1> hz = headers();
  ASSERT_EQ(hz.size(), 2u);
  const Naklad_1& z = hz[1];
  EXPECT_EQ(z.n(), 2);
  // The older document takes records 0 to 2, a placeholder and two lines. The new placeholder
  // therefore lands at 3 and the two goods lines at 4 and 5, which gives bp 3 and ep 5.
  EXPECT_EQ(z.bp(), 3);  // the record count of the lines file before
  EXPECT_EQ(z.ep(), 5);
  EXPECT_EQ(z.oper(), 3);
  const std::vector<Prihod_2> tl = allLines();
  ASSERT_EQ(tl.size(), 6u);
  EXPECT_EQ(tl[3].name(), QStringLiteral("W-NUL"));
  EXPECT_EQ(tl[4].name(), QStringLiteral("Мыло"));
  // The row number is one less than the record's position in the file: 3 for record 4 and 4 for
  // record 5. It does not restart at 1 for each document.
  EXPECT_EQ(tl[4].rowNum(), 3);
  EXPECT_EQ(tl[5].rowNum(), 4);

  nk.WorkClick();  // F10
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_EQ(count(21), 1);
  Kcc k = ReadKccOpen(0, card(1).uk());
  // 10 in stock less 4 leaves 6 and 4 boxes less 1 leaves 3, while the second card goes from 3 to
  // 0. Taking the whole stock is allowed.
  EXPECT_DOUBLE_EQ(k.kol(), 6);
  EXPECT_EQ(k.box1(), 3);
  EXPECT_DOUBLE_EQ(ReadKccOpen(0, card(2).uk()).kol(), 0);
  Naklad_1 stored = headers()[1];
  EXPECT_TRUE(stored.f1());
  EXPECT_EQ(stored.LastWork(), 5);
  EXPECT_EQ(headers().size(), 2u);  // posted in place

  nk.WorkClick();  // cancel
  EXPECT_FALSE(headers()[1].f1());
  EXPECT_EQ(count(20), 1);
  // The cancel has to restore the stock records byte for byte, so a field left changed by the
  // posting would fail here even with the right quantity.
  EXPECT_EQ(stockBytes(1), before1);
  EXPECT_EQ(stockBytes(2), before2);
}

TEST_F(NaklSave, TakenNumberOpensTheDialogAndNextEndsAboveTheHighest) {
  writeInvoice(5, {line(5, QStringLiteral("A"), 1, 1)});
  writeInvoice(9, {line(5, QStringLiteral("B"), 1, 1)});
  // Number 6 is written last on purpose. The next number must come from the highest stored one, 9,
  // and not from the last header in the file, which would give 7.
  writeInvoice(6, {line(5, QStringLiteral("C"), 1, 1)});
  TNakl nk(QStringLiteral("FormNakl"));
  int asked = 0;
  bool offered = false;
  // Stands in for the save dialog. The argument tells whether a rewrite is offered, and the
  // returned 21 asks for the next number.
  nk.chooseSaveMode = [&](bool rewrite) {
    ++asked;
    offered = rewrite;
    return 21;
  };
  fill(nk, 6, {{1, 1, 0}});
  nk.Save();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(offered);
  EXPECT_EQ(nk.zn.n(), 10);
  EXPECT_TRUE(saw(QStringLiteral("Документ записан под номером 10")));
  ASSERT_EQ(headers().size(), 4u);
  EXPECT_EQ(headers()[3].n(), 10);
  EXPECT_EQ(headers()[2].n(), 6);  // the stored one untouched
}

TEST_F(NaklSave, RewriteNegatesTheOldHeaderAndAppendsButNeverOverAnExpendedOne) {
  writeInvoice(4, {line(5, QStringLiteral("A"), 1, 1)});
  TNakl nk(QStringLiteral("FormNakl"));
  nk.chooseSaveMode = [](bool) { return 1; };
  fill(nk, 4, {{1, 2, 0}});
  nk.Save();
  ASSERT_EQ(headers().size(), 2u);
  // A rewrite keeps the old record and turns its number from 4 into -4, then appends a new header.
  // The old document holds line records 0 and 1, so the new one starts at 2.
  EXPECT_EQ(headers()[0].n(), -4);
  EXPECT_EQ(headers()[1].n(), 4);
  EXPECT_EQ(headers()[1].bp(), 2);

  writeInvoice(7, {line(5, QStringLiteral("B"), 1, 1)}, 1001, 1, true);  // expended
  // Starts as true, so the later check for false also proves that the dialog was called and was
  // told that no rewrite is possible.
  bool offered = true;
  nk.chooseSaveMode = [&](bool rewrite) {
    offered = rewrite;
    return 1;  // a rewrite the dialog would not offer
  };
  fill(nk, 7, {{1, 2, 0}});
  nk.Save();
  // The refusal must come from the save itself, since the callback asks for a rewrite all the
  // same. The window stays unsaved, no header is added and the expended invoice keeps its number
  // 7.
  EXPECT_FALSE(offered);
  EXPECT_FALSE(nk.zn.f2());
  EXPECT_EQ(headers().size(), 3u);
  EXPECT_EQ(headers()[2].n(), 7);
}

TEST_F(NaklSave, PostingRefusedWhenAnotherStationExpendedMeanwhile) {
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 3, {{1, 4, 0}});
  nk.Save();
  // Another workstation posts the stored copy.
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    Naklad_1 z = hz.read(0);
    // Only the stored header is marked as expended; the window still holds f1 as false. The
    // posting can notice this only by reading the header again from the file.
    z.setF1(true);
    hz.write(0, z);
  }
  const QByteArray stock = stockBytes(1);
  nk.WorkClick();
  EXPECT_EQ(count(23), 1);
  EXPECT_FALSE(nk.zn.f1());
  EXPECT_EQ(stockBytes(1), stock);
  // The refused posting leaves the LastWork of the save, 4, in the stored header. A posting that
  // goes through writes 5, as the first test shows.
  EXPECT_EQ(headers()[0].LastWork(), 4);
}

TEST_F(NaklSave, TwoStationsPostingTheSameGoodsBothLeaveTheStock) {
  TNakl a(QStringLiteral("A")), b(QStringLiteral("B"));
  fill(a, 1, {{1, 3, 0}});
  a.Save();
  fill(b, 2, {{1, 5, 0}});
  b.Save();
  // Both invoices are saved before either is posted, so each posting must start from the stock as
  // it then is: 10 - 3 = 7, then 7 - 5 = 2. Working from an earlier reading, the second would
  // leave 5.
  a.WorkClick();
  b.WorkClick();
  EXPECT_DOUBLE_EQ(ReadKccOpen(0, card(1).uk()).kol(), 2);
}

TEST_F(NaklSave, StateMessagesAndShortStockStopThePosting) {
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{2, 5, 0}});  // 3 in stock
  // The invoice is both unsaved and reserved here, and one attempt reports both states, messages
  // 24 and 26, instead of stopping at the first.
  nk.zn.setF3(true);
  nk.Sklad(1);
  EXPECT_EQ(count(24), 1);
  EXPECT_EQ(count(26), 1);
  nk.zn.setF3(false);
  nk.Save();
  nk.Sklad(1);
  // Saved and no longer reserved, the invoice gets as far as the stock check, where 5 wanted
  // against 3 in stock stops it. The text names the row, counted from 1.
  EXPECT_EQ(count(25), 1);
  EXPECT_TRUE(saw(QStringLiteral("------------  строка 1 ")));
  EXPECT_TRUE(saw(QStringLiteral("* Недостаточне количество товара на учетном счете !")));
  EXPECT_FALSE(nk.zn.f1());
  globals().ControlKol = false;  // quantity control off: the stock may go negative
  nk.Sklad(1);
  EXPECT_TRUE(nk.zn.f1());
  // With the control off the same invoice goes through and the stock becomes 3 - 5 = -2.
  EXPECT_DOUBLE_EQ(ReadKccOpen(0, card(2).uk()).kol(), -2);
}

TEST_F(NaklSave, UnknownGoodsGetACardAndAZeroStockBlock) {
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {});
  // Code 4321 is on no card, so the line is built from a line record and not through fill(), which
  // needs a card to read.
  Prihod_2 t = line(4321, QStringLiteral("Новый"), 1, 7);
  t.setCz(3);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  nk.Save();
  // Taken after the save and before the check, so the growth measured below belongs to ControlDoc
  // alone.
  const qint64 kccBefore = [] {
    TypedFile<Kcc> k(fileTable().b_kcc);
    k.open();
    return k.count();
  }();
  EXPECT_FALSE(nk.ControlDoc(1));  // the card is made; no stock of it
  const Baz made = card(3);
  EXPECT_EQ(made.model(), 4321);
  // The new card points at the old end of the stock file, where its block was appended. The block
  // has KSMax + 1 records, one for each account from 0 to KSMax.
  EXPECT_EQ(made.uk(), kccBefore);
  TypedFile<Kcc> k(fileTable().b_kcc);
  k.open();
  EXPECT_EQ(k.count(), kccBefore + globals().KSMax + 1);
  EXPECT_TRUE(saw(QStringLiteral("* Недостаточне количество товара")));
  // Making the card settles the unknown code, so the shortage is what refuses the invoice and no
  // complaint about the code may appear.
  EXPECT_FALSE(saw(QStringLiteral("Неизвестный код")));
}

TEST_F(NaklSave, RepeatedCardGivesItsText) {
  // The goods are written anew with code 1001 on two cards. The stock of 5 would cover the one
  // piece asked for, so the refusal comes from the repeated code.
  writeGoods({{1001, QStringLiteral("Мыло"), 10, 5}, {1001, QStringLiteral("Мыло"), 10, 5}});
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{1, 1, 0}});
  EXPECT_FALSE(nk.ControlDoc(1));
  EXPECT_TRUE(saw(QStringLiteral("* Повторяющийся код товара !")));
}

TEST_F(NaklSave, AutomaticPaymentRecordAndItsCancel) {
  Globals& g = globals();
  g.AutoBl = true;
  source.add(100, QStringLiteral("Касса"));
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 8, {{1, 2, 0}, {2, 1, 0}});
  nk.zn.setPl(QStringLiteral("Иванов"));
  nk.Save();
  nk.WorkClick();
  ASSERT_TRUE(nk.zn.f1());
  EXPECT_EQ(count(28), 1);
  TypedFile<TAccountRec> f(fileTable().balans);
  f.open();
  ASSERT_EQ(f.count(), 2);  // the head record first: readers skip position 0
  EXPECT_EQ(QFileInfo(fileTable().balans.path).size(), 2 * 739);
  // The head record has number -1 and is not a payment. The first payment therefore sits at
  // position 1 and also has number 1.
  EXPECT_EQ(f.read(0).n(), -1);
  TAccountRec r = f.read(1);
  f.close();
  EXPECT_EQ(r.n(), 1);
  EXPECT_EQ(r.KodI(), 1001);
  EXPECT_EQ(r.KodP(), 100);
  EXPECT_EQ(r.NameI(), QStringLiteral("Иванов"));
  EXPECT_EQ(r.NameP(), QStringLiteral("Касса"));
  EXPECT_EQ(r.Coment(), QStringLiteral("оплата накладной"));
  // Two pieces at 10 and one at 8 make 28. The payer's code 1001 is the one of the new header,
  // while the name is the one typed into the invoice.
  EXPECT_DOUBLE_EQ(r.Sum(), 2 * 10 + 8);
  EXPECT_EQ(r.DocKod(), 2);
  EXPECT_EQ(r.DNom(), 8);
  EXPECT_EQ(r.CodeB(), 1);
  EXPECT_EQ(r.oper(), 3);
  EXPECT_EQ(r.d(), 15);

  // Another payment after it: the cancel finds the latest match.
  nk.zn.setF2(true);
  {
    // After this the file holds the payment at 1, one for document 99 at 2 and a copy of the first
    // at 3. The copy has to be found past a record that does not match.
    f.open();
    TAccountRec other = r;
    other.setDNom(99);
    other.setN(2);
    f.append(other);
    r.setN(3);
    f.append(r);
    f.close();
  }
  nk.WorkClick();  // cancel
  EXPECT_EQ(count(29), 1);
  f.open();
  // Cancelling turns number 3 into -3 and deletes nothing. The earlier match at position 1 stays
  // valid, so one cancel takes back one payment.
  EXPECT_EQ(f.read(3).n(), -3);
  EXPECT_EQ(f.read(2).n(), 2);
  EXPECT_EQ(f.read(1).n(), 1);
  f.close();
}

// The first payment of a data folder whose money file is empty or missing
// is one the money journal lists, whichever way the invoice is paid.
TEST_F(NaklSave, AFirstPaymentIntoAnEmptyOrMissingMoneyFileIsListedByTheJournal) {
  Globals& g = globals();
  source.add(100, QStringLiteral("Касса"));
  // Raised before each of the four rounds, giving 21 to 24. The headers of earlier rounds stay in
  // the file, and a repeated number would bring up the save dialog.
  int32_t n = 20;
  for (const bool missing : {false, true}) {
    for (const bool onPosting : {true, false}) {
      SCOPED_TRACE(testing::Message() << "missing " << missing << ", on posting " << onPosting);
      // Without this the "already paid" text of an earlier round would satisfy the check of a
      // later one.
      boxes.rec.journal.clear();
      if (missing)
        QFile::remove(fileTable().balans.path);
      else
        writeFile(fileTable().balans.path, {});
      // Decides who pays: with true the posting writes the payment, with false the posting writes
      // none and FiscalDoc pays afterwards.
      g.AutoBl = onPosting;
      TNakl nk(QStringLiteral("FormNakl"));
      fill(nk, ++n, {{1, 1, 0}});
      nk.Save();
      nk.WorkClick();
      ASSERT_TRUE(nk.zn.f1());
      if (!onPosting) nk.FiscalDoc();  // "в кассу" of an expended invoice
      // Paying again finds the payment, so nothing is paid twice.
      nk.FiscalDoc();
      EXPECT_TRUE(saw(QStringLiteral("Оплата данной накладной была осуществлена раннее!")));
      money::TMoneyJournal j;
      j.SetDefaultPeriod(0);
      j.StGListSetData();
      // The money file starts empty or absent in each round, so one listed record means that the
      // payment was neither hidden as the head record nor written twice.
      ASSERT_EQ(j.StGList.size(), 1u);
      EXPECT_EQ(j.StGList[0].bl.DNom(), n);
      EXPECT_EQ(j.StGList[0].bl.n(), 1);
      EXPECT_DOUBLE_EQ(j.StGList[0].bl.Sum(), 10);
    }
  }
}

TEST_F(NaklSave, AnEditedPaymentSumStaysWhenTheExpenseIsCancelled) {
  globals().AutoBl = true;
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 8, {{1, 2, 0}});
  nk.Save();
  {
    // Creates the money file with its head record in place, so the payment made by the posting is
    // at position 1.
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());  // record 0
    f.close();
  }
  nk.WorkClick();
  TypedFile<TAccountRec> f(fileTable().balans);
  f.open();
  TAccountRec r = f.read(1);
  // The payment was 2 * 10 = 20. With 15 in the record it no longer matches the invoice, so the
  // cancel leaves it alone: its number stays 1 and message 29 is not shown.
  r.setSum(15);  // edited in the cash journal
  f.write(1, r);
  f.close();
  nk.WorkClick();
  f.open();
  EXPECT_EQ(f.read(1).n(), 1);
  f.close();
  EXPECT_EQ(count(29), 0);
}

TEST_F(NaklSave, ReserveAndOrderExcludeTheExpense) {
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{1, 4, 1}});
  nk.RezervClick();  // saved first, then reserved
  ASSERT_TRUE(nk.zn.f3());
  EXPECT_EQ(count(51), 1);
  Kcc k = ReadKccOpen(0, card(1).uk());
  // A reserve is kept in fields of its own: r_kol becomes 4 and r_box1 becomes 1, while the stock
  // itself stays at 10.
  EXPECT_DOUBLE_EQ(k.r_kol(), 4);
  EXPECT_EQ(k.r_box1(), 1);
  EXPECT_DOUBLE_EQ(k.kol(), 10);
  EXPECT_TRUE(headers()[0].f3());
  // While the reserve stands, both the expense and the order are refused, with messages 26 and 67.
  // The next RezervClick releases it, and the order then goes through.
  nk.WorkClick();
  EXPECT_EQ(count(26), 1);
  nk.ZakazClick();
  EXPECT_EQ(count(67), 1);
  nk.RezervClick();
  EXPECT_EQ(count(50), 1);
  EXPECT_DOUBLE_EQ(ReadKccOpen(0, card(1).uk()).r_kol(), 0);
  nk.ZakazClick();
  EXPECT_TRUE(headers()[0].f4());
  EXPECT_EQ(count(61), 1);
}

// ---- Price rules ----

class NaklPrices : public NaklSave {
 protected:
  // Copied when the fixture is built, before a test puts in its own lookups. The lookups are
  // shared by the whole program, so TearDown must put them back or later tests would use lambdas
  // whose captured locals are gone.
  TSaleLookups keep = saleLookups();
  void TearDown() override {
    saleLookups() = keep;
    NaklSave::TearDown();
  }
  // Writes the promotion settings as UTF-8 into the common folder. The file object closes the file
  // on return, so the text is on disk before the price rules read it.
  void writeAction(const QString& body) {
    QFile f(fs::joinPath(globals().DirCommon, QStringLiteral("action.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body.toUtf8());
  }
};

TEST_F(NaklPrices, ClientDiscountBlocksSystemDiscountAndPromotionEvenOnNo) {
  Globals& g = globals();
  g.UseKlSale = g.UseSysSale = true;
  saleLookups().GetSaleKl = [](int32_t) { return 5.0; };
  int sysAsked = 0;
  saleLookups().GetSysSaleProc = [&](double) {
    ++sysAsked;
    return 3.0;
  };
  writeAction(QStringLiteral("[1]\nGrSet=1\nSale=3\nMinSum=1\n"));
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{1, 2, 0}});
  // A price typed by hand, different from the card's 10. It makes the answer No visible, since
  // that answer puts 10 back instead of keeping 9.
  nk.BodyItem(0)->tl.setCzg(9);
  boxes.rec.queueAnswer(MsgResult::No);
  nk.RunPriceChain();
  // One question in all means that the promotion was not offered, and sysAsked shows that the
  // system discount was not even looked up. The client's discount ends the chain whichever way it
  // is answered.
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("персональная скидка")));
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Вопрос"));
  EXPECT_EQ(sysAsked, 0);
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.czg(), 10);  // No: back to the accounting price
  EXPECT_DOUBLE_EQ(nk.zn.proc(), 0);

  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.RunPriceChain();
  EXPECT_DOUBLE_EQ(nk.zn.proc(), 5);
  // 10 less 5 percent is 9.5, and the percent is also kept in the header.
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.czg(), 9.5);
}

TEST_F(NaklPrices, CaseSaleLimits) {
  // One row for the discount limit: three switches, then the quantity, the package size, the
  // goods' own maximum, the overall maximum, the percent offered and the percent expected.
  struct Case {
    bool saleMP, fastOpt, maxSale;
    double kol, kmp, snac2, global, offered, expected;
  };
  const Case cases[] = {
      {true, false, false, 3, 10, 0, 100, 5, 0},   // below one package
      {false, true, false, 3, 1, 0, 100, 5, 5},    // no maximum: the whole percent
      {false, true, false, 3, 1, 2, 100, 5, 2},    // the goods' maximum
      {false, true, false, 3, 1, -1, 100, 5, 0},   // a negative maximum: none
      {false, false, true, 3, 1, 0, 10, 5, 0},     // maximum 0 allows nothing
      {false, false, true, 3, 1, 20, 10, 15, 10},  // the overall maximum
      {false, false, false, 3, 1, 0, 100, 7, 7},
  };
  TNakl nk(QStringLiteral("FormNakl"));
  for (const Case& c : cases) {
    Globals& g = globals();
    g.SaleMP = c.saleMP;
    g.FlagUseFastOpt = c.fastOpt;
    g.FlagUseMaxSale = c.maxSale;
    g.GlobalMaxSaleProc = c.global;
    Prihod_2 t;
    t.setKol(c.kol);
    t.setKmp(c.kmp);
    // Slot 2 holds the goods' maximum percent. Its zero depends on the mode: under FlagUseFastOpt
    // it sets no limit and 5 stays 5, under FlagUseMaxSale it allows nothing and 5 becomes 0. With
    // 20 here and 10 overall, an offered 15 is cut to 10.
    t.setSnac(2, c.snac2);
    EXPECT_DOUBLE_EQ(nk.CaseSale(t, c.offered), c.expected) << c.kol << " " << c.snac2 << " " << c.offered;
  }
}

TEST_F(NaklPrices, PromotionByGroupsAndMinimumSum) {
  writeAction(QStringLiteral("[1]\nGrSet=5;7\nSale=3\nMinSum=1000\n"));
  TNakl nk(QStringLiteral("FormNakl"));
  // Builds an invoice of single pieces from pairs of group and price, runs the promotion and
  // returns how many questions were asked. The queued Yes is used only if there is a question.
  auto invoice = [&](std::vector<std::pair<int, double>> rows) {
    fill(nk, 1, {});
    for (auto [s, sum] : rows) {
      Prihod_2 t = line(1001, QStringLiteral("x"), 1, sum);
      t.setS(static_cast<uint8_t>(s));
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
    boxes.rec.clear();
    boxes.rec.queueAnswer(MsgResult::Yes);
    nk.RunActionSale();
    return boxes.rec.journal.size();
  };
  EXPECT_EQ(invoice({{5, 1000}, {7, 500}}), 1u);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("по акции 3")));
  // 1000 less 3 percent is 970.
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.czg(), 970);
  // One line of group 8 rules out the whole invoice, although the line of group 5 alone would
  // reach 1000.
  EXPECT_EQ(invoice({{5, 1000}, {8, 500}}), 0u);  // a group outside the set
  EXPECT_EQ(invoice({{5, 999}}), 0u);             // below the minimum
}

}  // namespace lmw::test

#include "clients/KlientDebt.h"
#include "common/DocProcs.h"

namespace lmw::test {

// Keeps the shared lookups in the same way as the price tests, because the black list check is
// replaced below.
class NaklPayer : public NaklSave {
 protected:
  TSaleLookups keep = saleLookups();
  void TearDown() override {
    saleLookups() = keep;
    NaklSave::TearDown();
  }
};

TEST_F(NaklPayer, TheLastFailingDebtTestGivesTheText) {
  Globals& g = globals();
  // All four debt tests are on together, so a debtor can fail several at once and the order of the
  // tests decides which text is returned.
  g.BlockSaleSum = g.BlockSaleDays = g.BlockSaleDoc = g.BlockOldDolg = true;
  g.MaxDolg = 100;
  g.MaxDays = 10;
  g.MaxDoc = 2;
  TNakl nk(QStringLiteral("FormNakl"));
  struct Case {
    double dolg, lastDays, lastDoc, oldDolg;
    int countDoc;
    QString starts;
  };
  // The rows fail one more test each time. A debt of 500 is over the limit of 100; with 100 from
  // the last days, 500 - 100 = 400 is overdue; with two documents worth 300, the debt is not below
  // their sum; last comes an old debt of 20. Each later failure replaces the earlier text.
  const Case cases[] = {
      {50, 50, 10, 0, 1, QString()},
      {500, 500, 1000, 0, 1, QStringLiteral("Отпуск товаров запрещен. Долг покупателя 500.00\n\rбольше, чем")},
      {500, 100, 1000, 0, 1, QStringLiteral("Отпуск товаров запрещен. Долг покупателя 400.00\n\rне оплачен в течении   10 дней")},
      {500, 100, 300, 0, 2, QStringLiteral("Отпуск товаров запрещен. Долг покупателя 500.00\n\rбольше или равен")},
      {500, 100, 300, 20, 2, QStringLiteral("Отпуск товаров запрещен. Старый долг покупателя 20.00 не оплачен. ")},
  };
  for (const Case& c : cases) {
    TDolgResult d;
    d.Dolg = c.dolg;
    d.SumLastDays = c.lastDays;
    d.SumLastDoc = c.lastDoc;
    d.CountLastDoc = c.countDoc;
    d.OldDolg = c.oldDolg;
    const QString text = nk.PlBlockText(2001, d);
    if (c.starts.isEmpty())
      EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    else
      EXPECT_TRUE(text.startsWith(c.starts)) << text.toStdString();
  }
}

TEST_F(NaklPayer, BlackListedOrNoClientChoiceLeavesThePayer) {
  saleLookups().IsKlInBlackList = [](int32_t kod) { return kod == 2002; };
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {});
  // The three choices are a black-listed client, an account and an ordinary client. Only the last
  // changes the payer; the black-listed one also brings message 217.
  nk.chooseClient = [](int32_t, int) { return 2002; };
  nk.PlClick(true);
  EXPECT_EQ(nk.zn.kod(), 1001);
  EXPECT_EQ(count(217), 1);
  nk.chooseClient = [](int32_t, int) { return 5; };  // an account
  nk.PlClick(true);
  EXPECT_EQ(nk.zn.kod(), 1001);
  nk.chooseClient = [](int32_t, int) { return 2003; };
  nk.PlClick(true);
  EXPECT_EQ(nk.zn.kod(), 2003);
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSave, AConfirmedMarkupWarningIsJournalledOnceAndAStopRefuses) {
  Globals& g = globals();
  g.FWarnProc = true;
  g.WarnProc = 50;
  QDir().mkpath(g.DirCommon);
  const KursRates keepRates = kursRates();
  // A rate of 1 for any date keeps the markup a plain ratio of sale price to purchase price.
  kursRates().ofDate = [](uint8_t, uint8_t, uint8_t) { return 1.0; };
  kursRates().ofDateCode = [](int32_t) { return 1.0; };
  // Puts the shared rates back when the test ends, also when an ASSERT leaves it early.
  struct Restore {
    KursRates k;
    ~Restore() { kursRates() = k; }
  } restore{keepRates};
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{1, 2, 0}, {2, 1, 0}});
  // 6.25 / 5 = 1.25, a markup of 25 percent and below the limit of 50. The second line is above
  // the limit, so the warning must not name row 2.
  nk.BodyItem(0)->tl.setCzg(6.25);  // 25 % on the purchase price 5; the other line 100 %
  nk.Save();
  boxes.rec.queueAnswer(MsgResult::Cancel);  // "Остановиться"
  nk.WorkClick();
  EXPECT_FALSE(nk.zn.f1());
  EXPECT_EQ(count(25), 1);
  // Stopping at the warning leaves no trace: the invoice is not expended and the warnings file is
  // not even created.
  EXPECT_FALSE(QFileInfo::exists(fileTable().fwarn.path));

  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::Ok);  // "Продолжить"
  nk.WorkClick();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Предупреждения"));
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("* Наценка 25"))) << boxes.rec.journal[0].text.toStdString();
  EXPECT_FALSE(boxes.rec.journal[0].text.contains(QStringLiteral("строка 2 ")));
  // The size is that of one entry; the attempt that was stopped added nothing to it.
  EXPECT_EQ(QFileInfo(fileTable().fwarn.path).size(), 131);
  EXPECT_TRUE(nk.zn.f1());  // no per-operator rights in force
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSave, UnattendedSaveAndPostAskNothing) {
  writeInvoice(3, {line(5, QStringLiteral("A"), 1, 1)});
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 3, {{1, 2, 0}});
  // No dialog can ask for another number here, so the save takes a free one by itself and returns
  // it.
  EXPECT_EQ(nk.SaveNotQ(), 4);  // 3 was taken: the first free above the highest
  nk.AcceptNotQ();
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_DOUBLE_EQ(ReadKccOpen(0, card(1).uk()).kol(), 8);
  EXPECT_TRUE(headers()[1].f1());
  // The window is expended after AcceptNotQ, so a further save is refused with -1 and the file
  // keeps its two headers.
  EXPECT_EQ(nk.SaveNotQ(), -1);  // expended: nothing written
  EXPECT_EQ(headers().size(), 2u);
}

// The unattended posting stamps the first confirmed header of its number,
// as a walk of the header file finds it, however the store's lock was held
// between the save and the posting and whatever headers of that number lie
// before the one the save wrote.
TEST_F(NaklSave, UnattendedPostStampsTheFirstHeaderOfItsNumber) {
  enum class Way { OneWriteLock, NoLock, LockLetGo, TwinWrittenWhileLetGo, BrokenTwinBefore };
  struct Case {
    const char* what;
    Way way;
    int stamped;  // the header the posting marks, of the two; -1: neither
  } cases[] = {{"one write lock", Way::OneWriteLock, 1},
               {"no lock", Way::NoLock, 1},
               {"the lock let go between", Way::LockLetGo, 1},
               {"a header of the number written while the lock was let go", Way::TwinWrittenWhileLetGo, 0},
               {"a header of the number before, its placeholder broken", Way::BrokenTwinBefore, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are emptied and the goods written again for each case, so header positions and
    // the stock of 10 do not depend on the case before.
    TypedFile<Naklad_1>(fileTable().nz_a).rewrite();
    TypedFile<Prihod_2>(fileTable().nt_a).rewrite();
    writeGoods({{1001, QStringLiteral("Мыло"), 10, 10, 0, 4}, {1002, QStringLiteral("Соль"), 3, 8}});
    const qint64 first = writeInvoice(3, {line(5, QStringLiteral("A"), 1, 1)});
    // Header 0 given number 4 and kept (its placeholder in place) or broken.
    auto renumberFirst = [&](bool broken) {
      TypedFile<Naklad_1> hz(fileTable().nz_a);
      hz.open();
      Naklad_1 z = hz.read(first);
      z.setN(4);
      // The header then points at a goods line instead of its "W-NUL" record, so its placeholder
      // no longer confirms it.
      if (broken) z.setBp(z.bp() + 1);  // onto the goods line
      hz.write(first, z);
      hz.close();
    };
    // Done before the save, which nevertheless gets number 4: a header with a broken placeholder
    // does not count as holding its number. The posting then marks neither header.
    if (c.way == Way::BrokenTwinBefore) renumberFirst(true);
    TNakl nk(QStringLiteral("FormNakl"));
    fill(nk, 4, {{1, 2, 0}});
    {
      // An optional lets the test drop the lock and take it again in the middle of the block. It
      // is released before the headers are read for the checks.
      std::optional<FlatStoreLocker> lock;
      if (c.way != Way::NoLock) lock.emplace(FlatLockWrite);
      ASSERT_EQ(nk.SaveNotQ(), 4);
      if (c.way == Way::LockLetGo || c.way == Way::TwinWrittenWhileLetGo) {
        lock.reset();
        // While the lock is free, header 0 becomes a valid invoice number 4. It now lies before
        // the one just saved, so the posting marks header 0 and not header 1.
        if (c.way == Way::TwinWrittenWhileLetGo) renumberFirst(false);
        lock.emplace(FlatLockWrite);
      }
      nk.AcceptNotQ();
    }
    const std::vector<Naklad_1> hs = headers();
    ASSERT_EQ(hs.size(), 2u);
    for (size_t i = 0; i < hs.size(); ++i) EXPECT_EQ(hs[i].f1(), int(i) == c.stamped) << "header " << i;
    // The stock follows the lines in the window, 10 - 2 = 8, even where the mark goes to another
    // header or to none.
    EXPECT_DOUBLE_EQ(ReadKccOpen(0, card(1).uk()).kol(), 8);  // the stock moves in every case
  }
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSave, PostingMarksTheLinesOfGoodsThatRanOut) {
  globals().ConfigCode = QStringLiteral("Tarin");
  TNakl nk(QStringLiteral("FormNakl"));
  // The first card keeps 8 pieces and the second goes from 3 to 0. The third row is the same goods
  // with quantity 0, to see which of two rows gets the mark.
  fill(nk, 1, {{1, 2, 0}, {2, 3, 0}, {2, 0, 0}});  // the second card runs out
  nk.Save();
  nk.WorkClick();
  ASSERT_TRUE(nk.zn.f1());
  const std::vector<Prihod_2> tl = allLines();
  ASSERT_EQ(tl.size(), 4u);
  std::map<QString, std::vector<int>> sn;
  // Starts at 1 to skip the placeholder. Grouping by name checks the marks without relying on the
  // order of different goods in the file.
  for (size_t i = 1; i < tl.size(); ++i) sn[tl[i].name()].push_back(tl[i].sn());
  EXPECT_EQ(sn[QStringLiteral("Мыло")], std::vector<int>{0});
  EXPECT_EQ(sn[QStringLiteral("Соль")], (std::vector<int>{100, 0}));  // only the first of its goods
  EXPECT_EQ(nk.StGBody().Count(), 3);
  globals().ConfigCode.clear();
}

}  // namespace lmw::test

#include <QTemporaryDir>
#include "db/DataModSQLite.h"

namespace lmw::test {

TEST_F(NaklSave, ReturnFindsItsSourceLines) {
  writeInvoice(5, {line(1001, QStringLiteral("Мыло"), 3, 10), line(1002, QStringLiteral("Соль"), 1, 8)});
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn = newInvoiceHeader(9);
  EXPECT_FALSE(nk.LoadPrimeDoc());  // no source number
  // For a return this field holds the number of the invoice the goods came from.
  nk.zn.setDop_na(5);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("Мыло"), -1, 10))));
  ASSERT_TRUE(nk.LoadPrimeDoc());
  ASSERT_EQ(nk.BodyDocPrime.size(), 2u);
  EXPECT_EQ(nk.ZagNklPrime.n(), 5);
  ASSERT_NE(nk.BodyItem(0)->RecPrime, nullptr);
  // Each line of the return is tied to its source line, whose prim() holds the number of the
  // source invoice as text.
  EXPECT_EQ(nk.BodyItem(0)->RecPrime->tl.prim(), QStringLiteral("5"));
  EXPECT_EQ(nk.BodyItem(0)->CodeDoc, 1);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1003, QStringLiteral("Чай"), -1, 10))));
  // One line without a source makes the whole search fail, though the first line still has its
  // own.
  EXPECT_FALSE(nk.LoadPrimeDoc());  // a line not among the source lines
}

TEST_F(NaklSave, UnderKamvelAReturnTakesEveryLinkedSourceInvoice) {
  writeInvoice(12, {line(1001, QStringLiteral("Мыло"), 3, 10)});
  writeInvoice(15, {line(1002, QStringLiteral("Соль"), 1, 8)});
  writeInvoice(150, {line(1003, QStringLiteral("Чай"), 1, 8)});  // "15" within "150" is no link
  QTemporaryDir dir;
  // Declared before the window that keeps a plain pointer to it, so it is destroyed after the
  // window.
  TDataModSQLite local(dir.filePath(QStringLiteral("DopInfKl.db")));
  const int32_t links = local.InsertTabKSF(QStringLiteral(" 12;15 "), QString());
  ASSERT_GT(links, 0);
  globals().ConfigCode = QStringLiteral("Kamvel");
  TNakl nk(QStringLiteral("FormNakl"));
  nk.LocalDb = &local;
  nk.zn = newInvoiceHeader(20);
  // Under this configuration the field is not an invoice number but the key of a stored list of
  // numbers, here " 12;15 " with its stray spaces.
  nk.zn.setDop_na(links);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("Мыло"), -1, 10))));
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1002, QStringLiteral("Соль"), -1, 8))));
  EXPECT_TRUE(nk.LoadPrimeDoc());
  // Invoices 12 and 15 give one line each. Taking 150 as well, because it contains "15", would
  // make three.
  ASSERT_EQ(nk.ZagNklPrimeList.size(), 2u);
  EXPECT_EQ(nk.BodyDocPrime.size(), 2u);
  // No links stored for the number: nothing is found.
  nk.zn.setDop_na(links + 1);
  EXPECT_FALSE(nk.LoadPrimeDoc());
  // A failed search must also drop the sources found before, or the window would keep invoices
  // that do not belong to it.
  EXPECT_TRUE(nk.ZagNklPrimeList.empty());
  globals().ConfigCode.clear();
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSave, ReasonWindowsForOldDatesAndNegativeSums) {
  Globals& g = globals();
  g.UseInsp = true;
  TNakl nk(QStringLiteral("FormNakl"));
  std::vector<int> asked;
  // Stands in for the reason window and notes which kind of work each request is for. The first
  // argument is 2 in every call.
  nk.askReason = [&](int doc, int work, int32_t, int32_t, int32_t, double, TDateTime) {
    EXPECT_EQ(doc, 2);
    asked.push_back(work);
  };
  fill(nk, 1, {{1, -2, 0}});  // a return dated before today
  // Day 10 lies before the fixture's day 15, and the quantity is negative, so one invoice brings
  // up both reasons, 1 and 7.
  nk.zn.setD(10);
  nk.Save();
  nk.WorkClick();
  EXPECT_EQ(asked, (std::vector<int>{1, 7}));
  asked.clear();
  g.UseInsp = false;
  g.UseInspHard = true;
  fill(nk, 2, {{1, 1, 0}});
  nk.Save();
  nk.WorkClick();  // posted today: not asked yet
  nk.WorkClick();  // cancelling an expended invoice of today
  // A single entry after two clicks shows that the posting asked nothing and the cancel asked for
  // reason 2.
  EXPECT_EQ(asked, std::vector<int>{2});
  g.UseInspHard = false;
}

}  // namespace lmw::test

namespace lmw::test {

// Changing an expended, printed invoice needs right 117; under Tarin the
// printed mark is the stored header's, not the window's copy.
TEST_F(NaklSave, ThePrintedMarkOfTarinIsTheStoredOne) {
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{1, 1, 0}});
  nk.Save();
  nk.Sklad(1);
  ASSERT_TRUE(nk.zn.f1());
  {  // printed meanwhile elsewhere: only the stored header knows
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    // Walks from the end, so the latest header with number 1 is the one marked. The window's copy
    // stays unmarked, and the rest of the test depends on this difference.
    for (qint64 i = hz.count() - 1; i >= 0; --i)
      if (hz.read(i).n() == 1) {
        Naklad_1 z = hz.read(i);
        z.setFprint(true);
        hz.write(i, z);
        break;
      }
    hz.close();
  }
  Globals& g = globals();
  g.FlagVideoS = true;
  TOperElem op;
  // The code matches CurOperCode of SetUp, so these rights are those of the current operator.
  op.Oper.setKod(3);
  QString rights(200, QLatin1Char('1'));
  // The string counts from 0, so right 117 is at index 116. All other rights are granted, which
  // leaves this one as the reason for a refusal.
  rights[116] = QLatin1Char('0');  // right 117
  op.Oper.setDopUR(rights);
  op.Oper.setUserRight(0xFFFFFFu);
  operList().Clear();
  operList().Add(op);
  // Cancelling is a change of the expended invoice: refused under Tarin,
  // where the stored mark says printed; elsewhere the window's mark counts.
  g.ConfigCode = QStringLiteral("Tarin");
  nk.WorkClick();
  EXPECT_EQ(count(201), 1);
  EXPECT_TRUE(nk.zn.f1());
  g.ConfigCode.clear();
  boxes.rec.journal.clear();
  // The same click now cancels the expense: without the configuration the window's unmarked copy
  // is consulted, and right 117 is not needed.
  nk.WorkClick();
  EXPECT_EQ(count(201), 0);
  EXPECT_FALSE(nk.zn.f1());
  g.ConfigCode.clear();
  // The operator list is shared by the whole program; left filled, it would limit the rights in
  // later tests.
  operList().Clear();
}

}  // namespace lmw::test
