// The return from a buyer without the cash mode: the sold invoice fills the
// goods list, pieces and packs are taken negative at the sold price and
// refused above the sale, the typed number counts however the dialog
// closed; the print is the return with its section demands and then the
// sold invoice less the return, on the PDF printer.
#include <QProcess>
#include <QTemporaryDir>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/ui/grids/StGGrid.h"
#include "common/StGCollect.h"
#include "cash/CashFixture.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/NaklTestData.h"
#include "docs/cash/variants/Nakl08.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNakl08.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlElem.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {
namespace {

QString pdfText(const QString& file, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class Nakl08 : public CashFile {
 protected:
  void SetUp() override {
    CashFile::SetUp();
    globals().ConfigCode.clear();
    source.add(1005, QStringLiteral("Ромашка"));
    writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30, 6}, {4602, QStringLiteral("Молоко"), 10, 50}});
    emptyMoneyRegister();
  }
  // A posted sale of 5 bread at 33 and 2 milk at 55 to buyer 1005.
  static void sell(int32_t n) { sellFiveAndTwo(n, true); }
  std::unique_ptr<TNakl08> open(TDNumAnswer a) { return openReturn<TNakl08>("FormNakl08", a); }
};

TEST_F(Nakl08, ReturnedPiecesArePricedAsSoldAndLimitedBySale) {
  sell(5);
  auto r = open({5, false});  // the number counts even without "Записать"
  EXPECT_EQ(r->zn.dop_na(), 5);
  EXPECT_EQ(r->zn.kod(), 1005);
  ASSERT_EQ(r->StGBaza().Count(), 2);
  const int bread = rowOf(*r, 4601);
  r->InBzGrid(7, bread, QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->KolSel, -3);
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->CenSel, 33);
  EXPECT_EQ(r->StGBazaAsString08(3, bread).trimmed(), QStringLiteral("2"));  // left of the sale
  EXPECT_EQ(r->StGBazaAsString08(7, bread).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(r->StGBazaAsString08(0, bread), QStringLiteral(" >") + QString::number(bread + 1));
  r->InBzGrid(7, bread, QStringLiteral("6"));
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->KolSel, -3);
  r->InBzGrid(7, bread, QStringLiteral("x"));
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->KolSel, -3);
  // Packs of goods without a pack size count as pieces; the size shows 1.
  const int milk = rowOf(*r, 4602);
  r->InBzGrid(6, milk, QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(r->BazaItem(milk)->KolSel, -2);
  EXPECT_EQ(r->StGBazaAsString08(2, milk).trimmed(), QStringLiteral("1"));
  r->BazaToBody();
  r->SaveClick();
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  hz.open();
  tl.open();
  const Naklad_1 saved = hz.read(hz.count() - 1);
  EXPECT_EQ(saved.dop_na(), 5);
  double kol = 0;
  for (const Prihod_2& t : ReadDocumentLines(tl, saved)) kol += t.kol();
  EXPECT_DOUBLE_EQ(kol, -5);
  hz.close();
  tl.close();
}

TEST_F(Nakl08, AMissingSourceSaysSoAndANonNumberGivesMinusOne) {
  sell(5);
  auto r = open({-1, true});
  EXPECT_EQ(r->zn.dop_na(), -1);
  EXPECT_EQ(r->StGBaza().Count(), 0);
  const QString t = QString::fromUtf16(FindMessage(208)->text);
  int seen = 0;
  for (const MsgRequest& m : boxes.rec.journal) seen += m.text == t;
  EXPECT_EQ(seen, 1);
}

TEST_F(Nakl08, UnderKamvelTheAnswerNamesTheStoredListOfSales) {
  writeGoods({{4601, QStringLiteral("Хлеб"), 100, 30, 6}, {4602, QStringLiteral("Молоко"), 100, 50}});
  sell(12);
  sell(15);
  sell(16);  // posted, not in the list
  globals().ConfigCode = QStringLiteral("Kamvel");
  QString typed = QStringLiteral(" 12; 15 ");
  const int32_t list = DNumAnswerOf(typed);
  EXPECT_EQ(typed, QStringLiteral("12;15"));
  auto r = open({list, true});
  globals().ConfigCode.clear();
  EXPECT_EQ(r->StGBaza().Count(), 4);  // two lines of each of 12 and 15
  EXPECT_EQ(r->BodySale.size(), 4u);
}

class Nakl08Print : public Nakl08 {
 protected:
  QTemporaryDir pdf;
  void SetUp() override {
    Nakl08::SetUp();
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  }
  void TearDown() override {
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    Nakl08::TearDown();
  }
  std::vector<int> jobs(QStringList* files) const {
    std::vector<int> out;
    for (const auto& j : printer::readPdfJournal(pdf.path())) {
      out.push_back(j.value(QStringLiteral("pages")).toInt());
      *files << j.value(QStringLiteral("file")).toString();
    }
    return out;
  }
};

TEST_F(Nakl08Print, ThirtyOneLinesInTwoSectionsThenTheCorrectedInvoice) {
  writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30, 6, 0, 1, 1}, {4602, QStringLiteral("Молоко"), 10, 50, 0, 0, 1, 2}});
  sell(5);
  auto r = open({5, true});
  // The return: all the bread and one milk, then 29 lines more in two sections.
  auto add = [&](double nn, const QString& name, double kol, double czg, int sek) {
    Prihod_2 t = line(nn, name, kol, czg);
    t.setSek(static_cast<uint8_t>(sek));
    t.setKmp(sek == 1 ? 6 : 0);
    r->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  };
  r->InBzGrid(7, rowOf(*r, 4601), QStringLiteral("5"));
  r->InBzGrid(7, rowOf(*r, 4602), QStringLiteral("1"));
  r->BazaToBody();
  ASSERT_EQ(r->StGBody().Count(), 2);
  for (int i = 0; i < 29; ++i) add(5000 + i, QStringLiteral("Прочее%1").arg(i), -1, 1, i % 2 ? 1 : 2);
  const int before = r->StGBaza().Count();
  r->PrintToPrinter();
  QStringList files;
  const std::vector<int> pages = jobs(&files);
  // Two document sheets (section 1 beside them), a sheet of section 2,
  // then the corrected invoice.
  ASSERT_EQ(pages, (std::vector<int>{3, 1}));
  const QString first = pdfText(files[0], 1), second = pdfText(files[0], 2);
  EXPECT_TRUE(first.contains(QStringLiteral("Требование на возврат"))) << first.toStdString();
  EXPECT_FALSE(first.contains(QStringLiteral("Всего возврат")));
  EXPECT_TRUE(second.contains(QStringLiteral("Всего возврат")));
  const QString corrected = pdfText(files[1], 1);
  // The bread went back whole: only the milk is left, one of two.
  EXPECT_FALSE(corrected.contains(QStringLiteral("Хлеб")));
  EXPECT_TRUE(corrected.contains(QStringLiteral("Молоко"))) << corrected.toStdString();
  ASSERT_EQ(r->BodyIt.size(), 1u);
  EXPECT_DOUBLE_EQ(r->BodyIt[0]->tl.kol(), 1);
  // The print leaves the goods list as the operator had it.
  EXPECT_EQ(r->StGBaza().Count(), before);
}

TEST_F(Nakl08Print, TwentySectionsPrintNineteenOnSevenSheets) {
  sell(5);
  auto r = open({5, true});
  for (int sek = 1; sek <= 20; ++sek) {
    Prihod_2 t = line(6000 + sek, QStringLiteral("Секция%1").arg(sek), -1, 1);
    t.setSek(static_cast<uint8_t>(sek));
    r->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  r->PrintToPrinter();
  QStringList files;
  const std::vector<int> pages = jobs(&files);
  // One document sheet with section 1 beside it, six sheets of sections
  // 2..19; the twentieth has no room.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], 7);
  QString demands;
  for (int p = 2; p <= 7; ++p) demands += pdfText(files[0], p);
  EXPECT_TRUE(pdfText(files[0], 7).contains(QStringLiteral("Секция19")));
  EXPECT_FALSE(demands.contains(QStringLiteral("Секция20")));
  EXPECT_TRUE(pdfText(files[0], 1).contains(QStringLiteral("Секция20")));  // in the document itself
}

TEST_F(Nakl08, TheMenuWindowIsTheReturnEditor) {
  shell::WindowRegistry reg;
  registerCashWindows(reg);
  auto* w = dynamic_cast<TFormNakl08*>(reg.create({QStringLiteral("TFormNakl08"), 12, QString(), nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Накладные на возврат от покупателя")));
  sell(5);
  w->Ret().askNumber = [] { return TDNumAnswer{5, true}; };
  w->Ret().RedNew();
  w->Ret().StGBazaSetData();
  EXPECT_EQ(w->Ret().StGBaza().Count(), 2);
  delete w;
}

// The headers of the return name the organisation of its document type
// (type 5 names organisation -5), and the firm again after the print.
TEST_F(Nakl08Print, TheHeadersNameTheOrganisationOfTheDocumentType) {
  Globals& g = globals();
  g.OrgOfDoc = false;
  g.FirmName = QStringLiteral("ФирмаОсновная");
  TKlientDir& dir = KlientDir();
  dir.StGBufOrg.FreeAll();
  auto org = [&](int32_t n, const QString& name) {
    auto e = std::make_unique<TKlElemOpt>();
    e->Kod = n + 100;
    e->Name = name;
    dir.StGBufOrg.Insert(std::move(e));
  };
  org(3, QStringLiteral("ОргТри"));
  org(-5, QStringLiteral("ОргМинусПять"));
  org(5, QStringLiteral("ОргПять"));
  {
    // The cards of the organisations, at their codes.
    TypedFile<Pk> pk(fileTable().bz_pk);
    pk.rewrite();
    for (int i = 0; i <= 105; ++i) {
      Pk c = Pk::empty();
      c.setAdress(QStringLiteral("Адрес%1").arg(i));
      pk.append(c);
    }
    pk.close();
  }
  sell(5);
  const struct {
    int prov;
    QString name;
  } cases[] = {{3, QStringLiteral("ОргТри")}, {5, QStringLiteral("ОргМинусПять")}, {0, QStringLiteral("ФирмаОсновная")}};
  int job = 0;
  for (const auto& c : cases) {
    auto r = open({5, true});
    r->InBzGrid(7, rowOf(*r, 4601), QStringLiteral("1"));
    r->BazaToBody();
    r->zn.setProv(c.prov);
    r->PrintToPrinter();
    EXPECT_EQ(g.CurOrgNum, 0);
    EXPECT_EQ(r->DocType, 0);
    QStringList files;
    jobs(&files);
    ASSERT_EQ(files.size(), job + 2);
    const QString ret = pdfText(files[job], 1), corrected = pdfText(files[job + 1], 1);
    EXPECT_TRUE(ret.contains(c.name)) << c.prov << ret.toStdString();
    EXPECT_TRUE(corrected.contains(c.name)) << c.prov << corrected.toStdString();
    if (c.prov == 5) {
      EXPECT_FALSE(ret.contains(QStringLiteral("ОргПять")));
    }
    job += 2;
  }
  dir.StGBufOrg.FreeAll();
}

// The window's print button prints the return, not the 07 invoice.
TEST_F(Nakl08Print, ThePrintButtonPrintsTheReturn) {
  TFormNakl08 w;
  sell(5);
  w.Ret().askNumber = [] { return TDNumAnswer{5, true}; };
  w.Ret().RedNew();
  w.Ret().StGBazaSetData();
  w.Ret().InBzGrid(7, rowOf(w.Ret(), 4601), QStringLiteral("2"));
  w.Ret().BazaToBody();
  w.BitBtnPrinter->click();
  QStringList files;
  ASSERT_EQ(jobs(&files).size(), 2u);
  EXPECT_TRUE(pdfText(files[0], 1).contains(QStringLiteral("Требование на возврат")));
}

// The return is the 07 invoice's: its new document, goods headings and a
// header without the payment term.
TEST_F(Nakl08, TheReturnWindowIsThe07InvoiceWithoutAPaymentTerm) {
  TFormNakl08 w;
  TFormNakl07* base = &w;
  ASSERT_NE(base->EdDay, nullptr);
  EXPECT_TRUE(w.EdDay->isHidden());
  EXPECT_TRUE(w.LabDay->isHidden());
  EXPECT_FALSE(w.EdDN2->isHidden());
  EXPECT_EQ(w.StGBaza->Cells(6, 0), QStringLiteral("Кол-во МП"));
  EXPECT_EQ(w.StGBaza->Cells(7, 1), QStringLiteral("выбранно"));
  sell(5);
  w.Ret().askNumber = [] { return TDNumAnswer{5, true}; };
  w.Ret().RedNew();
  // The new return of 07 pays in cash and starts without a discount.
  EXPECT_TRUE(w.Ret().zn.fnal());
  EXPECT_EQ(w.Ret().zn.proc(), 0);
  EXPECT_EQ(w.Ret().zn.dop_na(), 5);
  w.Ret().StGBazaSetData();
  EXPECT_EQ(w.Ret().Texts07.EdDN2, QStringLiteral("5"));
  // The grid shows the return's own cells.
  EXPECT_EQ(w.Ret().StGBazaAsString(3, 0), w.Ret().StGBazaAsString08(3, 0));
}

}  // namespace
}  // namespace lmw::test
