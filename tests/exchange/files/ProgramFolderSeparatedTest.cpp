// The separated text files and the text prints handed to a partner, on a
// data folder the program made itself: the firm's organisation card, the
// buyer 1002 with its INN and KPP and a name with a leading quote, ";", "ё"
// and "№", goods at 0, 10 and 20 % with such names, sold to the buyer on the
// 16th. Every writer of the kind runs from one list and its file is read by
// Python's csv (fixtures/sepread.py) as the partner reads it: each line's
// field count, names, parties, rates and sums against the cards and the
// lines. The invoice's export menu is compared with the list, so a writer
// the menu reaches and the list lacks fails. In both storage modes.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <functional>
#include <set>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/text/StrUtils.h"
#include "common/office/DbfReadBack.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/journal/MagNkl.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklExport.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/invoices/ui/FormNakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/ProgramFolderMoney.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "exchange/files/ui/InvoiceFilesUi.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "goods/price/PriceSetExport.h"
#include "model/goods/BzListRec.h"
#include "reports/stock/orders/EasyZ.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// The cards as entered, and their names as a separated field must carry
// them: a ";" a blank, a leading quote kept.
const QString kBuyer = QStringLiteral("\"Ёлка\"; магазин №1");
const QString kBuyerField = QStringLiteral("\"Ёлка\"  магазин №1");
struct Card {
  double code;
  const char* name;
  const char* field;
  double price, rate, kol;
};
const Card kCards[] = {{1003, "Сок яблочный; 1 л", "Сок яблочный  1 л", 20, 10, 2},
                       {1004, "\"Мишка\" конфеты №2", "\"Мишка\" конфеты №2", 50, 20, 1},
                       {1005, "Ёжик печенье", "Ёжик печенье", 30, 0, 3}};
const Card* cardOf(double code) {
  for (const Card& c : kCards)
    if (c.code == code) return &c;
  return nullptr;
}
QString u(const char* s) { return QString::fromUtf8(s); }

using Rows = QList<QStringList>;

class ProgramFolderSeparated : public ProgramFolderExchange {
 protected:
  ScopedFileDialogRecorder dialogs;
  QString out;
  int32_t n = 0;  // the invoice of the 16th
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exchange::InstallInvoiceFileOps();
    out = tmp.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    ASSERT_NE(EnterFirmAndBuyerDetails(), 0);
    {
      Pk org = KlientDir().AttrOrg(1);
      org.setOkkod01(QStringLiteral("Иванова Ё.П."));  // the chief accountant
      ASSERT_TRUE(SaveKlRecord(4, org));
      Pk c = ReadCard(fileTable().klient, 1002);
      c.setName(kBuyer);
      c.setPrim3(QStringLiteral("KNT0001;0042"));
      ASSERT_TRUE(SaveKlRecord(2, c));
      InstallKlientDir();
      KlientDir().ClearReadFlags();
    }
    for (const Card& c : kCards) {
      ASSERT_EQ(AddCardAsListDoes(u(c.name), c.price), c.code);
      EditCards(c.code, [&](Baz& b) { b.setPnds(c.rate); });
    }
    day(16);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("10"), 1001), 5);
    std::map<double, QString> kol;
    for (const Card& c : kCards) kol[c.code] = QString::number(c.kol);
    ASSERT_NO_FATAL_FAILURE(sell(kol, 1002));
    n = 4;  // after the two of the 14th and 15th to the buyer and the one-time buyer's
  }
  void toSql() {
    const QJsonObject numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 4);
    MoveMoneyAsTheWindowDoes();
    KlientDir().Init();
    n = numbers[QStringLiteral("2024-03-16/1002")].toInt();
  }
  Rows read(const QString& file, const char* delim, const char* enc = "cp1251", const char* mode = "csv") const {
    Rows rows;
    const QByteArray json = runFixture({fixturePath(QStringLiteral("exchange/files/fixtures/sepread.py")),
                                        QLatin1String(mode), file, QLatin1String(delim), QLatin1String(enc)});
    for (const QJsonValue& r : QJsonDocument::fromJson(json).array()) {
      QStringList v;
      for (const QJsonValue& c : r.toArray()) v << c.toString();
      rows << v;
    }
    EXPECT_FALSE(rows.isEmpty()) << file.toStdString();
    return rows;
  }
  void check(bool sql);
};

// A line's goods fields against its card: the name and the figures at the
// given places (-1: not in the layout). A tab-separated file keeps a ";".
struct Places {
  int count, code, name, kol, price, rate;
  bool tab = false;
};
void goodsLine(const QStringList& r, const Places& p, const char* writer) {
  SCOPED_TRACE(std::string(writer) + ": " + r.join(QLatin1Char('|')).toStdString());
  ASSERT_EQ(r.size(), p.count);
  const Card* c = cardOf(r[p.code].trimmed().toDouble());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(r[p.name].trimmed(), p.tab ? u(c->name) : u(c->field));
  if (p.kol >= 0) { EXPECT_DOUBLE_EQ(r[p.kol].trimmed().toDouble(), c->kol); }
  if (p.price >= 0) { EXPECT_DOUBLE_EQ(r[p.price].trimmed().toDouble(), c->price); }
  if (p.rate >= 0) { EXPECT_DOUBLE_EQ(r[p.rate].trimmed().toDouble(), c->rate); }
}

void ProgramFolderSeparated::check(bool sql) {
  if (sql) { ASSERT_NO_FATAL_FAILURE(toSql()); }
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.Find(3, n);
  ASSERT_EQ(nk.zn.n(), n);
  ASSERT_EQ(nk.zn.kod(), 1002);
  ASSERT_EQ(nk.StGBody().Count(), 3);
  const QString N = QString::number(n);
  auto each = [](const Rows& rows, const std::function<void(const QStringList&)>& f) {
    for (const QStringList& r : rows) f(r);
  };
  // The accounting export of March, run once for its two files.
  auto buh = [&] {
    exchange::TExpBuh7 e;
    e.cond.UseNkl = e.cond.UsePrh = e.cond.UseAc = true;
    e.opt.CodeShAcNal = globals().DefShMoney;
    e.opt.WorkNal = true;
    e.cond.DtB = EncodeDateSafe(1, 3, 24);
    e.cond.DtE = EncodeDateSafe(17, 3, 24);
    e.cond.Dir = out + QStringLiteral("/buh");
    QDir().mkpath(e.cond.Dir);
    e.Work();
  };

  struct Writer {
    const char* name;  // the invoice menu's operation, or the writer's own name
    std::function<QString()> run;
    const char* delim;
    const char* enc;
    std::function<void(const Rows&)> check;
    const char* mode = "csv";
  };
  const std::vector<Writer> writers = {
      {"ExportToTxt",
       [&] {
         dialogs.rec.queueFile(out + QStringLiteral("/inv.txt"));
         RunNaklExchangeOp(nk, QStringLiteral("ExportToTxt"), false);
         return out + QStringLiteral("/inv.txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 3);
         each(rows, [](const QStringList& r) { goodsLine(r, {8, 4, 0, 3, 2, -1}, "ExportToTxt"); });
       }},
      {"ExportToTorizel",
       [&] {
         dialogs.rec.queueFile(out + QStringLiteral("/nil"));
         RunNaklExchangeOp(nk, QStringLiteral("ExportToTorizel"), false);
         return out + QLatin1Char('/') + N + QStringLiteral(".tsv");
       },
       "TAB", "cp1251",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 4);
         EXPECT_EQ(rows[0].size(), 17);
         each(rows.mid(1), [&](const QStringList& r) {
           goodsLine(r, {17, 8, 7, 10, 11, 12, true}, "ExportToTorizel");
           if (r.size() != 17) return;
           EXPECT_EQ(r.mid(2, 5), (QStringList{"3664000001", "Фирма", "7705000005", kBuyer,
                                               "Москва, ул. Садовая, 5"}));
         });
       }},
      {"ExportToPelvar",
       [&] {
         dialogs.rec.queueFile(out + QStringLiteral("/nil"));
         RunNaklExchangeOp(nk, QStringLiteral("ExportToPelvar"), false);
         return out + QStringLiteral("/0042_KNT0001_") + N + QStringLiteral(".txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 4);
         EXPECT_EQ(rows[0].size(), 8);
         EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 180);  // 2 × 20 + 50 + 3 × 30
         std::multiset<double> rates, sums;
         for (const QStringList& r : rows.mid(1)) {
           EXPECT_EQ(r.size(), 8) << r.join(QLatin1Char('|')).toStdString();
           if (r.size() != 8) continue;
           rates.insert(r[7].toDouble());
           sums.insert(r[3].toDouble());
         }
         EXPECT_EQ(rates, (std::multiset<double>{0, 10, 20}));
         EXPECT_EQ(sums, (std::multiset<double>{40, 50, 90}));
       }},
      // The handheld order file by barcodes is read back by the import by
      // barcodes, which takes its fields as they stand (its names in 866).
      {"SaveToFileOnName6",
       [&] {
         dialogs.rec.queueFile(out + QStringLiteral("/bar.txt"));
         RunNaklExchangeOp(nk, QStringLiteral("SaveToFileOnName6"), true);
         return out + QStringLiteral("/bar.txt");
       },
       ";", "cp866",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 3);
         each(rows, [](const QStringList& r) { goodsLine(r, {9, 0, 1, 2, 4, -1}, "SaveToFileOnName6"); });
       },
       "raw"},
      {"MenuSaveToFile",
       [&] {
         TNaklExport ex(nk);
         ex.saveDialog = [&](const QString&) { return out + QStringLiteral("/docum.txt"); };
         ex.MenuSaveToFileClick();
         return out + QStringLiteral("/docum.txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 6);
         EXPECT_EQ(rows[1], (QStringList{N, QStringLiteral("16.03.24"), kBuyerField, QString()}));
         each(rows.mid(3), [](const QStringList& r) { goodsLine(r, {15, 0, 1, 2, 4, 8}, "MenuSaveToFile"); });
       }},
      {"1sb2006",
       [&] {
         buh();
         return out + QStringLiteral("/buh/1sb2006.txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         int buyer = 0;
         for (const QStringList& r : rows) {
           EXPECT_EQ(r.size(), 17) << r.join(QLatin1Char('|')).toStdString();
           if (r.size() != 17 || r[1] != QLatin1String("1002")) continue;
           ++buyer;
           EXPECT_EQ(r.mid(13), (QStringList{"ООО \"Покупатель\"", "7705000005", "770501001", kBuyerField}));
         }
         EXPECT_EQ(buyer, 3);  // the invoices of the 14th, 15th and 16th
       }},
      {"1sb2007",
       [&] {
         buh();
         return out + QStringLiteral("/buh/1sb2007.txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         int goods = 0, money = 0;
         QString head;
         for (const QStringList& r : rows) {
           // A goods record belongs to the header above it.
           const QString tag = r.value(0);
           if (tag != QStringLiteral("Т")) head = tag == QStringLiteral("РТ") ? r.value(3) : QString();
           if (tag == QStringLiteral("РТ")) {
             EXPECT_EQ(r.size(), 7) << r.join(QLatin1Char('|')).toStdString();
             if (head == QLatin1String("1002")) { EXPECT_EQ(r.value(4), kBuyerField); }
           } else if (tag == QStringLiteral("Т") && head == QLatin1String("1002") && r.value(1).toDouble() > 1002) {
             ++goods;
             goodsLine(r, {10, 1, 2, 4, 5, 6}, "1sb2007");
           } else if (tag == QStringLiteral("НЛ")) {
             ++money;
             // The buyer pays 200 of the 14th's invoice into the till.
             EXPECT_EQ(r, (QStringList{"НЛ", r.value(1), r.value(2), "1002", kBuyerField, "ПРХ", "200.00",
                                       "7705000005", "770501001", QString()}));
           }
         }
         EXPECT_EQ(goods, 3);
         EXPECT_EQ(money, 1);
       }},
      {"EasyZ",
       [&] {
         reports::TRepEasyZ z;
         for (const Card& c : kCards) {
           auto r = std::make_unique<TRecSimpZ>();
           r->NN = int32_t(c.code);
           r->Name = u(c.name);
           r->ZCen = c.price;
           r->KolZ = c.kol;
           r->Name51 = QString::number(c.code);
           z.StGRep.push_back(std::move(r));
         }
         z.SaveOrderFile(out + QStringLiteral("/Заказ по кодам.txt"));
         return out + QStringLiteral("/Заказ по кодам.txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 3);
         each(rows, [](const QStringList& r) { goodsLine(r, {7, 4, 0, 3, 2, -1}, "EasyZ"); });
       }},
      {"PriceSetListing",
       [&] {
         std::vector<TPriceRec> rows;
         TypedFile<Baz> baza(fileTable().baza);
         baza.open();
         for (qint64 i = 1; i < baza.count(); ++i) {
           const Baz b = baza.read(i);
           if (const Card* c = cardOf(b.model())) rows.push_back(TPriceRec::Create02(b, c->price));
         }
         baza.close();
         EXPECT_EQ(rows.size(), 3u);
         goods::PriceSetMakeView(QString(), rows, out + QStringLiteral("/auto_ps.txt"));
         return out + QStringLiteral("/auto_ps.txt");
       },
       ";", "cp1251",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 3);
         each(rows, [](const QStringList& r) { goodsLine(r, {10, 4, 0, -1, 2, -1}, "PriceSetListing"); });
       }},
      // The listing as the handheld takes it: the data-set step's rows.
      {"PriceSetHandheld",
       [&] {
         const QStringList lines = goods::PriceSetMakeView(QString(), {}, out + QStringLiteral("/none.txt"));
         EXPECT_TRUE(lines.isEmpty());
         QStringList listing;
         for (const Card& c : kCards)
           listing << SeparatedFileText(u(c.name), QLatin1Char(';')) + QStringLiteral(";5;") +
                          QString::number(c.price, 'f', 2) + QStringLiteral(";;") + QString::number(c.code) +
                          QStringLiteral(";;1;;1;");
         goods::PriceSetWriteHandheld(listing, 1, out + QStringLiteral("/rows.txt"), out + QStringLiteral("/acc.txt"),
                                      out + QStringLiteral("/price.zz"), false);
         return out + QStringLiteral("/price.zz");
       },
       "Baza", "",
       [&](const Rows& rows) {
         ASSERT_EQ(rows.size(), 3);
         each(rows, [](const QStringList& r) { goodsLine(r, {19, 4, 0, -1, 2, -1}, "PriceSetHandheld"); });
       },
       "zz"},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const QString file = w.run();
    const Rows rows = read(file, w.delim, w.enc, w.mode);
    w.check(rows);
  }

  // The invoice's export menu: every row is a writer of the list, or of a
  // kind with its own table (DBF layouts, XML documents, the QR print).
  const std::set<QString> otherKinds = {"ExportToDBF1", "ExportToDBF2", "ExportToDBF3", "ExportToDBF4",
                                        "ExportToDQV",  "ExportToEDI",  "ExportToKanta", "ExportToQR"};
  std::set<QString> listed;
  for (const Writer& w : writers) listed.insert(u(w.name));
  TFormNakl form;
  auto* menu = form.PMCen->findChild<QMenu*>(QStringLiteral("MenuGroupExport"));
  ASSERT_NE(menu, nullptr);
  const auto saved = naklExchangeOps();
  QStringList reached;
  for (const auto& [op, f] : saved)
    naklExchangeOps()[op] = [&reached, name = op](TNakl&, bool) { reached << name; };
  for (QAction* a : menu->actions()) {
    reached.clear();
    a->trigger();
    ASSERT_EQ(reached.size(), 1) << a->objectName().toStdString();
    EXPECT_TRUE(listed.count(reached[0]) || otherKinds.count(reached[0]))
        << "a separated writer the list lacks: " << reached[0].toStdString();
  }
  naklExchangeOps() = saved;
}

TEST_F(ProgramFolderSeparated, EveryWriterKeepsItsFieldsFile) { check(false); }
TEST_F(ProgramFolderSeparated, EveryWriterKeepsItsFieldsSql) { check(true); }

// The document's own organisation: the cash-mode DBF for the buyer's
// accounting, the invoice's print forms, the post DBF's name and the cash
// receipt order printed from the journal name the firm of the invoice's
// organisation card (its INN, KPP, name, chief accountant), not the client
// card that shares the code; an invoice of the second organisation names
// the second.
TEST_F(ProgramFolderSeparated, TheDocumentsOrganisationIsItsOrganisationCard) {
  Pk second;
  ASSERT_EQ(AddKlRecord(4, 0, 0, second), KlAddResult::Added);
  second.setName(QStringLiteral("Вторая фирма"));
  second.setInn(QStringLiteral("3664000002"));
  second.setOkkod01(QStringLiteral("Петров П.П."));
  ASSERT_TRUE(SaveKlRecord(4, second));
  KlientDir().ClearReadFlags();
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.Find(3, n);
  ASSERT_EQ(nk.zn.n(), n);
  ASSERT_EQ(nk.zn.org_code(), 0);
  const QString path = ExportDBF_SB(nk, out);
  const QJsonObject dbf = ReadWithDbfread(path, QString());
  const QJsonArray fields = dbf[QStringLiteral("fields")].toArray();
  auto at = [&](const QJsonArray& rec, const char* name) {
    for (int i = 0; i < fields.size(); ++i)
      if (fields[i].toArray()[0].toString() == QLatin1String(name)) return rec[i].toString();
    return QStringLiteral("<none>");
  };
  const QJsonArray recs = dbf[QStringLiteral("records")].toArray();
  ASSERT_EQ(recs.size(), 3);
  for (const QJsonValue& r : recs) {
    EXPECT_EQ(at(r.toArray(), "INNPOST"), QStringLiteral("3664000001"));
    EXPECT_EQ(at(r.toArray(), "NAMEPOST"), QStringLiteral("Фирма"));
    EXPECT_EQ(at(r.toArray(), "INNPOK"), QStringLiteral("7705000005"));
  }

  // The invoice's print forms and the post DBF's name take the same card.
  {
    TNaklPrint pr(nk);
    for (const auto& [field, want] : {std::pair{"org_inn", "3664000001"}, std::pair{"org_kpp", "366401001"}}) {
      QVariant v;
      ASSERT_TRUE(pr.FRDataSetZGetValue(QString::fromLatin1(field), v)) << field;
      EXPECT_EQ(v.toString().trimmed(), QString::fromLatin1(want)) << field;
    }
    TNaklExport ex(nk);
    EXPECT_TRUE(ex.PostFileName().startsWith(QStringLiteral("3664000001_"))) << ex.PostFileName().toStdString();
  }

  TMagNkl m;
  m.SetDefaultRange(fromQDate(QDate(2024, 3, 16)));
  {
    FlatStoreLocker lock(FlatLockRead);
    m.SetData();
  }
  size_t row = m.Rows.size();
  for (size_t i = 0; i < m.Rows.size(); ++i)
    if (m.Rows[i].Rec.n() == n) row = i;
  ASSERT_LT(row, m.Rows.size());
  const TDateTime today = fromQDate(QDate(2024, 3, 16));
  for (int org : {0, 1}) {
    SCOPED_TRACE(org);
    m.Rows[row].Rec.setOrg_code(static_cast<uint8_t>(org));
    const QStringList l = m.PkoReceiptLines(row, 0, 0, 0, today);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0], org == 0 ? QStringLiteral("Фирма") : QStringLiteral("Вторая фирма"));
    EXPECT_TRUE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Главный бухгалтер ___________ /") +
                                                   (org == 0 ? QStringLiteral("Иванова Ё.П.") : QStringLiteral("Петров П.П."))))
        << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m.PkoRegistrationLines(row, 0, 0, 0, today).value(0), l[0]);
  }
}

}  // namespace
}  // namespace lmw::test
