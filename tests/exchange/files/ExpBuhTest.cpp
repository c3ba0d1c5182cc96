// The export of a period to the accounting program, in both storage modes,
// read back by the independent parser.
#include "exchange/files/BuhFixture.h"

#include "exchange/files/accounting/BuhExportStorage.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/KeptThreads.h"
#include "store/lock/FlatStoreLock.h"
#include "support/CountedGroups.h"
#include "support/FileSizeCap.h"
#include "support/ProcIo.h"
#include "support/SharedState.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>

namespace lmw::test {

using exchange::TBuhInfo;
using exchange::TExpBuh7;

class ExpBuh : public BuhEnv {};

INSTANTIATE_TEST_SUITE_P(Modes, ExpBuh, ::testing::Values(false, true), modeName);

namespace {
Naklad_1 invoice(int32_t n, int d, int32_t kod = 1001) {
  Naklad_1 h;
  dated(h, n, d);
  h.setKod(kod);
  h.setH(1);
  return h;
}
}  // namespace

// The header number is the additional number, else the invoice-factura
// number, else the document's; the register record carries the
// invoice-factura number or the document's.
TEST_P(ExpBuh, HeaderNumberAndRegisterNumber) {
  struct Case {
    int32_t dop_n, dop_sf_n, n;
    QString number, reg;
  };
  const Case cases[] = {{5, 7, 9, QStringLiteral("5-05.03"), QStringLiteral("7/3")},
                        {0, 7, 10, QStringLiteral("7-05.03"), QStringLiteral("7/3")},
                        {0, 0, 11, QStringLiteral("11-05.03"), QStringLiteral("11/3")}};
  for (const Case& c : cases) {
    Naklad_1 h = invoice(c.n, 5);
    h.setDop_n(c.dop_n);
    h.setDop_sf_n(c.dop_sf_n);
    nkl(h, {{17, QStringLiteral("Сахар"), 5, 12.5}});
  }
  TExpBuh7 e;
  runNkl(e);
  const QJsonObject f = parse(out);
  const QJsonArray blocks = f.value(QStringLiteral("1sbtrans.txt")).toArray();
  const QJsonArray reg = f.value(QStringLiteral("1sb2006.txt")).toArray();
  ASSERT_EQ(blocks.size(), 3);
  ASSERT_EQ(reg.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QJsonArray head = blocks[i].toObject().value(QStringLiteral("header")).toArray();
    EXPECT_EQ(head[2].toString(), cases[i].number) << i;
    EXPECT_EQ(head[0].toString(), QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(head[3].toString(), QStringLiteral("7701234567"));
    EXPECT_EQ(reg[i].toArray()[2].toString(), cases[i].reg) << i;
  }
  // With the main numbers the document's own number stands.
  TExpBuh7 m;
  m.opt.MainN = true;
  runNkl(m);
  EXPECT_EQ(parse(out)[QStringLiteral("1sbtrans.txt")].toArray()[0].toObject()[QStringLiteral("header")].toArray()[2].toString(),
            QStringLiteral("9"));
}

// Lines at 10 % fill the 10 % sums, those at 18 % the other sums; a line
// at 0 % is in the total only, in no taxed base, and so is every line
// exported without VAT.
TEST_P(ExpBuh, RegisterSumsByRateAndWithoutVat) {
  nkl(invoice(1, 4), {{1, QStringLiteral("Хлеб"), 2, 110, 10}, {2, QStringLiteral("Вино"), 1, 118, 18},
                      {3, QStringLiteral("Книга"), 1, 50, 0}});
  TExpBuh7 e;
  runNkl(e);
  QJsonArray r = parse(out)[QStringLiteral("1sb2006.txt")].toArray()[0].toArray();
  EXPECT_EQ(r[0].toString(), QStringLiteral("R"));
  EXPECT_EQ(r[6].toString(), QStringLiteral("388.0000"));   // the total
  EXPECT_EQ(r[7].toString(), QStringLiteral("200.0000"));   // 10 % without VAT
  EXPECT_EQ(r[8].toString(), QStringLiteral("20.0000"));    // 10 % VAT
  EXPECT_EQ(r[9].toString(), QStringLiteral("220.0000"));   // 10 % with VAT
  EXPECT_EQ(r[10].toString(), QStringLiteral("100.0000"));  // others without VAT
  EXPECT_EQ(r[11].toString(), QStringLiteral("18.0000"));
  EXPECT_EQ(r[12].toString(), QStringLiteral("118.0000"));
  EXPECT_EQ(r[13].toString(), QStringLiteral("ООО Ромашка полное"));
  // The block line: VAT 18.00 there, 18 in the tagged layout.
  const QStringList t = lines(QStringLiteral("1sbtrans.txt"));
  EXPECT_EQ(t[4], QStringLiteral("Вино!!1.00!!118.00!!118.00!!18.00!!0.00!!18.00!!!!"));
  EXPECT_TRUE(lines(QStringLiteral("1sb2007.txt")).contains(QStringLiteral("Т;2;Вино;шт;1.00;118.00;18;18.00;;")));

  TExpBuh7 n;
  n.opt.NotNDS = true;
  runNkl(n);
  r = parse(out)[QStringLiteral("1sb2006.txt")].toArray()[0].toArray();
  EXPECT_EQ(r[6].toString(), QStringLiteral("388.0000"));
  for (int i = 7; i <= 12; ++i) EXPECT_EQ(r[i].toString(), QStringLiteral("0.0000")) << i;
  EXPECT_EQ(lines(QStringLiteral("1sbtrans.txt"))[4], QStringLiteral("Вино!!1.00!!118.00!!118.00!!0.00!!0.00!!0.00!!!!"));
  // The second pass keeps the stored rate.
  EXPECT_TRUE(lines(QStringLiteral("1sb2007.txt")).contains(QStringLiteral("Т;2;Вино;шт;1.00;118.00;18;18.00;;")));
}

// A return with the type change: the ПТ record ends in its date without a
// separator, the tagged lines carry the quantity turned positive, the lists
// keep it negative; the register kind is RV with positive amounts.
TEST_P(ExpBuh, ReturnWithTypeChange) {
  nkl(invoice(7, 6), {{4, QStringLiteral("Сок"), -3, 10}});
  TExpBuh7 e;
  e.opt.ChReturn = true;
  runNkl(e);
  const QStringList t = lines(QStringLiteral("1sb2007.txt"));
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t[0], QStringLiteral("ПТ;06.03.24;3-7-ВН;1001;ООО Ромашка;0;06.03.24"));
  EXPECT_EQ(t[1], QStringLiteral("Т;4;Сок;шт;3.00;10.00;20;5.00;;"));
  EXPECT_EQ(lines(QStringLiteral("1sb2007r.txt"))[0], QStringLiteral("06.03.24@@@3-7@@@1001@@@4@@@-3.00@@@-30.00@@@20"));
  const QJsonArray r = parse(out)[QStringLiteral("1sb2006.txt")].toArray()[0].toArray();
  EXPECT_EQ(r[0].toString(), QStringLiteral("RV"));
  EXPECT_EQ(r[6].toString(), QStringLiteral("30.0000"));
}

// Correction invoices: with the search the number found for the corrected
// invoice, 0 when it has none; without it the stored number.
TEST_P(ExpBuh, CorrectionRecords) {
  Naklad_1 base = invoice(20, 2);
  base.setDop_sf_n(555);
  nkl(base, {{1, QStringLiteral("Хлеб"), 1, 10}});
  Naklad_1 ret = invoice(21, 3);
  ret.setDop_na(20);
  nkl(ret, {{1, QStringLiteral("Хлеб"), -1, 10}});
  Naklad_1 orphan = invoice(22, 3);
  orphan.setDop_na(99);
  nkl(orphan, {{1, QStringLiteral("Хлеб"), -1, 10}});
  struct Case {
    bool find;
    QString ksf21, ksf22;
  };
  for (const Case& c : {Case{false, QStringLiteral("20"), QStringLiteral("99")},
                        Case{true, QStringLiteral("555"), QStringLiteral("0")}}) {
    TExpBuh7 e;
    e.opt.Return = e.opt.UseKSF = true;
    e.opt.FindSF = c.find;
    runNkl(e);
    const QStringList t = lines(QStringLiteral("1sb2007.txt"));
    EXPECT_TRUE(t.contains(QStringLiteral("КСФ;03.03.24;3-21;1001;ООО Ромашка;0;") + c.ksf21 + QLatin1Char(';')))
        << t.join('\n').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("КСФ;03.03.24;3-22;1001;ООО Ромашка;0;") + c.ksf22 + QLatin1Char(';')));
    // The 2013 layout writes an РТВ record instead.
    EXPECT_TRUE(lines(QStringLiteral("1sb2013.txt")).contains(QStringLiteral("РТВ;03.03.24;3-21;1001;ООО Ромашка;0;")));
    const QStringList b = lines(QStringLiteral("1sb2016.txt"));
    EXPECT_TRUE(b.contains(QStringLiteral("ООО Ромашка!!03.03.24!!21-03.03!!7701234567!!770101001!!Москва, ул. Луговая, 1!!КСФ!!") +
                           c.ksf21));
    parse(out);
  }
}

// The quantity decimals shape the tagged, quoted and list layouts.
TEST_P(ExpBuh, QuantityDecimals) {
  nkl(invoice(1, 4), {{9, QStringLiteral("Мыло"), 5, 7}});
  for (const auto& [dk, text] : {std::pair{0, QStringLiteral("   5")}, std::pair{3, QStringLiteral("5.000")}}) {
    globals().DigitsKol = dk;
    TExpBuh7 e;
    runNkl(e);
    EXPECT_EQ(lines(QStringLiteral("1sb2007.txt"))[1], QStringLiteral("Т;9;Мыло;шт;") + text + QStringLiteral(";7.00;20;5.83;;"));
    EXPECT_EQ(lines(QStringLiteral("1sb2008.txt"))[1],
              QStringLiteral("\"Т\",9,\"Мыло\",\"шт\",") + text + QStringLiteral(",7.00,20,5.83,"));
    parse(out);
  }
}

// The Varnet check of the tax numbers: the 2016 headers' clients whose pair
// fails are listed, reported and written to "Ошибки ИНН.txt".
TEST_P(ExpBuh, VarnetTaxNumberCheck) {
  globals().ConfigCode = QStringLiteral("Varnet");
  nkl(invoice(1, 4, 1001), {{1, QStringLiteral("Хлеб"), 1, 10}});  // 10 + 9 digits
  nkl(invoice(2, 4, 1002), {{1, QStringLiteral("Хлеб"), 1, 10}});  // 12 + none
  nkl(invoice(3, 4, 1003), {{1, QStringLiteral("Хлеб"), 1, 10}});  // none + none fails
  TExpBuh7 e;
  const TBuhInfo info = runNkl(e);
  EXPECT_EQ(info.innErrors, 1);
  EXPECT_TRUE(info.lines.contains(QStringLiteral("Обнаружено 1 ошибок ИНН/КПП")));
  EXPECT_EQ(lines(QString::fromUtf16(exchange::kInnErrorsName)),
            QStringList{QStringLiteral("  1003   101 Без ИНН")});
  EXPECT_EQ(info.Nkl, 3);
  EXPECT_TRUE(info.lines.contains(QStringLiteral("         Всего документов 3")));
}

// Money operations: both sides cash is one expense; bank and cash give both
// records; only additional sums skips an operation without one.
TEST_P(ExpBuh, MoneyOperations) {
  auto op = [](int n, int kodI, int kodP, double sum, double sumB) {
    TAccountRec r;
    r.setN(n);
    r.setDocNom(n);  // the database numbers its rows itself
    r.setD(10);
    r.setM(3);
    r.setG(24);
    r.setKodI(kodI);
    r.setKodP(kodP);
    r.setSum(sum);
    r.setSumB(sumB);
    r.setComent(QStringLiteral("оплата"));
    return r;
  };
  money(op(15, 2, 1003, 100, 0));   // cash to a client without INN
  money(op(16, 2, 1, 50, 0));       // cash account 2 to account 1, also marked
  money(op(17, 3, 2, 70, 0));       // bank to cash
  money(op(18, 1001, 2, 40, 5));    // a client pays cash, additional sum 5
  TExpBuh7 e;
  e.cond.UseAc = true;
  e.cond.DtB = EncodeDateSafe(1, 3, 24);
  e.cond.DtE = EncodeDateSafe(1, 4, 24);
  e.cond.Dir = out;
  e.opt.CodeShAc = 3;
  e.opt.CodeShAcNal = 2;
  e.opt.WorkNal = e.opt.WorkBank = true;
  MarkedShText() = QStringLiteral("1;");
  const TBuhInfo info = e.Work();
  MarkedShText().clear();
  const QStringList t = lines(QStringLiteral("1sb2007.txt"));
  EXPECT_EQ(t, (QStringList{QStringLiteral("НЛ;10.03.24;15;1003;Без ИНН;РСХ;100.00;;;"),
                            QStringLiteral("НЛ;10.03.24;16;1;Склад;РСХ;50.00;;;"),
                            QStringLiteral("НЛ;10.03.24;17;3;Банк;ПРХ;70.00;;;"),
                            QStringLiteral("БН;10.03.24;17;2;Касса;РСХ;70.00;;;"),
                            QStringLiteral("НЛ;10.03.24;18;1001;ООО Ромашка;ПРХ;40.00;7701234567;770101001;")}));
  EXPECT_EQ(info.NalOut, 2);
  EXPECT_EQ(info.NalIn, 2);
  EXPECT_EQ(info.BankOut, 1);
  EXPECT_EQ(lines(QStringLiteral("money.txt")).size(), 5);
  EXPECT_EQ(lines(QStringLiteral("Отсутствует_ИНН_КПП.txt")),
            (QStringList{QStringLiteral("1003\tБез ИНН"), QStringLiteral("1\tСклад"), QStringLiteral("3\tБанк")}));
  // Cash receipts and payments by the bank account as payer.
  EXPECT_EQ(lines(QStringLiteral("rko.txt")).size(), 7);
  EXPECT_EQ(lines(QStringLiteral("pko.txt")).size(), 24);
  parse(out);

  TExpBuh7 d;
  d.cond = e.cond;
  d.opt = e.opt;
  d.opt.DopSum = true;
  d.opt.WorkBank = false;
  d.Work();
  EXPECT_EQ(lines(QStringLiteral("1sb2007.txt")), QStringList{QStringLiteral("НЛ;10.03.24;18;1001;ООО Ромашка;ПРХ;5.00;7701234567;770101001;")});
  EXPECT_EQ(lines(QStringLiteral("pko.txt")).size(), 24);  // the list records stay
}

// A run with nothing ticked still makes every file, empty, and the client list.
TEST_P(ExpBuh, EmptyRunWritesEveryFile) {
  TExpBuh7 e;
  e.cond.Dir = out;
  const TBuhInfo info = e.Work();
  for (int f = 0; f < exchange::kBuhFiles; ++f)
    EXPECT_TRUE(QFile::exists(out + QLatin1Char('/') + exchange::BuhFileName(exchange::BuhFile(f))));
  EXPECT_EQ(lines(QString::fromUtf16(exchange::kClientListName)).size(), 3);
  EXPECT_TRUE(info.lines.contains(QStringLiteral("         Всего документов 0")));
  const QJsonObject p = parse(out);
  EXPECT_EQ(p[QString::fromUtf16(exchange::kClientListName)].toArray()[0].toArray()[3].toString(),
            QStringLiteral("ООО Ромашка"));
}

// The read calls this process has made (the kernel's count).
long long readCalls() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : io.readAll().split('\n'))
    if (l.startsWith("syscr:")) return l.mid(6).trimmed().toLongLong();
  return -1;
}

class ExpBuhFileReads : public BuhEnv {};

namespace {
// Each file of the folder by its name, with its bytes.
std::map<QString, QByteArray> filesIn(const QString& dir) {
  std::map<QString, QByteArray> all;
  for (const QString& n : QDir(dir).entryList(QDir::Files)) all[n] = readFile(dir + QLatin1Char('/') + n);
  return all;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Modes, ExpBuhFileReads, ::testing::Values(false), modeName);

// In file mode the invoices' lines are read a window at a time as the
// export goes from one invoice to the next, not a read an invoice; every
// invoice is still exported with its lines.
TEST_P(ExpBuhFileReads, TheLinesOfManyInvoicesTakeAFewReads) {
  constexpr int kInvoices = 300;
  for (int i = 1; i <= kInvoices; ++i)
    nkl(invoice(i, 1 + i % 28), {{1, QStringLiteral("Сахар"), 1, 10}, {2, QStringLiteral("Соль"), 2, 5}});
  TExpBuh7 e;
  const long long before = readCalls();
  ASSERT_GE(before, 0) << "/proc/self/io gives no count of the reads";
  const TBuhInfo info = runNkl(e);
  const long long reads = readCalls() - before;
  EXPECT_LT(reads, kInvoices / 3) << "a read an invoice";
  EXPECT_EQ(info.Nkl, kInvoices);
  const QJsonArray blocks = parse(out).value(QStringLiteral("1sbtrans.txt")).toArray();
  ASSERT_EQ(blocks.size(), kInvoices);
  EXPECT_EQ(blocks[kInvoices - 1].toObject().value(QStringLiteral("lines")).toArray().size(), 2);
}

// In file mode the invoices' lines are looked at where the store's mapping
// holds them, not read: the run reads far fewer bytes than the lines file
// holds. Read the ordinary way (no mapping) the files are the same bytes.
TEST_P(ExpBuhFileReads, TheLinesAreLookedAtWhereTheyLie) {
  constexpr int kInvoices = 200;
  for (int i = 1; i <= kInvoices; ++i)
    nkl(invoice(i, 1 + i % 28), {{1, QStringLiteral("Сахар"), 1, 10},
                                 {2, QStringLiteral("Соль"), 2, 5},
                                 {3, QStringLiteral("Мука"), 3, 7},
                                 {4, QStringLiteral("Чай"), 4, 9}});
  const qint64 linesBytes = QFileInfo(fileTable().nt_a.path).size();
  ASSERT_GE(linesBytes, qint64(kInvoices) * 4 * Prihod_2::kSize);
  const auto files = [this] { return filesIn(out); };
  TExpBuh7 e;
  const long long before = test::bytesReadSoFar();
  ASSERT_GE(before, 0) << "/proc/self/io gives no count of the bytes read";
  EXPECT_EQ(runNkl(e).Nkl, kInvoices);
  EXPECT_LT(test::bytesReadSoFar() - before, linesBytes / 2) << "the lines read rather than looked at";
  const auto mapped = files();

  TBuhInfo info;
  {
    const test::ScopedRefusedMappings refused;
    TExpBuh7 plain;
    info = runNkl(plain);
  }
  EXPECT_EQ(info.Nkl, kInvoices);
  EXPECT_EQ(files(), mapped);
  EXPECT_EQ(parse(out).value(QStringLiteral("1sbtrans.txt")).toArray().size(), kInvoices);
}

// The files' blocks are written by the run's own thread as each is made,
// while its bytes are in that core's cache (a kept thread copied them into
// the file more slowly than the overlap saved): the calling thread writes
// every byte of the files, and they are those of the lines the run made, in
// order.
TEST_P(ExpBuhFileReads, TheFilesAreWrittenByTheRunItself) {
  constexpr int kInvoices = 1500;
  for (int i = 1; i <= kInvoices; ++i)
    nkl(invoice(i, 1 + i % 28), {{1, QStringLiteral("Сахар"), 1, 10}, {2, QStringLiteral("Соль"), 2, 5}});
  // A block handed to a kept thread would be written there, not taken back.
  const sys::PartsKeepToTheirThreads onTheirThreads;
  TExpBuh7 e;
  const long long before = threadBytesWrittenSoFar();
  ASSERT_GE(before, 0) << "/proc/thread-self/io gives no count of the bytes written";
  EXPECT_EQ(runNkl(e).Nkl, kInvoices);
  const long long byCaller = threadBytesWrittenSoFar() - before;
  qint64 files = 0;
  for (const QFileInfo& f : QDir(out).entryInfoList(QDir::Files)) files += f.size();
  ASSERT_GT(files, qint64(1) << 20) << "the blocks of the larger files fill";
  EXPECT_GE(byCaller, files) << "the files written beside the run";
  const QJsonArray blocks = parse(out).value(QStringLiteral("1sbtrans.txt")).toArray();
  ASSERT_EQ(blocks.size(), kInvoices);
  for (int i = 0; i < kInvoices; i += 499)
    EXPECT_EQ(blocks[i].toObject().value(QStringLiteral("lines")).toArray().size(), 2) << i;

  // Where no thread can start (the parts made here too), the run writes the
  // same files.
  const auto contents = [this] { return filesIn(out); };
  const auto first = contents();
  {
    const sys::NoThreadsStart none;
    TExpBuh7 here;
    const long long at = threadBytesWrittenSoFar();
    EXPECT_EQ(runNkl(here).Nkl, kInvoices);
    EXPECT_GE(threadBytesWrittenSoFar() - at, files) << "the files written beside the run";
  }
  EXPECT_EQ(contents(), first);
}


// The invoices of a period made in parts at once give the files, the
// information and the tax number checks of the invoices made one by one:
// at 1, 2, 3 and 7 parts, by stored order and by number, over clients,
// rates, units, returns and invoices without lines; a client's group (looked
// up in the directory) keeps the run to one part.
TEST_P(ExpBuhFileReads, InvoicesMadeInPartsGiveTheFilesOfOneByOne) {
  globals().ConfigCode = QStringLiteral("Varnet");
  constexpr int kInvoices = 2600;
  const QString names[] = {QStringLiteral("Сахар"), QStringLiteral("Соль \"Экстра\""), QStringLiteral("Мука!"),
                           QStringLiteral("Чай")};
  for (int i = 1; i <= kInvoices; ++i) {
    std::vector<LineDesc> ls;
    for (int j = 0; j < i % 4; ++j) {
      LineDesc l{double(1 + (i + j) % 7), names[(i + j) % 4], (i % 9 == 0 ? -1.0 : 1.0) * (1 + j), 10.5 + j};
      l.pnds = (i + j) % 3 == 0 ? 10 : (i + j) % 3 == 1 ? 20 : 0;
      if (j == 2) l.unit.clear();
      ls.push_back(l);
    }
    nkl(invoice(kInvoices + 1 - i, 1 + i % 28, 1001 + i % 3), ls);
  }
  const auto files = [this] { return filesIn(out); };
  for (const bool sort : {false, true})
    for (const bool grup : {false, true}) {
      SCOPED_TRACE(testing::Message() << "sorted " << sort << " by group " << grup);
      std::map<QString, QByteArray> first;
      QStringList firstInfo;
      for (const int parts : {1, 2, 3, 7}) {
        SCOPED_TRACE(parts);
        TExpBuh7 e;
        e.parts = parts;
        e.opt.Sort = sort;
        e.opt.Grup = grup;
        const TBuhInfo info = runNkl(e);
        EXPECT_EQ(info.Nkl, kInvoices);
        EXPECT_EQ(e.lastParts(), grup ? 1 : parts);
        if (parts == 1) {
          first = files();
          firstInfo = info.lines;
          EXPECT_EQ(info.innErrors, 1);
          continue;
        }
        EXPECT_EQ(info.lines, firstInfo);
        EXPECT_EQ(files(), first);
      }
    }
}

// A block the disk refuses fails the run with the error of a file that
// needs the room, in either way the run meets it: in the middle of the run
// (the early blocks) or at its end (the largest file's last bytes); the next
// run, with room again, writes every file whole.
TEST_P(ExpBuhFileReads, ARefusedBlockFailsTheRunAndTheNextRunWritesWhole) {
  constexpr int kInvoices = 1500;
  for (int i = 1; i <= kInvoices; ++i)
    nkl(invoice(i, 1 + i % 28), {{1, QStringLiteral("Сахар"), 1, 10}, {2, QStringLiteral("Соль"), 2, 5}});
  const auto files = [this] { return filesIn(out); };
  TExpBuh7 first;
  ASSERT_EQ(runNkl(first).Nkl, kInvoices);
  const std::map<QString, QByteArray> whole = files();
  qsizetype largest = 0;
  for (const auto& [name, bytes] : whole) largest = std::max(largest, bytes.size());
  ASSERT_GT(largest, qsizetype(1) << 18);
  for (const qsizetype room : {qsizetype(1) << 16, largest - 1}) {
    SCOPED_TRACE(room);
    TExpBuh7 e;
    {
      const FileSizeCap cap{rlim_t(room)};
      try {
        runNkl(e);
        ADD_FAILURE() << "no error";
      } catch (const fs::IoError& x) {
        const QFileInfo f(x.path());
        EXPECT_EQ(f.absolutePath(), QFileInfo(out).absoluteFilePath()) << x.what();
        ASSERT_TRUE(whole.count(f.fileName())) << x.what();
        EXPECT_GT(whole.at(f.fileName()).size(), room) << x.what();
      }
    }
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_EQ(runNkl(e).Nkl, kInvoices);
    EXPECT_EQ(files(), whole);
  }
}

class ExpBuhSqlReads : public BuhEnv {};

INSTANTIATE_TEST_SUITE_P(Modes, ExpBuhSqlReads, ::testing::Values(true), modeName);

// In database mode the documents' lines are read for many documents in one
// statement, not one a document: a run over 30 invoices, receipts and
// transfers runs as many statements as one over 3 (a far number reads on
// its own in both), and each document is written with its own lines in
// their order.
TEST_P(ExpBuhSqlReads, TheLinesOfManyDocumentsTakeAFewStatements) {
  const auto documents = [&](int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) {
      nkl(invoice(n, 5), {{1, QStringLiteral("Н%1а").arg(n), 1, 10}, {2, QStringLiteral("Н%1б").arg(n), 2, 5}});
      Prihod_1 p;
      dated(p, n, 6);
      p.setK_p(1001);
      prh(p, {{3, QStringLiteral("П%1").arg(n), 4, 0, 10, 100}});
      Vdok_1 v;
      dated(v, n, 7);
      v.setHi(1);
      v.setHp(2);
      vnk(v, {{4, QStringLiteral("В%1а").arg(n), 2, 12, 20, 8.5}, {5, QStringLiteral("В%1б").arg(n), 1, 12, 20, 8.5}});
    }
  };
  // What the run wrote: each document's lines' names, the documents sorted.
  const auto run = [&](long long& ran) {
    TExpBuh7 e;
    e.cond.UseNkl = e.cond.UsePrh = e.cond.UseVnk = true;
    e.cond.DtB = EncodeDateSafe(1, 3, 24);
    e.cond.DtE = EncodeDateSafe(1, 4, 24);
    e.cond.Dir = out;
    const long long before = fb::Query::statementsRun();
    e.Work();
    ran = fb::Query::statementsRun() - before;
    QStringList docs;
    for (const QJsonValue& b : parse(out)[QStringLiteral("1sbtrans.txt")].toArray()) {
      QStringList names;
      for (const QJsonValue& l : b.toObject()[QStringLiteral("lines")].toArray()) names << l.toArray()[0].toString();
      docs << names.join(QLatin1Char(','));
    }
    docs.sort();
    return docs;
  };
  const auto expected = [](int32_t last) {
    QStringList docs;
    for (int32_t n = 1; n <= last; ++n)
      docs << QStringLiteral("Н%1а,Н%1б").arg(n) << QStringLiteral("П%1").arg(n) << QStringLiteral("В%1а,В%1б").arg(n);
    docs << QStringLiteral("Н900а,Н900б") << QStringLiteral("П900") << QStringLiteral("В900а,В900б");
    docs.sort();
    return docs;
  };
  documents(1, 3);
  documents(900, 900);
  long long few = 0, many = 0;
  EXPECT_EQ(run(few), expected(3));
  documents(4, 30);
  EXPECT_EQ(run(many), expected(30));
  EXPECT_EQ(many, few) << "4 documents of each kind ran " << few << " statements, 31 ran " << many;
}

// A run reads the database's clients' cards at once, not statements a
// client, both for its invoices' clients and for the client list that ends
// it: 30 more clients, each with an invoice, take no statement more, and
// each client's line carries its own card's figures.
TEST_P(ExpBuhSqlReads, TheClientsCardsAreReadAtOnce) {
  for (int32_t k = 1001; k <= 1003; ++k) nkl(invoice(k - 1000, 5, k), {{1, QStringLiteral("Сахар"), 1, 10}});
  const auto run = [&](long long& ran) {
    TExpBuh7 e;
    e.cond.UseNkl = true;
    e.cond.DtB = EncodeDateSafe(1, 3, 24);
    e.cond.DtE = EncodeDateSafe(1, 4, 24);
    e.cond.Dir = out;
    dir.Init();
    const long long before = fb::Query::statementsRun();
    e.Work();
    ran = fb::Query::statementsRun() - before;
    return lines(QString::fromUtf16(exchange::kClientListName));
  };
  long long few = 0, many = 0;
  const QStringList three = run(few);
  ASSERT_EQ(three.size(), 3);
  EXPECT_EQ(three[0], QStringLiteral("101@@@Покупатели@@@1001@@@ООО Ромашка@@@ООО Ромашка полное@@@7701234567@@@770101001@@@"
                                     "Москва  ул. Луговая  1"));
  for (int32_t k = 1004; k < 1034; ++k)
    client(k, QStringLiteral("Клиент %1").arg(k), QStringLiteral("77%1").arg(k), QString(), 101);
  cards_.erase(cards_.begin(), cards_.end() - 30);
  accounts_.clear();
  flushCards();
  for (int32_t k = 1004; k < 1034; ++k) nkl(invoice(k - 1000, 5, k), {{1, QStringLiteral("Сахар"), 1, 10}});
  const QStringList more = run(many);
  ASSERT_EQ(more.size(), 33);
  EXPECT_EQ(more.mid(0, 3), three);
  EXPECT_EQ(more[32], QStringLiteral("101@@@Покупатели@@@1033@@@Клиент 1033@@@Клиент 1033 полное@@@771033@@@@@@"
                                     "Москва  ул. Луговая  1"));
  // The invoices' headers carry their clients' tax numbers.
  QStringList heads;
  for (const QJsonValue& b : parse(out)[QStringLiteral("1sbtrans.txt")].toArray()) {
    QStringList f;
    for (const QJsonValue& v : b.toObject()[QStringLiteral("header")].toArray()) f << v.toString();
    heads << f.join(QLatin1Char('|'));
  }
  EXPECT_EQ(heads.size(), 33);
  EXPECT_TRUE(heads.join(QLatin1Char(' ')).contains(QStringLiteral("|771033|"))) << heads.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(many, few) << "3 clients ran " << few << " statements, 33 ran " << many;
}

// Period bounds, sorting by number (of equal numbers the first stays) and
// the documents' conditions.
TEST_P(ExpBuh, SelectionAndSort) {
  nkl(invoice(30, 1), {{1, QStringLiteral("Первая"), 1, 10}});
  nkl(invoice(12, 2), {{1, QStringLiteral("Вторая"), 1, 10}});
  nkl(invoice(12, 3, 1002), {{1, QStringLiteral("Повтор"), 1, 10}});
  Naklad_1 april = invoice(40, 1);
  april.setM(4);
  nkl(april, {{1, QStringLiteral("Апрель"), 1, 10}});
  TExpBuh7 e;
  e.opt.Sort = true;
  runNkl(e);
  QStringList names;
  for (const QJsonValue& b : parse(out)[QStringLiteral("1sbtrans.txt")].toArray())
    names << b.toObject()[QStringLiteral("lines")].toArray()[0].toArray()[0].toString();
  // The database keeps one invoice of a number: the second 12 took the next free one.
  if (sql())
    EXPECT_EQ(names, (QStringList{QStringLiteral("Вторая"), QStringLiteral("Первая"), QStringLiteral("Повтор")}));
  else
    EXPECT_EQ(names, (QStringList{QStringLiteral("Вторая"), QStringLiteral("Первая")}));

  TExpBuh7 k;
  k.cond.FlagKlNkl = 2;
  k.cond.CodeKlNkl = 1002;
  runNkl(k);
  EXPECT_EQ(parse(out)[QStringLiteral("1sbtrans.txt")].toArray().size(), 2);
}

// The invoices' buyer and the receipts' supplier conditions ask a client's
// group once a run: twenty more documents of 1002 (not the chosen 1001)
// take no look-up more and change no file.
TEST_P(ExpBuh, TheClientConditionsAreAskedOnceARun) {
  const auto documents = [&](int32_t first, int count) {
    for (int32_t n = first; n < first + count; ++n) {
      nkl(invoice(n, 5, 1002), {{1, QStringLiteral("Сахар"), 1, 10}});
      Prihod_1 p;
      dated(p, n, 6);
      p.setK_p(1002);
      prh(p, {{9, QStringLiteral("Сыр"), 4, 0, 10, 100}});
    }
  };
  nkl(invoice(1, 5), {{1, QStringLiteral("Сахар"), 2, 10}});
  Prihod_1 p;
  dated(p, 1, 6);
  p.setK_p(1001);
  prh(p, {{9, QStringLiteral("Сыр"), 3, 0, 10, 100}});
  documents(100, 1);
  const auto run = [&](bool invoices) {
    TExpBuh7 e;
    e.cond.UseNkl = invoices;
    e.cond.UsePrh = !invoices;
    (invoices ? e.cond.FlagKlNkl : e.cond.FlagKlPrh) = 1;
    (invoices ? e.cond.CodeKlNkl : e.cond.CodeKlPrh) = 1001;
    e.cond.DtB = EncodeDateSafe(1, 3, 24);
    e.cond.DtE = EncodeDateSafe(1, 4, 24);
    e.cond.Dir = out;
    e.Work();
    return QString::fromUtf8(QJsonDocument(parse(out)[QStringLiteral("1sbtrans.txt")].toArray()).toJson());
  };
  struct Case {
    const char* report;
    std::function<QString()> run;
  };
  const Case cases[] = {{"invoices of a buyer", [&] { return run(true); }},
                        {"receipts of a supplier", [&] { return run(false); }}};
  expectAskedOnceARun(cases, [&] { documents(200, 20); });
}

// The information's counts are those of the lines of "1sb2007.txt" (each up
// to its '\n', its first 255 bytes) that contain a tag anywhere: a varied
// file against that rule written out plainly, across the reading's blocks.
TEST(ExpBuhInfo, TagsAreCountedInTheLinesThatContainThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList pieces{QStringLiteral("ПТ;"), QStringLiteral("РТ;"),  QStringLiteral("РТВ;"), QStringLiteral("БН;"),
                           QStringLiteral("НЛ;"), QStringLiteral("ПРХ;"), QStringLiteral("РСХ;"), QStringLiteral("ПТ"),
                           QStringLiteral("Т;"),  QStringLiteral(";"),    QStringLiteral("Р"),    QStringLiteral("12.50"),
                           QStringLiteral("\r"),  QStringLiteral(" "),    QStringLiteral("Х;"),   QStringLiteral("СХ;")};
  QByteArray file;
  uint32_t seed = 7;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int i = 0; i < 6000; ++i) {
    const uint32_t parts = i % 500 == 0 ? 200 : rnd(12);  // now and then a line past 255 bytes
    for (uint32_t k = 0; k < parts; ++k) file += cp::toCp1251(pieces[qsizetype(rnd(uint32_t(pieces.size())))]);
    file += '\n';
  }
  // A tag ending at the 255th byte counts, one ending at the 256th does not.
  file += QByteArray(252, 'x') + cp::toCp1251(QStringLiteral("ПТ;")) + '\n';
  file += QByteArray(253, 'x') + cp::toCp1251(QStringLiteral("НЛ;")) + '\n';
  file += QByteArray(70000, 'x') + cp::toCp1251(QStringLiteral(";ПТ;")) + '\n';  // longer than a block
  file += cp::toCp1251(QStringLiteral("РТ;НЛ;РСХ;"));                            // no '\n' at the end
  QFile f(dir.path() + QStringLiteral("/1sb2007.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(file);
  f.close();

  TBuhInfo want;
  auto has = [](QByteArrayView l, const char16_t* tag) { return l.contains(cp::toCp1251(QString::fromUtf16(tag))); };
  for (qsizetype at = 0; at < file.size();) {
    qsizetype end = file.indexOf('\n', at);
    end = end < 0 ? file.size() : end + 1;
    const QByteArrayView l = QByteArrayView(file).sliced(at, qMin<qsizetype>(end - at, 255));
    at = end;
    const bool bn = has(l, u"БН;"), nl = has(l, u"НЛ;"), in = has(l, u"ПРХ;"), out = has(l, u"РСХ;");
    want.Prh += has(l, u"ПТ;");
    want.Nkl += has(l, u"РТ;") || has(l, u"РТВ;");
    want.BankIn += bn && in;
    want.BankOut += bn && out;
    want.NalIn += nl && in;
    want.NalOut += nl && out;
  }
  TExpBuh7 e;
  const TBuhInfo got = e.Info(dir.path(), false);
  EXPECT_EQ(got.Prh, want.Prh);
  EXPECT_EQ(got.Nkl, want.Nkl);
  EXPECT_EQ(got.BankIn, want.BankIn);
  EXPECT_EQ(got.BankOut, want.BankOut);
  EXPECT_EQ(got.NalIn, want.NalIn);
  EXPECT_EQ(got.NalOut, want.NalOut);
  EXPECT_GT(want.Prh, 100);
  EXPECT_GT(want.NalOut, 10);
}

// The conditions file keeps the choices by key and restores them.
TEST(IECondFile, RoundTrip) {
  StoreFolder folder;
  exchange::TIECond c;
  c.UseNkl = c.UseAc = true;
  c.Dir = QStringLiteral("/tmp/выгрузка");
  c.FlagKlNkl = 2;
  c.CodeKlNkl = 1005;
  c.IndTypePrh = 3;
  c.FlagTypeAcNal = 1;
  const QString path = folder.tmp.path() + QStringLiteral("/Def.usl");
  exchange::SaveIECond(path, c);
  const QString text = cp::fromCp1251(readFile(path));
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Options]\r\nCBoxAutoCalc=0\r\nEdDir=/tmp/выгрузка\r\nCBoxUsePrh=0\r\nCBoxUseNkl=1")))
      << text.toStdString();
  exchange::TIECond d;
  d.CodeShPrh = 77;  // a key the file has keeps the file's value
  exchange::LoadIECond(path, d);
  EXPECT_TRUE(d.UseNkl && d.UseAc && !d.UsePrh);
  EXPECT_EQ(d.Dir, c.Dir);
  EXPECT_EQ(d.CodeKlNkl, 1005);
  EXPECT_EQ(d.FlagKlNkl, 2);
  EXPECT_EQ(d.IndTypePrh, 3);
  EXPECT_EQ(d.CodeShPrh, -1);
  EXPECT_EQ(d.FlagTypeAcNal, 1);
  // A file without keys leaves everything as it was.
  writeFile(path, QByteArray("[Options]\r\n"));
  exchange::TIECond e;
  e.CodeKlNkl = 42;
  exchange::LoadIECond(path, e);
  EXPECT_EQ(e.CodeKlNkl, 42);
}

}  // namespace lmw::test
