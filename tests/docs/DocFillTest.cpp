// Filling a document from a stored order and from handheld order and
// inventory files.
#include <cstring>
#include <map>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/records/Real48.h"
#include "DocsFixture.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/invoices/NaklFill.h"
#include "docs/invoices/NaklFillSel.h"
#include "docs/FastFind.h"
#include "docs/ui/FormFastFind.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/invoices/ui/NaklFillTSel.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "common/ui/grids/StGGrid.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Gives each test an invoice whose goods list is filled by hand through add(). The fill functions
// select quantities on those batches, and the tests read KolSel, CenSel and KeySel back through
// the references add() returned.
class DocFill : public DocsFile {
 protected:
  TNakl nk{QStringLiteral("FormNakl")};
  // Copied before a test replaces the hooks. The replacements often refer to local variables of
  // the test, so TearDown has to put the copy back.
  DocFillHooks saved = docFillHooks();

  void SetUp() override {
    DocsFile::SetUp();
    QDir().mkpath(globals().DirTemp);
    globals().UseOnOff = true;
  }
  void TearDown() override {
    docFillHooks() = saved;
    globals().UseOnOff = false;
    globals().FlagSQL = false;
    DocsFile::TearDown();
  }
  // Adds a batch with stock kl and selling price pc; the purchase price is half of it. The list
  // owns the element, and the reference returned stays good until FreeAll. The position in the
  // list is the list's affair, so tests ask IndexOf for it.
  TBzElem& add(double code, double kl, double pc, const QString& name, const QString& name5 = QString()) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setKl(kl);
    e->b.setP_c(pc);
    e->b.setZ_c(pc / 2);
    e->b.setName(name);
    e->b.setName5(name5);
    TBzElem* p = e.get();
    nk.StGBaza().Insert(std::move(e));
    return *p;
  }
  // A handheld order: rows of (name, price, quantity, code).
  QString writeZz(const QString& name, const std::vector<std::array<QString, 4>>& rows) {
    // All four values are given as text, so a test can also write a price or a code that is not a
    // number.
    QString x = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n");
    for (const auto& r : rows)
      x += QStringLiteral("<Baza><Name>%1</Name><OstKol>0</OstKol><Cen>%2</Cen><Kol>%3</Kol><Code>%4</Code>"
                          "<Sale>0</Sale></Baza>\r\n")
               .arg(r[0], r[1], r[2], r[3]);
    x += QStringLiteral("<Info><DateD>15.03.2024</DateD><Prim>Магазин</Prim></Info>\r\n</NewDataSet>\r\n");
    const QString path = folder.tmp.path() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(x.toUtf8());
    return path;
  }
  TMaxProcTable maxProc{};
};

TEST_F(DocFill, StoredOrderSpreadsLinesOfOneGoodsOverBatches) {
  // Two lines of one code, 5 and 2, against batches of 3 and 4. The lines have to use up the
  // batches together: the second continues where the first stopped.
  writeInvoice(7, {line(1002, QStringLiteral("Чай"), 5, 12.5), line(1002, QStringLiteral("Чай"), 2, 12.5)});
  TBzElem& a = add(1002, 3, 10, QStringLiteral("Чай а"));
  TBzElem& b = add(1002, 4, 10, QStringLiteral("Чай б"));
  SetOfZakaz(nk, 7);
  EXPECT_EQ(a.KolSel + b.KolSel, 7);
  EXPECT_EQ(a.KolSel, 3);
  EXPECT_TRUE(a.KeySel && b.KeySel);
  // The price comes from the stored order, 12.5, not from the batch, which costs 10.
  EXPECT_EQ(a.CenSel, 12.5);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(DocFill, StoredOrderShortageAnswers) {
  writeInvoice(8, {line(1002, QStringLiteral("Чай"), 10, 5)});
  // The order wants 10 and 7 are there. An answer of -1 takes what there is, 0 takes nothing, 2
  // takes two, and 20 ends at the stock of 7.
  struct Case {
    double answer, selected;
  } cases[] = {{-1, 7}, {0, 0}, {2, 2}, {20, 7}};
  for (const Case& c : cases) {
    nk.StGBaza().FreeAll();
    TBzElem& a = add(1002, 7, 10, QStringLiteral("Чай"));
    int asked = 0;
    docFillHooks().askOrderNumber = [] { return 8; };
    // A repeated question is answered with -1, so the answer of 20 cannot lead to endless asking.
    // The hook refers to variables of this pass and is replaced in the next one.
    docFillHooks().askShortage = [&](const QString&, double, double need, double shortage) {
      ++asked;
      EXPECT_EQ(shortage, need - 7);
      return asked == 1 ? c.answer : -1.0;
    };
    boxes.rec.clear();
    // Queued in advance, because the question whether to use the order found is asked inside
    // SetOfZakaz.
    boxes.rec.queueAnswer(MsgResult::Yes);
    // Number 0 means that no order was chosen, so the number comes from the askOrderNumber hook.
    SetOfZakaz(nk, 0);
    EXPECT_EQ(a.KolSel, c.selected) << c.answer;
    EXPECT_EQ(a.KeySel, c.selected != 0);
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Заказ N 8 от 01.03.24 найден. Получатель заказа Разовый")))
        << boxes.rec.journal[0].text.toStdString();
  }
}

TEST_F(DocFill, StoredOrderIsRefusedInSqlMode) {
  globals().FlagSQL = true;
  TBzElem& a = add(1002, 7, 10, QStringLiteral("Чай"));
  // The message takes the place of the fill: no batch is selected.
  SetOfZakaz(nk, 8);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  EXPECT_EQ(a.KolSel, 0);
}

TEST_F(DocFill, HandheldOrderUnattended) {
  const QString zz = writeZz(QStringLiteral("order 1.zz"), {{QStringLiteral("Чай"), "10", "4", "1002"},
                                                            {QStringLiteral("Кофе"), "20", "10", "1003"},
                                                            {QStringLiteral("Сок"), "5", "2", "AB7"},
                                                            {QStringLiteral("Плохо"), "x", "2", "1004"}});
  TBzElem& tea = add(1002, 10, 11, QStringLiteral("Чай"));
  TBzElem& coffee = add(1003, 3, 25, QStringLiteral("Кофе"));
  // The handheld code "AB7" is not a number and finds this batch by its second name field instead
  // of by the goods code 1099.
  TBzElem& juice = add(1099, 5, 6, QStringLiteral("Сок"), QStringLiteral("AB7"));
  TBzElem& bad = add(1004, 5, 6, QStringLiteral("Плохо"));
  QString info = QStringLiteral("Заказ");
  const double sum = SetOfZakazPPC(nk, false, zz, 0, -1, info, 1001, 0, maxProc, false);
  // The sum is that of the quantities ordered, not of those selected: coffee counts with 10 x 20
  // although only 3 are in stock. The line with the price "x" is left out altogether.
  EXPECT_EQ(sum, 10 * 4 + 20 * 10 + 5 * 2);
  EXPECT_EQ(tea.KolSel, 4);
  EXPECT_EQ(tea.CenSel, 10);
  EXPECT_EQ(coffee.KolSel, 3);
  EXPECT_EQ(juice.KolSel, 2);
  EXPECT_EQ(bad.KolSel, 0);
  // Three usable lines against four batches, then the goods that fell short with the missing
  // quantity (10 - 3 = 7), then the number of times a batch was drawn on.
  EXPECT_EQ(info, QStringLiteral("Заказ [3/4] Кофе(7) [3]"));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // The working files are named after the order file, with the space replaced by an underscore.
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/order_1.t")));
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/order_1.it")));
}

TEST_F(DocFill, HandheldOrderWithoutAFileNameAsksForOneAndACancelLoadsNothing) {
  const QString zz = writeZz(QStringLiteral("order 2.zz"), {{QStringLiteral("Чай"), "10", "4", "1002"}});
  TBzElem& tea = add(1002, 10, 11, QStringLiteral("Чай"));
  ScopedFileDialogRecorder files;
  // The answers are used in the order queued: the first call is cancelled and returns 0 with
  // nothing selected, the second gets the file.
  files.rec.queueCancel();
  files.rec.queueFile(zz);
  QString info;
  EXPECT_EQ(SetOfZakazPPC(nk, false, QString(), 0, -1, info, 1001, 0, maxProc, false), 0);
  EXPECT_EQ(tea.KolSel, 0);
  EXPECT_EQ(SetOfZakazPPC(nk, false, QString(), 0, -1, info, 1001, 0, maxProc, false), 10 * 4);
  EXPECT_EQ(tea.KolSel, 4);
  ASSERT_EQ(files.rec.journal.size(), 2);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::OpenFile);
  EXPECT_EQ(files.rec.journal[0].caption, QStringLiteral("Загрузка заказа с КПК"));
  EXPECT_EQ(files.rec.journal[0].filter, QStringLiteral("Заказы (*.zz)"));
}

// The fourth argument is the minimum fill in percent. The line has to exceed it: 50 of 100 is
// withdrawn, 51 of 100 stays.
TEST_F(DocFill, HandheldOrderMinimumFill) {
  const QString zz = writeZz(QStringLiteral("m.zz"), {{QStringLiteral("Чай"), "10", "100", "1002"},
                                                      {QStringLiteral("Кофе"), "10", "100", "1003"}});
  TBzElem& tea = add(1002, 50, 11, QStringLiteral("Чай"));
  TBzElem& coffee = add(1003, 51, 11, QStringLiteral("Кофе"));
  QString info;
  SetOfZakazPPC(nk, false, zz, 50, -1, info, 1001, 0, maxProc, false);
  EXPECT_EQ(tea.KolSel, 0);
  EXPECT_FALSE(tea.KeySel);
  EXPECT_EQ(coffee.KolSel, 51);
  // A withdrawn line is reported with its whole quantity, 100, and a kept one with the rest, 49.
  // The last number still counts the draw that was withdrawn.
  EXPECT_EQ(info, QStringLiteral(" [2/2] Чай(100) Кофе(49) [2]"));
}

TEST_F(DocFill, HandheldOrderSpreadsOverTheBatchesOfACodeInListOrder) {
  // Batches of one code apart in the list, another code between them; the
  // second line falls short of its minimum and gives back both batches.
  const QString zz = writeZz(QStringLiteral("b.zz"), {{QStringLiteral("Чай"), "10", "6", "1002"},
                                                      {QStringLiteral("Кофе"), "10", "20", "1003"}});
  TBzElem& a = add(1002, 3, 11, QStringLiteral("Чай а"));
  TBzElem& c1 = add(1003, 4, 11, QStringLiteral("Кофе а"));
  TBzElem& b = add(1002, 5, 11, QStringLiteral("Чай б"));
  TBzElem& c2 = add(1003, 4, 11, QStringLiteral("Кофе б"));
  QString info;
  // Tea wants 6 and the batches hold 3 + 5, so it is filled. Coffee wants 20 and gets 4 + 4 = 8,
  // which is 40 percent and below the minimum of 50, so both batches are released.
  SetOfZakazPPC(nk, false, zz, 50, -1, info, 1001, 0, maxProc, false);
  std::map<QString, double> kol;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem& e = *nk.StGBaza().As<TBzElem>(i);
    kol[e.b.name()] = e.KolSel;
  }
  // The list decides which tea batch comes first. If it is the one of 3, the split is 3 and 3; if
  // it is the one of 5, the split is 1 and 5.
  const bool aFirst = nk.StGBaza().IndexOf(&a) < nk.StGBaza().IndexOf(&b);
  EXPECT_EQ(kol[QStringLiteral("Чай а")], aFirst ? 3 : 1);
  EXPECT_EQ(kol[QStringLiteral("Чай б")], aFirst ? 3 : 5);
  EXPECT_EQ(c1.KolSel, 0);
  EXPECT_EQ(c2.KolSel, 0);
  EXPECT_FALSE(c1.KeySel || c2.KeySel);
  EXPECT_EQ(info, QStringLiteral(" [2/4] Кофе(20) [4]"));
}

TEST_F(DocFill, HandheldReturnSelectsOnTheFirstBatchOnly) {
  const QString zz = writeZz(QStringLiteral("r.zz"), {{QStringLiteral("Чай"), "10", "3", "1002"},
                                                      {QStringLiteral("Нет"), "10", "1.5", "1009"}});
  TBzElem& a = add(1002, 1, 11, QStringLiteral("Чай а"));
  TBzElem& b = add(1002, 5, 11, QStringLiteral("Чай б"));
  QString info;
  // The last argument makes the order a return, so quantities and sum are negative. The sum is -(3
  // x 10 + 1.5 x 10) = -45 and includes the line for which no batch exists.
  const double sum = SetOfZakazPPC(nk, false, zz, 0, -1, info, 1001, 0, maxProc, true);
  EXPECT_EQ(sum, -45);
  EXPECT_EQ(a.KolSel + b.KolSel, -3);
  // A return puts goods back, so the stock is no limit and nothing is spread: one batch takes the
  // whole -3, even if it holds only 1.
  EXPECT_TRUE(a.KolSel == 0 || b.KolSel == 0);
  EXPECT_EQ(info, QStringLiteral(" [2/2] Нет(-1.50) [0]"));
}

// The difference records written so far.
qint64 protCount() { return QFileInfo(fileTable().fprdifcp.path).size() / 197; }

TEST_F(DocFill, HandheldShortagesAreLogged) {
  const QString zz = writeZz(QStringLiteral("p.zz"), {{QStringLiteral("Чай"), "10", "4", "1002"},
                                                      {QStringLiteral("Кофе"), "20", "10", "1003"},
                                                      {QStringLiteral("Нет"), "5", "2", "1077"}});
  add(1002, 10, 11, QStringLiteral("Чай"));
  add(1003, 3, 25, QStringLiteral("Кофе"));
  const qint64 before = protCount();
  QString info;
  SetOfZakazPPC(nk, false, zz, 0, -1, info, 1001, 0, maxProc, false);
  // Coffee is short by 7 and code 1077 has no batch, which makes two records. Tea is filled
  // completely and leaves none.
  EXPECT_EQ(protCount() - before, 2);
}

// The shortage records of the data folder's two files, checked to agree:
// (code, name, shortage, price) of each, in file order, with the buyer and
// account of the second file.
struct ShortageRecord {
  double nn;
  QString name;
  double kol, rcen;
  int32_t kl, sh;
  // Exact comparison of the doubles is enough here: the expected values are small whole numbers,
  // which the six-byte reals of the file hold without loss.
  bool operator==(const ShortageRecord&) const = default;
};
std::vector<ShortageRecord> shortageRecords() {
  const QByteArray c = readFile(fileTable().fprdifc.path), cp = readFile(fileTable().fprdifcp.path);
  std::vector<ShortageRecord> out;
  EXPECT_EQ(c.size() % 189, 0);
  EXPECT_EQ(c.size() / 189, cp.size() / 197);
  // The loop stops at the last record that is complete in both files, so a size mismatch is
  // reported by the checks above and never read past the end.
  for (qsizetype i = 0; i + 189 <= c.size() && (i / 189 + 1) * 197 <= cp.size(); i += 189) {
    const auto* r = reinterpret_cast<const unsigned char*>(c.constData()) + i;
    const QByteArray second = cp.mid(i / 189 * 197, 197);
    // A record of the second file is the 189 bytes of the first followed by the buyer and the
    // account, four bytes each, at 189 and 193.
    EXPECT_EQ(second.left(189), c.mid(i, 189));
    int32_t kl = 0, sh = 0;
    std::memcpy(&kl, second.constData() + 189, 4);
    std::memcpy(&sh, second.constData() + 193, 4);
    // The name is a length byte at 14 with the characters from 15 on. The code, the shortage and
    // the price are six-byte reals at 8, 171 and 183.
    out.push_back({real48ToDouble(r + 8), cp::fromCp1251(reinterpret_cast<const char*>(r + 15), r[14]),
                   real48ToDouble(r + 171), real48ToDouble(r + 183), kl, sh});
  }
  return out;
}

TEST_F(DocFill, ShortagesOfAFillAreRecordedInLineOrder) {
  // A handheld order: a line of a code no batch has, one short by 7, one
  // filled, and a second code without a batch.
  const QString zz = writeZz(QStringLiteral("s.zz"), {{QStringLiteral("Нет"), "5", "2", "1077"},
                                                      {QStringLiteral("Кофе"), "20", "10", "1003"},
                                                      {QStringLiteral("Чай"), "10", "4", "1002"},
                                                      {QStringLiteral("Соль"), "3", "6", "1099"}});
  add(1002, 10, 11, QStringLiteral("Чай"));
  add(1003, 3, 25, QStringLiteral("Кофе"));
  QString info;
  // Buyer 1001 and account 4 are not used to choose batches here; they have to turn up in each
  // shortage record.
  SetOfZakazPPC(nk, false, zz, 0, -1, info, 1001, 4, maxProc, false);
  const std::vector<ShortageRecord> want{{1077, QStringLiteral("Нет"), 2, 5, 1001, 4},
                                         {1003, QStringLiteral("Кофе"), 7, 20, 1001, 4},
                                         {1099, QStringLiteral("Соль"), 6, 3, 1001, 4}};
  EXPECT_EQ(shortageRecords(), want);
  // A bar-code list after it: its two shortages follow, in its lines' order.
  nk.StGBaza().FreeAll();
  add(1002, 1, 11, QStringLiteral("Чай")).b.setName6(QStringLiteral("460"));
  std::vector<TNkElem> lines(3);
  // The middle code has a batch of 1 for a line of 3, and the others have none. The records must
  // keep the order of the lines and not put lines without a batch first or last.
  const char* bars[] = {"999", "460", "461"};
  for (int i = 0; i < 3; ++i) {
    lines[size_t(i)].tl.setName(QStringLiteral("Стр%1").arg(i));
    lines[size_t(i)].tl.setName6(QString::fromLatin1(bars[i]));
    lines[size_t(i)].tl.setKol(3);
    lines[size_t(i)].tl.setCzg(8);
  }
  info.clear();
  SetOfListBarCode(nk, lines, info, 0, 1005, 2);
  std::vector<ShortageRecord> more = want;
  // A line without a batch is recorded with code 0, as no goods are known for it. The line that
  // found its batch carries that batch's code and only the rest, 3 - 1 = 2.
  more.push_back({0, QStringLiteral("Стр0"), 3, 8, 1005, 2});
  more.push_back({1002, QStringLiteral("Стр1"), 2, 8, 1005, 2});
  more.push_back({0, QStringLiteral("Стр2"), 3, 8, 1005, 2});
  EXPECT_EQ(shortageRecords(), more);
}

TEST_F(DocFill, ListLoaders) {
  // One value for each list loader. They differ in the field by which a line finds its batch, and
  // the test runs the same four situations through all of them.
  enum Member { Bar, Code, Ozon, Name8, Logistic };
  // Each member's lines: a matching line of 4 on a batch of 10, its code made
  // empty (or 10000 for the code lists), and two lines of 6 of one goods.
  auto makeLine = [](Member m, const QString& key, double kol) {
    TNkElem l;
    // The padded name has to appear as "Товар" in the shortage texts.
    l.tl.setName(QStringLiteral("Товар__ "));
    l.tl.setKol(kol);
    l.tl.setCzg(7);
    l.tl.setS(3);
    switch (m) {
      case Bar: l.tl.setName6(key); break;
      case Name8: l.tl.setName8(key); break;
      case Logistic:
        l.tl.setName5(key);
        l.tl.setDt_r(5);
        break;
      default: l.tl.setNn(key.isEmpty() ? 10000 : key.toDouble()); break;
    }
    return l;
  };
  // Hides the different signatures. Only the Ozon loader returns whether everything was filled,
  // and it takes no minimum. The others return a sum, so just one of the two results is set in a
  // call.
  auto run = [&](Member m, std::vector<TNkElem>& lines, QString& info, int minProc, double& sum, bool& full) {
    switch (m) {
      case Bar: sum = SetOfListBarCode(nk, lines, info, minProc, 1001, 0); break;
      case Code: sum = SetOfListCode(nk, lines, info, minProc, 1001, 0, false); break;
      case Ozon: full = SetOfListCodeFromOzon(nk, lines, info, 1001, 0); break;
      case Name8: sum = SetOfListName8(nk, lines, info, minProc, 1001, 0); break;
      case Logistic: sum = SetOfListLogistic(nk, lines, info, minProc, 1001, 0); break;
    }
  };
  for (Member m : {Bar, Code, Ozon, Name8, Logistic}) {
    SCOPED_TRACE(int(m));
    // Starts again with a single batch of 10 that carries the keys of all loaders at once. The
    // pointer from the previous situation is dead after this, which is why it is assigned anew
    // each time.
    auto fresh = [&] {
      nk.StGBaza().FreeAll();
      TBzElem& e = add(20001, 10, 11, QStringLiteral("Товар"), QStringLiteral("K1"));
      e.b.setName6(QStringLiteral("460"));
      e.b.setName8(QStringLiteral("A-1"));
      e.b.setDat_r(5);
      return &e;
    };
    const QString key = m == Bar ? QStringLiteral("460") : m == Name8 ? QStringLiteral("A-1")
                      : m == Logistic ? QStringLiteral("K1") : QStringLiteral("20001");
    // Most loaders select at the price of the line, 7, while the Logistic one leaves the price at
    // 0.
    const double price = m == Logistic ? 0 : m == Code || m == Ozon || m == Bar || m == Name8 ? 7 : 11;
    // A match.
    TBzElem* e = fresh();
    std::vector<TNkElem> lines{makeLine(m, key, 4)};
    QString info;
    double sum = 0;
    bool full = false;
    run(m, lines, info, 0, sum, full);
    EXPECT_EQ(e->KolSel, 4);
    EXPECT_EQ(e->CenSel, price);
    // The loaders also write to the lines: the purchase price of the batch found goes into the
    // line, and for bar code and Name8 lists its goods code as well.
    EXPECT_EQ(lines[0].tl.cz(), e->b.z_c());
    if (m != Ozon) {
      // 4 pieces at the line's price of 7.
      EXPECT_EQ(sum, 28);
    }
    if (m == Ozon) {
      EXPECT_TRUE(full);
    }
    EXPECT_EQ(info, QStringLiteral(" [1/1] [1]"));
    if (m == Bar || m == Name8) {
      EXPECT_EQ(lines[0].tl.nn(), 20001);
    }
    // An empty code (10000 for the code lists) never matches: a shortage.
    e = fresh();
    lines = {makeLine(m, QString(), 4)};
    info.clear();
    const qint64 before = protCount();
    run(m, lines, info, 0, sum, full);
    EXPECT_EQ(e->KolSel, 0);
    EXPECT_EQ(info, QStringLiteral(" [1/1] Товар(4) [0]"));
    // The shortage shown in the text is also written as one record to the difference file.
    EXPECT_EQ(protCount() - before, 1);
    if (m == Ozon) {
      EXPECT_FALSE(full);
    }
    // Minimum fill 30: 3 of 10 is withdrawn where the member applies it.
    e = fresh();
    lines = {makeLine(m, key, 10)};
    // Stock 3 for a line of 10 is exactly 30 percent, which does not exceed the minimum. Where the
    // minimum applies, the line is withdrawn and all 10 are missing. Otherwise 3 stay selected and
    // 7 are missing.
    e->b.setKl(3);
    info.clear();
    run(m, lines, info, 30, sum, full);
    const bool applies = m == Bar || m == Code || m == Name8;
    EXPECT_EQ(e->KolSel, applies ? 0 : 3);
    EXPECT_EQ(info, applies ? QStringLiteral(" [1/1] Товар(10) [1]") : QStringLiteral(" [1/1] Товар(7) [1]"));
    // Two lines of one goods: the second takes what the first left.
    e = fresh();
    // The first line takes 6 of the 10, the second gets the remaining 4 and is short by 2. The
    // batch is drawn on twice, hence the closing [2].
    lines = {makeLine(m, key, 6), makeLine(m, key, 6)};
    info.clear();
    run(m, lines, info, 0, sum, full);
    EXPECT_EQ(e->KolSel, 10);
    EXPECT_EQ(info, QStringLiteral(" [2/1] Товар(2) [2]"));
  }
}

// Bar codes of every length around the word sizes the list compares them
// by, each beside one that differs in its last byte only, and one code held
// by two batches: each line takes exactly the batches of its own code.
TEST_F(DocFill, BarCodeListTakesOnlyTheBatchesOfEachLinesExactCode) {
  const QString digits = QStringLiteral("46012345678901234567");
  std::vector<std::pair<TBzElem*, bool>> batches;  // the batch, whether a line asks for its code
  int code = 2000;
  for (int len : {1, 7, 8, 9, 15, 16, 17, 20}) {
    // Both codes have the same length and share everything but the last character, so a comparison
    // that stopped at a word boundary would confuse them.
    const QString bar = digits.left(len), other = digits.left(len - 1) + QLatin1Char('X');
    ++code;
    TBzElem& a = add(code, 10, 11, QStringLiteral("Товар %1").arg(code));
    a.b.setName6(bar);
    ++code;
    TBzElem& b = add(code, 10, 11, QStringLiteral("Товар %1").arg(code));
    b.b.setName6(other);
    batches.push_back({&a, true});
    batches.push_back({&b, false});
  }
  ++code;
  TBzElem& twin = add(code, 10, 11, QStringLiteral("Товар %1").arg(code));
  // A second batch with the 9-digit code. Nine is just over eight bytes, so its key needs more
  // than one 8-byte word.
  twin.b.setName6(digits.left(9));
  std::vector<TNkElem> lines;
  for (const auto& [e, asked] : batches) {
    if (!asked) continue;
    // The line carries no goods code, only the bar code, so a code found in it afterwards was put
    // there by the loader.
    TNkElem l;
    l.tl.setName(e->b.name());
    l.tl.setName6(e->b.name6());
    l.tl.setKol(3);
    l.tl.setCzg(7);
    lines.push_back(l);
  }
  // A code of 21 digits that begins with the 20-digit one in the list. It must not match by its
  // beginning and so ends up as a shortage.
  TNkElem longer;
  longer.tl.setName(QStringLiteral("Длиннее"));
  longer.tl.setName6(digits + QLatin1Char('0'));
  longer.tl.setKol(1);
  lines.push_back(longer);
  QString info;
  SetOfListBarCode(nk, lines, info, 0, 1001, 0);
  // The pairs were added in the order of the lengths 1, 7, 8, 9, and each length adds two entries,
  // so the 9-digit code is at index 6.
  TBzElem* nine = batches[6].first;  // the 9-digit code, held by `twin` too
  for (const auto& [e, asked] : batches) {
    SCOPED_TRACE(e->b.name6().toStdString());
    // Either of the two batches of the 9-digit code may serve the line, so they are judged by
    // their sum. Every batch with a changed last character must stay at 0.
    EXPECT_EQ(e->KolSel + (e == nine ? twin.KolSel : 0), asked ? 3 : 0);
  }
  EXPECT_EQ(nine->KolSel + twin.KolSel, 3);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].tl.nn() > 2000) << i;
  }
  EXPECT_EQ(lines.back().tl.nn(), 0);
  // Eight lines drew on one batch each. Only the long code is missing.
  EXPECT_TRUE(info.endsWith(QStringLiteral(" Длиннее(1) [8]"))) << info.toStdString();
}

TEST_F(DocFill, CodeListGoodsNumberBeyond32BitsIsAShortage) {
  TBzElem& e = add(20001, 10, 11, QStringLiteral("Товар"));
  TNkElem l;
  l.tl.setName(QStringLiteral("Большой"));
  // 1e13 does not fit into 32 bits. It has to be treated as a code without goods, not cut down to
  // some smaller number that might exist.
  l.tl.setNn(1e13);
  l.tl.setKol(2);
  std::vector<TNkElem> lines{l};
  QString info;
  EXPECT_FALSE(SetOfListCodeFromOzon(nk, lines, info, 1001, 0));
  EXPECT_EQ(info, QStringLiteral(" [1/1] Большой(2) [0]"));
  EXPECT_EQ(SetOfListCode(nk, lines, info, 0, 1001, 0, false), 0);
  EXPECT_EQ(e.KolSel, 0);
}

TEST_F(DocFill, GlassOrderSheetsEdgesAndWorks) {
  TBzElem& glass = add(1002, 100, 500, QStringLiteral("Стекло"));
  TBzElem& edge = add(1003, 100, 30, QStringLiteral("Кромка"));
  TBzElem& drill = add(1004, 100, 15, QStringLiteral("Сверление"));
  TBzElem& other = add(1005, 100, 15, QStringLiteral("Прочее"));
  // Selected before the order is run, to show that goods not in the glass order lose their
  // selection.
  other.KolSel = 4;
  other.KeySel = true;
  // An empty note means that the invoice has no glass order yet, so a new id is made from the
  // clock.
  nk.zn.setPrim3(QString());
  nk.zn.setH(0);
  TGlassOrderRequest seen;
  // Stands for the order window: it keeps the request and writes the file that the window would
  // leave under the order's name. The result true makes the invoice read that file.
  glassOrderWindow() = [&](const TGlassOrderRequest& rq) {
    seen = rq;
    QDir().mkpath(globals().DirBase + QStringLiteral("/Glass"));
    QFile f(GlassOrderFile(rq.orderId));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The second field tells sheets (0), edges (1) and works (2) apart, and the first ties edges
    // and works to their sheet. The last line names sheet 9, which is not in the file, and must
    // add nothing.
    f.write("1;0;1002;Стекло;1200;800;2;500\r\n"
            "1;1;1003;Кромка;0;0;1;30\r\n"
            "1;2;1004;Сверление;0;0;3;15\r\n"
            "9;1;1003;Кромка;0;0;1;30\r\n\r\n");
    return true;
  };
  RunNklGlass(nk, true);
  glassOrderWindow() = nullptr;
  // The id is made of the year 24, day 75 of the year (31 + 29 + 15) and the second of the day, 10
  // x 3600 = 36000.
  EXPECT_EQ(seen.orderId, QStringLiteral("24_075_36000"));  // 15.03.2024 10:00
  // The id is kept in the invoice's note, which is how the same order is found again later.
  EXPECT_EQ(nk.zn.prim3(), seen.orderId);
  // The sheet is 1.2 x 0.8 m, taken twice: 1.92 square metres.
  EXPECT_NEAR(glass.KolSel, 1.92, 1e-9);
  EXPECT_EQ(glass.CenSel, 500);
  // The edge runs round the sheet, 2 x (1.2 + 0.8) = 4 m, for two sheets: 8. The works below are 3
  // for each of the two sheets: 6.
  EXPECT_NEAR(edge.KolSel, 8, 1e-9);
  EXPECT_NEAR(drill.KolSel, 6, 1e-9);
  EXPECT_EQ(other.KolSel, 0);
  EXPECT_FALSE(other.KeySel);
}

TEST_F(DocFill, GlassOrderIdMustBeOfItsPattern) {
  bool opened = false;
  glassOrderWindow() = [&](const TGlassOrderRequest&) { return opened = true; };
  // The id becomes part of a file name, so only two digits, three digits and five digits joined by
  // underscores are accepted. A path, a four-digit last part and a letter are each refused with
  // one message, and the window stays closed.
  for (const QString& note : {QStringLiteral("../../etc/x"), QStringLiteral("24_075_3600"), QStringLiteral("a4_075_36000")}) {
    nk.zn.setPrim3(note);
    boxes.rec.clear();
    RunNklGlass(nk, true);
    EXPECT_FALSE(opened) << note.toStdString();
    EXPECT_EQ(boxes.rec.journal.size(), 1);
  }
  nk.zn.setPrim3(QStringLiteral("24_075_36000"));
  RunNklGlass(nk, false);
  EXPECT_TRUE(opened);
  glassOrderWindow() = nullptr;
}

TEST_F(DocFill, GoodsSelectionDialog) {
  TBzElem& dear = add(1002, 20, 12, QStringLiteral("Пиво"));
  dear.b.setMip(12);
  TBzElem& cheap = add(1002, 10, 11, QStringLiteral("Пиво"));
  cheap.b.setMip(12);
  TBzElem& loose = add(1003, 5, 3, QStringLiteral("Вода"));
  TFormTSel w(nk.StGBaza());
  w.show();
  // The enter and exit handlers are called by hand in the order in which the focus would move. The
  // new text takes effect in the exit handler.
  w.EdKodEnter();
  w.EdKod->setText(QStringLiteral("1002"));
  w.EdKodExit();
  ASSERT_EQ(w.StGSel->Count(), 2);
  EXPECT_EQ(w.StGSel->As<TBzElem>(0)->b.p_c(), 11);  // cheapest first
  EXPECT_EQ(w.LabCen->text(), QStringLiteral("РАЗНЫЕ ЦЕНЫ !"));
  EXPECT_TRUE(w.LabMP->text().isEmpty());
  // Both batches together hold 30 pieces: 2 full packs of 12 and 6 loose ones. The dearer batch
  // alone has 20, which is 1 pack and 8.
  EXPECT_TRUE(w.LabOst->text().contains(QStringLiteral("30 =   2 /   6"))) << w.LabOst->text().toStdString();
  EXPECT_EQ(TSelCell(*w.StGSel->As<TBzElem>(1), 3), QStringLiteral("  1 /   8"));
  // 2 packs: 24 spread cheapest batch first.
  w.EdMPEnter();
  // 2 packs x 12 = 24 pieces. The cheaper batch gives all of its 10 and the dearer one the other
  // 14, shown as 14 / 12 = 1.17 packs.
  w.EdMP->setText(QStringLiteral("2"));
  w.EdMPExit();
  EXPECT_EQ(goodsCardBuf().Kol, 24);
  EXPECT_EQ(w.StGSel->As<TBzElem>(0)->KolSel, 10);
  EXPECT_EQ(w.StGSel->As<TBzElem>(1)->KolSel, 14);
  EXPECT_EQ(TSelCell(*w.StGSel->As<TBzElem>(1), 5).trimmed(), QStringLiteral("1.17"));
  // More than the stock: the previous quantity stays.
  w.EdKolEnter();
  // One more than the 30 in stock. The entry is refused and the 24 from before stand.
  w.EdKol->setText(QStringLiteral("31"));
  w.EdKolExit();
  EXPECT_EQ(goodsCardBuf().Kol, 24);
  // Pack size 0: 3 packs are 3 pieces.
  w.EdKodEnter();
  w.EdKod->setText(QStringLiteral("1003"));
  w.EdKodExit();
  w.EdMPEnter();
  w.EdMP->setText(QStringLiteral("3"));
  w.EdMPExit();
  // A pack size of 0 is replaced by 1 in the dialog's buffer, so packs and pieces are the same
  // number.
  EXPECT_EQ(goodsCardBuf().b.mip(), 1);
  EXPECT_EQ(goodsCardBuf().Kol, 3);
  EXPECT_EQ(w.StGSel->As<TBzElem>(0)->KolSel, 3);
  EXPECT_EQ(loose.KolSel, 0);  // the dialog leaves the document alone
  // A code of no goods.
  w.EdKodEnter();
  w.EdKod->setText(QStringLiteral("1999"));
  w.EdKodExit();
  EXPECT_EQ(w.LabName->text(), QStringLiteral("Неправильный код товара"));
  EXPECT_EQ(w.StGSel->Count(), 0);
}

TEST_F(DocFill, FastSearchModes) {
  TBzElem& a = add(1002, 20, 12, QStringLiteral("Сок abc"));
  a.b.setName6(QStringLiteral("4600001"));
  TBzElem& b = add(1003, 20, 15, QStringLiteral("Вода"));
  b.b.setName5(QStringLiteral("xABCy"));
  add(1004, 20, 15, QStringLiteral("Хлеб"));
  // Two characters are too few and find nothing, while three do. The search ignores case and looks
  // at the name, the second name field and the bar code.
  EXPECT_TRUE(FastFindEntries(nk.StGBaza(), QStringLiteral("ab"), 1).empty());
  EXPECT_EQ(FastFindEntries(nk.StGBaza(), QStringLiteral("aBc"), 1).size(), 2u);
  EXPECT_EQ(FastFindEntries(nk.StGBaza(), QStringLiteral("00001"), 1).size(), 1u);
  // The goods code is searched too: 1003 by its code, 100 in all three.
  const auto found = FastFindEntries(nk.StGBaza(), QStringLiteral("1003"), 3);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].index, nk.StGBaza().IndexOf(&b));
  EXPECT_EQ(FastFindEntries(nk.StGBaza(), QStringLiteral("100"), 3).size(), 3u);
  b.b.setName51(QStringLiteral("ZX-9"));
  EXPECT_EQ(FastFindEntries(nk.StGBaza(), QStringLiteral("zx-"), 3).size(), 1u);  // the second code
  // Mode 1 through the window: the typed quantity and the column price.
  TFormFastFind w;
  // The window works directly on the lists of the invoice through these pointers, so a selection
  // made in it shows on the batch at once.
  w.StGBaza = &nk.StGBaza();
  w.StGBody = &nk.StGBody();
  w.SelIndex = 1;
  w.CodeC = 0;
  w.EdName->setText(QStringLiteral("вода"));
  w.EdCount->setText(QStringLiteral("3"));
  w.BSelectClick();
  EXPECT_EQ(b.KolSel, 3);
  EXPECT_EQ(b.CenSel, 15);
  // The promotion only when the window is told so.
  const int ib = nk.StGBaza().IndexOf(&b);
  b.CenSel = 0;
  // The function passed in gives a discount of 10 percent: 15 x 0.9 = 13.5, which the rounding to
  // tens turns into 10. Without the function the column price applies.
  FastFindSelect(nk.StGBaza(), ib, 1, 0, [](const TBzElem&) { return 10.0; });
  EXPECT_EQ(b.CenSel, 10);  // 13.5 rounded to tens
  // Quantity 0 takes the selection back and clears the price with it.
  FastFindSelect(nk.StGBaza(), ib, 0, 0);
  EXPECT_FALSE(b.KeySel);
  EXPECT_EQ(b.CenSel, 0);
  // Mode 2 adds to the line of the goods, also for a return.
  const int ia = nk.StGBaza().IndexOf(&a);
  EXPECT_EQ(FastFindAdd(nk.StGBaza(), nk.StGBody(), ia, 2, false, 10), 0);
  ASSERT_EQ(nk.StGBody().Count(), 1);
  // 12 less 10 percent is 10.8. In this mode the price is not rounded to tens.
  EXPECT_NEAR(nk.BodyItem(0)->tl.czg(), 10.8, 1e-9);
  // A return is booked on the existing line and not on a new one: 2 - 1 = 1 piece remains.
  FastFindAdd(nk.StGBaza(), nk.StGBody(), ia, 1, true, 0);
  EXPECT_EQ(nk.StGBody().Count(), 1);
  EXPECT_EQ(nk.BodyItem(0)->tl.kol(), 1);
}

TEST_F(DocFill, StoredOrderReleasesTheStoreLockOnAReadError) {
  // Counts instead of locking. The number held shows whether each lock was given back, and the
  // number taken shows that the lock was asked for at all.
  struct Counting : FlatStoreLockBackend {
    int held = 0, taken = 0;
    void lock(int) override { ++held, ++taken; }
    void unlock() override { --held; }
  } backend;
  FlatStoreLockBackend* prev = flatStoreLockBackend();
  setFlatStoreLockBackend(&backend);
  globals().FlagNetWork = true;
  writeInvoice(9, {line(1002, QStringLiteral("Чай"), 1, 1)});
  // Removed after the invoice was written, so the fill finds the order and then fails on a file it
  // needs while it holds the lock.
  QFile::remove(fileTable().nt_a.path);
  EXPECT_ANY_THROW(SetOfZakaz(nk, 9));
  // The network flag and the lock backend are global, and the backend is a local object. Both are
  // put back before the checks.
  globals().FlagNetWork = false;
  setFlatStoreLockBackend(prev);
  EXPECT_EQ(backend.taken, 1);
  // The lock was released although the function was left by an exception.
  EXPECT_EQ(backend.held, 0);
}

TEST_F(DocFill, InvoiceImportAndExportItemsRunTheirOperations) {
  // Ties each menu item to the operation it has to run and to the flag passed to it. Pairs of
  // items share one operation and differ only in the flag.
  const struct {
    const char *menu, *item, *op;
    bool flag;
  } table[] = {
      {"MenuImport", "MenuImportName6", "SetOfFileOnName6", false},
      {"MenuImport", "MenuImportTxtFile", "SetOfTxtFile", false},
      {"MenuImport", "MenuImportTxtFileNotControl", "SetOfTxtFileNotControl", false},
      {"MenuImport", "MenuImportEFile", "SetOfExcel", false},
      {"MenuImport", "MenuImportEFileCen", "SetOfExcel", true},
      {"MenuImport", "MenuImportEFileBarCode", "SetOfExcelBarCode", false},
      {"MenuImport", "MenuImportEFileBarCodeCen", "SetOfExcelBarCode", true},
      {"MenuImport", "MenuImportEFileSaleCode", "SetOfExcelSaleCode", false},
      {"MenuImport", "MenuImportEFileSaleCodeCen", "SetOfExcelSaleCode", true},
      {"MenuImport", "MenuImportName5", "SetOfFileOnName5", false},
      {"MenuImport", "MenuImportName5Minus", "SetOfFileOnName5Minus", false},
      {"MenuGroupExport", "MenuExpDBF2", "ExportToDBF1", false},
      {"MenuGroupExport", "MenuExpDBF222", "ExportToDBF2", false},
      {"MenuGroupExport", "MenuExpDBF3", "ExportToDBF3", false},
      {"MenuGroupExport", "MenuExpDBF4", "ExportToDBF4", false},
      {"MenuGroupExport", "MenuExpToTxt", "ExportToTxt", false},
      {"MenuGroupExport", "MenuExpEDI", "ExportToEDI", false},
      {"MenuGroupExport", "MenuExpTorizel", "ExportToTorizel", false},
      {"MenuGroupExport", "ExpDQV", "ExportToDQV", false},
      {"MenuGroupExport", "ExpPelvar", "ExportToPelvar", false},
      {"MenuGroupExport", "ExpQR", "ExportToQR", false},
      {"MenuGroupExport", "ExpKanta", "ExportToKanta", false},
      {"MenuGroupExport", "MenuSaveToFileOnName6", "SaveToFileOnName6", true},
      {"MenuGroupExport", "MenuSaveToFileNotZOnName6", "SaveToFileOnName6", false},
  };
  TFormNakl w;
  QMenu* menus[] = {w.PMSale->findChild<QMenu*>(QStringLiteral("MenuImport")),
                    w.PMCen->findChild<QMenu*>(QStringLiteral("MenuGroupExport"))};
  // Without both menus the loops below would work on null pointers.
  ASSERT_TRUE(menus[0] && menus[1]);
  // Not installed: refused.
  for (QAction* a : menus[0]->actions())
    if (a->objectName() == QStringLiteral("MenuImportTxtFile")) a->trigger();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  std::vector<std::pair<QString, bool>> calls;
  // The table of operations is global. The entries installed next refer to the window and the list
  // of this test, so the original table is put back at the end.
  const auto saved = naklExchangeOps();
  for (const auto& row : table)
    naklExchangeOps()[QString::fromUtf8(row.op)] = [&calls, op = QString::fromUtf8(row.op), &w](TNakl& nk, bool f) {
      EXPECT_EQ(&nk, &w.Nakl());
      calls.emplace_back(op, f);
    };
  for (const auto& row : table) {
    QMenu* m = QString::fromUtf8(row.menu) == QStringLiteral("MenuImport") ? menus[0] : menus[1];
    QAction* item = nullptr;
    for (QAction* a : m->actions())
      if (a->objectName() == QString::fromUtf8(row.item)) item = a;
    ASSERT_NE(item, nullptr) << row.item;
    // Cleared for each item, so that exactly one call per click can be checked.
    calls.clear();
    item->trigger();
    ASSERT_EQ(calls.size(), 1u) << row.item;
    EXPECT_EQ(calls[0].first, QString::fromUtf8(row.op)) << row.item;
    EXPECT_EQ(calls[0].second, row.flag) << row.item;
  }
  naklExchangeOps() = saved;
}

TEST_F(DocFill, ShortageTexts) {
  // Nothing missing is shown as a dash, whole quantities without decimals, and others with two
  // digits.
  EXPECT_EQ(ShortageText(0), QStringLiteral("- "));
  EXPECT_EQ(ShortageText(7), QStringLiteral("7"));
  EXPECT_EQ(ShortageText(1.5), QStringLiteral("1.50"));
}

TEST_F(DocFill, SalesInvoiceMenuFillsFromAStoredOrder) {
  writeGoods({{1012, QStringLiteral("Пиво"), 100, 55.5}, {1013, QStringLiteral("Вода"), 5, 20}});
  writeInvoice(5, {line(1012, QStringLiteral("Пиво"), 3, 50)});
  docFillHooks().askOrderNumber = [] { return 5; };
  TFormNakl w;
  w.show();
  QAction* item = nullptr;
  auto* import = w.PMSale->findChild<QMenu*>(QStringLiteral("MenuImport"));
  ASSERT_NE(import, nullptr);
  for (QAction* a : import->actions())
    if (a->text() == QStringLiteral("Ввести на основании заказа")) item = a;
  ASSERT_NE(item, nullptr);
  QTest::keyClick(&w, Qt::Key_F1);
  w.PCDoc->setCurrentWidget(w.BazaSheet);
  // The answer has to be queued before the click, because the question about the order found is
  // asked while the menu item runs.
  boxes.rec.queueAnswer(MsgResult::Yes);
  item->trigger();
  // Changing to the page of lines turns the selected batches into document lines. Before that the
  // fill exists only as a selection in the goods list.
  w.PCDoc->setCurrentWidget(w.BodySheet);
  ASSERT_EQ(w.StGBody->Count(), 1);
  EXPECT_EQ(w.StGBody->As<TNkElem>(0)->tl.kol(), 3);
  // The line keeps the price of the stored order, 50, although the goods card says 55.5.
  EXPECT_EQ(w.StGBody->As<TNkElem>(0)->tl.czg(), 50);
}

}  // namespace lmw::test
