// The invoice variants in file mode without a display: the fast wholesale
// invoice's goods entry, "+ 10 %", the posting with the shortage carried
// over to a reserved document, its prints; the additional form's section 5
// rules, payment and printing after the first expense; the wholesale
// invoice's organisations.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "DocsFixture.h"
#include "NaklTestData.h"
#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl00.h"
#include "docs/invoices/Nakl07.h"
#include "docs/invoices/NaklOpt.h"
#include "docs/invoices/NaklPrint.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

template <class R>
std::vector<R> records(const StoreFile& f) {
  TypedFile<R> t(f);
  if (!t.tryOpen()) return {};
  auto v = t.readMany(0, t.count());
  t.close();
  return v;
}

// The print file against its fixture (LMW_WRITE_GOLDEN rewrites it).
void naklVariantsExpectGolden(TNakl& nk, const char* name) {
  const QByteArray got = readFile(NaklPrint(nk).PrintFilePath());
  const QString path = fixturePath(QStringLiteral("docs/fixtures/nakl/") + QString::fromLatin1(name));
  if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN")) writeFile(path, got);
  const QByteArray want = readFile(path);
  ASSERT_FALSE(want.isEmpty()) << name;
  EXPECT_EQ(got, want) << name << "\n" << got.toStdString();
}

// The figures of a variant's text view: the last `n` numbers of each goods
// line (after the heading's empty line, up to the rule), the totals' numbers,
// each VAT line's rate and sum, and the sum with its words.
QStringList variantFigures(const QStringList& memo, int n) {
  QStringList out;
  bool body = false;
  for (const QString& l : memo) {
    const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (l.startsWith(QLatin1Char('-'))) {
      if (body) body = false;
      continue;
    }
    if (l.contains(QStringLiteral("Наименование"))) {
      body = true;
      continue;
    }
    if (body && w.size() > n) out << w.mid(w.size() - n).join(QLatin1Char(' '));
    else if (l.contains(QStringLiteral("Итого :"))) out << QStringLiteral("Итого ") + w.mid(2).join(QLatin1Char(' '));
    else if (l.contains(QStringLiteral("В том числе НДС")))
      out << QStringLiteral("НДС ") + w.mid(4).join(QLatin1Char(' ')).remove(QStringLiteral(": ")).remove(QLatin1Char(':')).trimmed();
    else if (l.startsWith(QStringLiteral("Итого "))) out << w.value(1) + QLatin1Char(' ') + l.section(QLatin1Char('/'), 1, 1);
  }
  return out;
}

QString naklVariantsPdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The discount lookups a test installs, emptied on every way out.
struct LookupsGuard {
  ~LookupsGuard() { saleLookups() = TSaleLookups{}; }
};

}  // namespace

class NaklVariants : public DocsFile {
 protected:
  QTemporaryDir pdf;

  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.AutoPrint = false;
    g.ControlKol = true;
    g.FlagUseFastOpt = true;
    g.DefShMoney = 100;
    g.FirmName = QStringLiteral("ООО Ромашка");
    g.FirmGorod = QStringLiteral("Тверь");
    g.FirmAdress = QStringLiteral("ул. Мира, 1");
    g.FlagTime = false;
    g.FlagPrintMP = true;
    g.FlagPrintCom = false;
    g.VideoBox = false;
    g.VideoDate = false;
    g.FComNDS = false;
    g.ComNDS = 20;
    source.add(100, QStringLiteral("Касса"));
    source.add(1005, QStringLiteral("Покупатель"));
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 30, 55.5, 12}, {1013, QStringLiteral("Вода"), 6, 99.99}});
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  }
  void TearDown() override {
    globals().FlagUseFastOpt = false;
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    DocsFile::TearDown();
  }
  int count(int code) const {
    const QString text = QString::fromUtf16(FindMessage(code)->text);
    int c = 0;
    for (const MsgRequest& r : boxes.rec.journal) c += r.text == text;
    return c;
  }
  size_t printJobs() const { return printer::readPdfJournal(pdf.path()).size(); }
  // A new invoice with its goods list loaded from the store.
  static void startNew(TNakl& nk) {
    nk.RedNew();
    nk.ZagSheetExit();
  }
  static TBzElem& item(TNakl& nk, double code) {
    for (int i = 0; i < nk.StGBaza().Count(); ++i)
      if (nk.BazaItem(i)->b.model() == code) return *nk.BazaItem(i);
    throw std::runtime_error("no goods item");
  }
  static Prihod_2 goodsLine(double nn, const QString& name, double kol, double czg, int sek) {
    Prihod_2 t = line(nn, name, kol, czg);
    t.setCz(czg / 2);
    t.setSek(static_cast<uint8_t>(sek));
    return t;
  }
  // A line of stored card i (1 beer, 2 water) in section sek.
  static Prihod_2 cardLine(int i, double kol, int sek) {
    const Baz b = records<Baz>(fileTable().baza)[static_cast<size_t>(i)];
    Prihod_2 t = TNkElem::Create01(b, kol, b.p_c(), QString()).tl;
    t.setSek(static_cast<uint8_t>(sek));
    return t;
  }
  static void lines(TNakl& nk, std::vector<Prihod_2> rows) {
    nk.StGBody().FreeAll();
    for (const Prihod_2& t : rows) nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
};

// ---- Variant 07 ----

TEST_F(NaklVariants, FastGoodsEntryByPackagesAndUnits) {
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  startNew(nk);
  ASSERT_EQ(nk.StGBaza().Count(), 2);
  ASSERT_EQ(nk.SetEdit, (std::vector<int>{6, 7, 8}));
  TBzElem& beer = item(nk, 1012);
  const int row = nk.StGBaza().IndexOf(&beer);
  nk.InBzGrid(6, row, QStringLiteral("2"));  // two packages of 12
  EXPECT_EQ(beer.KolSel, 24);
  EXPECT_EQ(beer.CenSel, 55.5);
  EXPECT_EQ(beer.b.sn(), 0);
  EXPECT_EQ(nk.StGBazaAsString(3, row).trimmed(), QStringLiteral("6"));
  EXPECT_EQ(nk.StGBazaAsString(6, row).trimmed(), QStringLiteral("2"));
  nk.InBzGrid(6, row, QStringLiteral("40"));  // 480 units: beyond the stock
  EXPECT_EQ(beer.KolSel, 24);
  nk.InBzGrid(7, row, QStringLiteral("30"));  // the whole stock item
  EXPECT_EQ(beer.KolSel, 30);
  EXPECT_EQ(beer.b.sn(), 100);
  nk.InBzGrid(7, row, QStringLiteral("-1"));  // no return mode: refused
  EXPECT_EQ(beer.KolSel, 30);
  nk.Checks.Return = true;
  nk.InBzGrid(7, row, QStringLiteral("-1"));
  EXPECT_EQ(beer.KolSel, -1);
  nk.InBzGrid(7, row, QStringLiteral("abc"));
  EXPECT_EQ(beer.KolSel, -1);
  // "+ 10 %" prices every selected item at the sale price plus a tenth.
  TBzElem& water = item(nk, 1013);
  nk.InBzGrid(7, nk.StGBaza().IndexOf(&water), QStringLiteral("1"));
  // Prices are kept as the store's 6-byte reals.
  EXPECT_NEAR(water.CenSel, 99.99, 1e-9);
  nk.ButPlus10Click();
  EXPECT_NEAR(water.CenSel, 109.99, 1e-9);
  EXPECT_NEAR(beer.CenSel, 61.05, 1e-9);
  EXPECT_EQ(nk.Texts07.LabSum.trimmed(), FmtNumN(10, 2, 109.99 - 61.05).trimmed());
}

TEST_F(NaklVariants, FastHeaderNumbersAndTerm) {
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  startNew(nk);
  EXPECT_TRUE(nk.zn.fnal());
  EXPECT_FALSE(nk.Texts07.EdDayEnabled);
  EXPECT_TRUE(nk.CBoxNalClick(false));  // seven days proposed
  EXPECT_EQ(nk.Texts07.EdDay, QStringLiteral("7"));
  EXPECT_TRUE(nk.EdDayExit(QStringLiteral("7")));
  EXPECT_EQ(nk.zn.ptime(), EncodeDateSafe(15, 3, 24) + 7);
  EXPECT_FALSE(nk.EdDayExit(QStringLiteral("x")));
  EXPECT_EQ(nk.zn.ptime(), EncodeDateSafe(15, 3, 24));
  EXPECT_FALSE(nk.EdNumExit(0, QStringLiteral("1.5")));
  EXPECT_EQ(nk.zn.n_day(), 0);
  // Document types 3 and 4 take the counters' numbers when written.
  const struct {
    int prov;
    bool dn1, dn2;
  } cases[] = {{3, true, true}, {4, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    nk.zn.setProv(static_cast<uint8_t>(c.prov));
    nk.zn.setDop_n(0);
    nk.zn.setDop_na(0);
    nk.zn.setN_day(0);
    nk.SetLastDopN();
    EXPECT_EQ(nk.zn.dop_n() > 0, c.dn1) << c.prov;
    EXPECT_EQ(nk.zn.dop_na() > 0, c.dn2) << c.prov;
    EXPECT_GT(nk.zn.n_day(), 0) << c.prov;
  }
}

TEST_F(NaklVariants, ShortageOfAPostingGoesToAReservedDocument) {
  globals().ControlKol = false;  // 10 units of 6 may be typed
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  startNew(nk);
  TBzElem& water = item(nk, 1013);
  nk.InBzGrid(7, nk.StGBaza().IndexOf(&water), QStringLiteral("10"));
  nk.BazaSheetExit();
  ASSERT_EQ(nk.StGBody().Count(), 1);
  nk.SaveClick();
  ASSERT_TRUE(nk.zn.f2());
  const int32_t first = nk.zn.n();
  nk.WorkClick();
  // The shown document is the carried-over one, reserved.
  EXPECT_EQ(nk.zn.pl(), QStringLiteral("ВЫДАЧА ИЗ НАКОПИТЕЛЯ"));
  EXPECT_TRUE(nk.zn.f3());
  const std::vector<Naklad_1> heads = records<Naklad_1>(fileTable().nz_a);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0].n(), first);
  EXPECT_TRUE(heads[0].f1());
  EXPECT_FALSE(heads[0].f3());
  EXPECT_TRUE(heads[1].f2());
  EXPECT_TRUE(heads[1].f3());
  EXPECT_FALSE(heads[1].f1());
  EXPECT_EQ(heads[1].kod(), 1001);
  EXPECT_EQ(heads[1].pl(), QStringLiteral("ВЫДАЧА ИЗ НАКОПИТЕЛЯ"));
  const std::vector<Prihod_2> rows = records<Prihod_2>(fileTable().nt_a);
  ASSERT_EQ(heads[1].ep() - heads[1].bp(), 1);
  const Prihod_2& carried = rows[static_cast<size_t>(heads[1].ep())];
  EXPECT_EQ(carried.nn(), 1013);
  EXPECT_EQ(carried.kol(), -4);
  EXPECT_NEAR(carried.czg(), 99.99, 1e-9);
  // The stock: 10 expended, the negative reserve of the carried-over line.
  const Kcc k = ReadKccOpen(0, records<Baz>(fileTable().baza)[2].uk());
  EXPECT_EQ(k.kol(), -4);
  EXPECT_EQ(k.r_kol(), -4);
  EXPECT_TRUE(nk.RList.empty());
}

TEST_F(NaklVariants, FastInvoicePrintsOnceWhenFirstPosted) {
  Globals& g = globals();
  g.AutoPrint = true;
  g.FlagAuto = true;  // saving posts at once
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  startNew(nk);
  TBzElem& beer = item(nk, 1012);
  nk.InBzGrid(7, nk.StGBaza().IndexOf(&beer), QStringLiteral("2"));
  nk.BazaSheetExit();
  nk.BodyItem(0)->tl.setSek(1);  // every line reaches a section copy
  nk.SaveClick();
  ASSERT_TRUE(nk.zn.f1());
  EXPECT_EQ(count(100), 1);
  EXPECT_EQ(printJobs(), 1u);
  EXPECT_FALSE(NaklPrint(nk).MemoDoc.isEmpty());
  nk.SaveClick();  // already posted and saved: nothing more
  nk.FlagAP = false;
  nk.WorkClick();  // the cancel
  nk.WorkClick();  // posted again, but it was saved before
  EXPECT_EQ(count(100), 1);
  EXPECT_EQ(printJobs(), 1u);
}

TEST_F(NaklVariants, ClientDebtAtTheInvoiceDate) {
  writeInvoice(1, {line(1012, QStringLiteral("Пиво"), 2, 50)}, 1005, 10, true);
  writeInvoice(2, {line(1012, QStringLiteral("Пиво"), 1, 30)}, 1005, 20, true);  // after the date
  writeInvoice(3, {line(1012, QStringLiteral("Пиво"), 1, 70)}, 1006, 10, true);  // another client
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  nk.zn = newInvoiceHeader(9);
  nk.zn.setKod(1005);
  EXPECT_NEAR(nk.KlDolg(1005), 100, 1e-9);
  nk.ButDolgClick();
  EXPECT_EQ(nk.Texts07.LabDolg, FmtNumN(10, 2, 100));
}

TEST_F(NaklVariants, FastTextPrintGolden) {
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  nk.zn = newInvoiceHeader(17);
  NaklPrint(nk).CBoxZC = true;  // the clerk's own copy, with purchase prices
  nk.zn.setKod(1005);
  Prihod_2 a = goodsLine(1012, QStringLiteral("Пиво светлое в бутылках 0,5 л, упаковка"), 25, 55.5, 2);
  a.setKmp(12);
  a.setPnds(10);
  Prihod_2 b = goodsLine(1013, QStringLiteral("Вода"), 3, 10, 1);
  b.setPnds(20);
  Prihod_2 c = goodsLine(1014, QStringLiteral("Соль"), 1, 7.77, 1);
  c.setPnds(18);  // counted in neither VAT line
  lines(nk, {a, b, c});
  nk.Print();
  naklVariantsExpectGolden(nk, "variant07.txt");
  // The figures by hand: quantity, packs (25 of 12 a pack), purchase price
  // (half the price, rounded) and sum, price and sum; the totals of packs,
  // purchases and sales; the VAT of the 10 % and 20 % lines (the 18 % one
  // in neither); the sum in words.
  EXPECT_EQ(variantFigures(NaklPrint(nk).MemoDoc, 6).join(QLatin1Char('\n')).toStdString(),
            (QStringList{QStringLiteral("3 3 5.00 15.00 10.00 30.00"), QStringLiteral("25 2.08 27.75 693.75 55.50 1387.50"),
                         QStringLiteral("1 1 3.89 3.89 7.77 7.77"), QStringLiteral("Итого 6.08 712.64 1425.27"),
                         QStringLiteral("НДС 10% 126.14"), QStringLiteral("НДС 20% 5.00"),
                         QStringLiteral("1425.27 Одна тысяча четыреста двадцать пять руб. 27 коп.")})
                .join(QLatin1Char('\n'))
                .toStdString());
  // The layout by its columns: a line's number in 3 and a blank, the name
  // cut to 35 and not filled, quantity and packs in 12, each price and sum
  // in 12; "Итого : " in 47, the packs' total in 12, each sum's in 24; the
  // VAT lines in 47 with the packs' and purchases' fields left blank.
  const auto row = [](int i, const QString& name, double kol, int kd, double mp, int md, double cz, double czg) {
    return QString::number(i).rightJustified(3) + QLatin1Char(' ') + name.left(35) + printedNum(kol, 12, kd) +
           printedNum(mp, 12, md) + printedNum(cz, 12, 2) + printedNum(kol * cz, 12, 2) + printedNum(czg, 12, 2) +
           printedNum(kol * czg, 12, 2);
  };
  const QString four = QStringLiteral("    "), blank = QString(12 + 24, QLatin1Char(' '));
  EXPECT_EQ(
      printedTable(NaklPrint(nk).MemoDoc),
      (QStringList{row(1, QStringLiteral("Вода"), 3, 0, 3, 0, 5, 10),
                   row(2, QStringLiteral("Пиво светлое в бутылках 0,5 л, упаковка"), 25, 0, 25.0 / 12, 2, 27.75, 55.5),
                   row(3, QStringLiteral("Соль"), 1, 0, 1, 0, 3.89, 7.77), QStringLiteral("-"),
                   four + QStringLiteral("Итого : ").rightJustified(47) + printedNum(6.08, 12, 2) +
                       printedNum(712.64, 24, 2) + printedNum(1425.27, 24, 2),
                   four + QStringLiteral("В том числе НДС 10% ").rightJustified(47) + blank + printedNum(126.14, 24, 2),
                   four + QStringLiteral("В том числе НДС 20% ").rightJustified(47) + blank + printedNum(5, 24, 2),
                   QStringLiteral("-"),
                   QStringLiteral("Итого 1425.27 /Одна тысяча четыреста двадцать пять руб. 27 коп./")}));
  // With the common rate one VAT line of the whole sum.
  globals().FComNDS = true;
  nk.Print();
  const QStringList& memo = NaklPrint(nk).MemoDoc;
  const double total = 25 * 55.5 + 30 + 7.77;
  const QString head = QStringLiteral("    ") + QStringLiteral("В том числе НДС ").rightJustified(39) +
                       QStringLiteral("  20% : ") + QString(12 + 24, ' ');
  const auto vat = std::find_if(memo.begin(), memo.end(), [&](const QString& l) { return l.startsWith(head); });
  ASSERT_NE(vat, memo.end()) << memo.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(vat->size(), head.size() + 24);
  EXPECT_NEAR(vat->mid(head.size()).trimmed().toDouble(), total * 20 / 120, 0.006);
}

TEST_F(NaklVariants, FastGraphicPrintsCheckTheSections) {
  TNakl07 nk(QStringLiteral("FormNakl07"));
  nk.CreateCore();
  nk.zn = newInvoiceHeader(17);
  lines(nk, {goodsLine(1012, QStringLiteral("Пиво"), 25, 10, 0), goodsLine(1013, QStringLiteral("Вода"), 3, 10, 0)});
  nk.PrintToPrinter();
  EXPECT_EQ(count(237), 1);
  EXPECT_EQ(printJobs(), 0u);
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    nk.BodyItem(i)->tl.setSek(2);
    nk.BodyItem(i)->tl.setKmp(12);
  }
  nk.PrintToPrinter();
  EXPECT_EQ(count(237), 1);
  ASSERT_EQ(printJobs(), 1u);
  // 25 in packages of 12: two whole packages and one more in the section copy.
  const QString sheet = naklVariantsPdfText(printer::readPdfJournal(pdf.path())[0].value(QStringLiteral("file")).toString());
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("Пиво +25 +12 +2 */ *1\\b")))) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("Вода +3 +12 +0 */ *3\\b")))) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QStringLiteral("Товарный чек"))) << sheet.toStdString();
  // The reserve print of a carried-over document shows the quantities positive.
  lines(nk, {goodsLine(1013, QStringLiteral("Вода"), -3, 10, 1)});
  nk.zn.setF3(true);
  nk.BitBtnPrinterClick();
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 2u);
  const QString text = naklVariantsPdfText(journal[1].value(QStringLiteral("file")).toString());
  EXPECT_TRUE(text.contains(QStringLiteral("30.00"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("-3"))) << text.toStdString();
}

// ---- Variants 0 and 00 ----

TEST_F(NaklVariants, SectionFiveGoesAloneAndOnlyWithTheAccountingFlag) {
  const struct {
    std::vector<int> sections;
    bool fw;
    int refusal;  // 0: expended
  } cases[] = {
      {{5, 5}, true, 0}, {{5, 5}, false, 206}, {{1, 5}, true, 205}, {{5, 1, 1}, false, 205}, {{1, 2}, false, 0},
  };
  int32_t n = 1;
  for (const auto& c : cases) {
    // One card a line, in the line's section.
    std::vector<Goods> goods;
    for (int s : c.sections)
      goods.push_back({1012.0 + static_cast<double>(goods.size()), QStringLiteral("Товар"), 100, 5, 0, 0, 1,
                       static_cast<uint8_t>(s)});
    writeGoods(goods);
    TNakl0 nk(QStringLiteral("FormNakl00"));
    nk.CreateCore();
    nk.zn = newInvoiceHeader(n++);
    nk.zn.setFw(c.fw);
    std::vector<Prihod_2> rows;
    for (int s : c.sections) rows.push_back(cardLine(static_cast<int>(rows.size()) + 1, 1, s));
    boxes.rec.clear();
    lines(nk, rows);
    nk.SaveClick();
    boxes.rec.clear();
    nk.WorkClick();
    EXPECT_EQ(nk.zn.f1(), c.refusal == 0) << nk.zn.n();
    if (c.refusal) {
      EXPECT_EQ(count(c.refusal), 1) << nk.zn.n();
    }
    // A cancel is never refused.
    if (c.refusal == 0 && c.sections.size() > 1) {
      nk.BodyItem(0)->tl.setSek(5);
      nk.WorkClick();
      EXPECT_FALSE(nk.zn.f1());
    }
  }
}

TEST_F(NaklVariants, AdditionalFormPrintsOnTheFirstExpenseAndRecordsCashPayments) {
  Globals& g = globals();
  g.AutoPrint = true;
  g.AutoBl = true;
  {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
  }
  TNakl0 nk(QStringLiteral("FormNakl00"));
  nk.CreateCore();
  QStringList printed;
  NaklPrint(nk).printFile = [&printed](const QString& file, bool question) {
    EXPECT_TRUE(question);
    printed << file;
  };
  g.FlagAuto = true;  // the expense button saves an unsaved invoice first
  nk.zn = newInvoiceHeader(5);
  lines(nk, {cardLine(1, 2, 1)});
  nk.WorkClick();  // the first expense prints
  ASSERT_TRUE(nk.zn.f1());
  EXPECT_EQ(printed.size(), 1);
  EXPECT_EQ(count(100), 1);
  EXPECT_EQ(records<TAccountRec>(fileTable().balans).size(), 1u);  // not a cash invoice
  nk.WorkClick();  // the cancel
  nk.WorkClick();  // expended again: saved before, nothing printed
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_EQ(printed.size(), 1);
  nk.WorkClick();
  nk.zn.setFnal(true);
  nk.WorkClick();
  EXPECT_EQ(records<TAccountRec>(fileTable().balans).size(), 2u);
}

TEST_F(NaklVariants, AdditionalFormTextPrintGolden) {
  TNakl0 nk(QStringLiteral("FormNakl00"));
  nk.CreateCore();
  nk.zn = newInvoiceHeader(21);
  NaklPrint(nk).CBoxZC = true;  // the clerk's own copy, with purchase prices
  nk.zn.setPl(QStringLiteral("Петров"));
  nk.zn.setPrim(QStringLiteral("до 18:00"));
  Prihod_2 a = goodsLine(1012, QStringLiteral("Пиво светлое в бутылках 0,5 л, упаковка 12 шт"), 24, 55.5, 1);
  a.setKmp(12);
  lines(nk, {a, goodsLine(1013, QStringLiteral("Вода"), 1, 99.99, 1)});
  nk.Print();
  naklVariantsExpectGolden(nk, "variant00.txt");
  // By hand: 24 beers in 2 packs of 12, the water's one unit a pack of its
  // own; the VAT at the common 20 % of 1431.99 is 238.665, within a kopeck.
  QStringList figures = variantFigures(NaklPrint(nk).MemoDoc, 6);
  ASSERT_EQ(figures.size(), 5);
  EXPECT_TRUE(figures[3].startsWith(QStringLiteral("НДС "))) << figures[3].toStdString();
  EXPECT_NEAR(figures.takeAt(3).mid(4).toDouble(), 1431.99 * 20 / 120, 0.006);
  EXPECT_EQ(figures.join(QLatin1Char('\n')).toStdString(),
            (QStringList{QStringLiteral("1 1 50.00 50.00 99.99 99.99"), QStringLiteral("24 2 27.75 666.00 55.50 1332.00"),
                         QStringLiteral("Итого 3.00 716.00 1431.99"),
                         QStringLiteral("1431.99 Одна тысяча четыреста тридцать один руб. 99 коп.")})
                .join(QLatin1Char('\n'))
                .toStdString());
  // The layout by its columns: the name cut to 45 and not filled (no
  // number), quantity and packs in 12, each price and sum in 12; "Итого : "
  // and the VAT's caption in 57, the packs' total in 12, each sum in 24.
  const auto row = [](const QString& name, double kol, double mp, double cz, double czg) {
    return name.left(45) + printedNum(kol, 12, 0) + printedNum(mp, 12, 0) + printedNum(cz, 12, 2) +
           printedNum(kol * cz, 12, 2) + printedNum(czg, 12, 2) + printedNum(kol * czg, 12, 2);
  };
  const QStringList table = printedTable(NaklPrint(nk).MemoDoc);
  ASSERT_EQ(table.size(), 7);
  EXPECT_EQ(table.mid(0, 4),
            (QStringList{row(QStringLiteral("Вода"), 1, 1, 50, 99.99),
                         row(QStringLiteral("Пиво светлое в бутылках 0,5 л, упаковка 12 шт"), 24, 2, 27.75, 55.5),
                         QStringLiteral("-"),
                         QStringLiteral("Итого : ").rightJustified(57) + printedNum(3, 12, 2) + printedNum(716, 24, 2) +
                             printedNum(1431.99, 24, 2)}));
  const QString vatHead = QStringLiteral("В том числе НДС : ").rightJustified(57) + QString(12 + 24, QLatin1Char(' '));
  EXPECT_TRUE(table[4].startsWith(vatHead) && table[4].size() == vatHead.size() + 24) << table[4].toStdString();
  EXPECT_EQ(table.mid(5),
            (QStringList{QStringLiteral("-"),
                         QStringLiteral("Итого 1431.99 /Одна тысяча четыреста тридцать один руб. 99 коп./")}));
}

TEST_F(NaklVariants, AdditionalFormPayerAndDates) {
  LookupsGuard guard;
  saleLookups().GetSaleKl = [](int32_t kod) { return kod == 1005 ? 5.0 : 0.0; };
  saleLookups().GetKredDaysKl = [](int32_t kod) { return kod == 1005 ? 14 : 0; };
  saleLookups().IsKlInBlackList = [](int32_t kod) { return kod == 1006; };
  TNakl0 nk(QStringLiteral("FormNakl00"));
  nk.CreateCore();
  nk.zn = newInvoiceHeader(5);
  int32_t pick = 1005;
  nk.chooseClient = [&pick](int32_t group, int view) {
    EXPECT_EQ(group, -1);
    EXPECT_EQ(view, 3);
    return pick;
  };
  nk.PlClick(true);
  EXPECT_EQ(nk.zn.kod(), 1005);
  EXPECT_EQ(nk.zn.proc(), 5);
  EXPECT_EQ(nk.zn.ptime(), EncodeDateSafe(15, 3, 24) + 14);
  pick = 1006;  // black-listed: refused, the current payer's terms stay
  nk.PlClick(true);
  EXPECT_EQ(count(217), 1);
  EXPECT_EQ(nk.zn.kod(), 1005);
  EXPECT_TRUE(nk.EdDayExit(QStringLiteral("10")));
  EXPECT_EQ(nk.Texts0.MEdDataP, QStringLiteral("25.03.24"));
  EXPECT_TRUE(nk.MEdDataPExit(QStringLiteral("20.03.24")));
  EXPECT_EQ(nk.Texts0.EdDay, QStringLiteral("5"));
  EXPECT_FALSE(nk.MEdDataPExit(QStringLiteral("32.03.24")));
  EXPECT_FALSE(nk.EdDopNExit(1, QStringLiteral("x")));
}

// ---- Wholesale ----

TEST_F(NaklVariants, WholesaleOrganisationsAndTheirGoodsList) {
  source.add(101, QStringLiteral("ООО Первая"));
  source.add(102, QStringLiteral("ООО Вторая"));
  TNaklOpt nk(QStringLiteral("FormNaklOpt"));
  EXPECT_EQ(nk.OrgNames, (QStringList{QStringLiteral("ООО Первая"), QStringLiteral("ООО Вторая")}));
  nk.CreateCore();
  Prihod_2 a = goodsLine(1012, QStringLiteral("Пиво"), 1, 10, 1), b = goodsLine(1013, QStringLiteral("Вода"), 1, 10, 1);
  a.setOrg_code(1);
  b.setOrg_code(0);
  lines(nk, {a, b, a});
  nk.ZagRefresh();
  EXPECT_EQ(nk.TextsOpt.OrgPanel, QStringLiteral(" ООО Первая ООО Вторая"));
  nk.OnZagPage = false;  // other pages leave the panel as it was
  lines(nk, {b});
  nk.ZagRefresh();
  EXPECT_EQ(nk.TextsOpt.OrgPanel, QStringLiteral(" ООО Первая ООО Вторая"));
  nk.h = 0;
  nk.ComBoxOrgChange(1);
  EXPECT_EQ(nk.zn.org_code(), 1);
  EXPECT_EQ(nk.SelOrg, 1);
  EXPECT_EQ(nk.h, 0);
  nk.Checks.Org = true;
  nk.ComBoxOrgChange(0);
  EXPECT_EQ(nk.h, -1);
  TNaklOpt none(QStringLiteral("FormNaklOpt_1"));
  source.cards.erase(101);
  source.cards.erase(102);
  EXPECT_EQ(TNaklOpt(QStringLiteral("FormNaklOpt_2")).OrgNames, QStringList{QStringLiteral("*")});
}

}  // namespace lmw::test
