// The warehouse stock report over a small store worked out by hand: batches
// merged and kept apart, sales within five days, receipts by batch, the
// filter of sold-out batches, the sell-by marks, the row buffer (kept for
// the same conditions only, the account included) and the window from its
// class with its search and colours; the zero and single stock kinds and
// the negative stock list.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QCoreApplication>
#include <QTabWidget>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>

#include "base/text/CodePage.h"
#include "common/office/ReportFrame.h"
#include "base/SharedBuffers.h"
#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/OstNil.h"
#include "reports/stock/OstBatch.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormRepOstBatch.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

using reports::TRepOstSpec;

// Today is 15.03.2024 (45366); the sale date 14.03.2024.
const char* const kOstBatchStore = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 7001, "name": "Бумага", "sek": 1, "ps": 1002, "z_c": 3, "p_c": 4, "dt_pr": 440301, "kol": {"1": 5}},
    {"model": 7001, "name": "Бумага", "sek": 1, "ps": 1002, "z_c": 3, "p_c": 4, "dt_pr": 440301, "kol": {"1": 2}},
    {"model": 7001, "name": "Бумага", "sek": 1, "ps": 1002, "z_c": 3, "p_c": 4, "dt_pr": 440305, "kol": {"2": 1}},
    {"model": 7002, "name": "Клей", "sek": 2, "ps": 1003, "z_c": 2, "p_c": 3, "dt_pr": 440310, "dat_real": 45396,
     "kol": {"1": 3}},
    {"model": 7003, "name": "Молоко", "sek": 1, "ps": 1002, "z_c": 1, "p_c": 2, "dt_pr": 440311, "dat_real": 45365,
     "mip2": 6, "kol": {"1": 1, "2": 9}},
    {"model": 7004, "name": "Сок", "sek": 1, "ps": 1002, "z_c": 1, "p_c": 2, "kol": {"2": 4}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "d": 14, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "sek": 1, "dt_pr": 440301, "kol": 2, "dat_real": 0},
      {"nn": 7008, "name": "Вода", "pst": 1002, "sek": 1, "dt_pr": 440312, "kol": 4, "cz": 5, "cen": 6, "dat_real": 0}]},
    {"n": 2, "f1": 1, "f2": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "sek": 1, "dt_pr": 440305, "kol": 1, "dat_real": 0},
      {"nn": 7005, "name": "Чай", "pst": 1004, "sek": 1, "dt_pr": 440309, "kol": 3, "dat_real": 0}]},
    {"n": 3, "f1": 1, "f2": 1, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 7006, "name": "Мыло", "pst": 1002, "sek": 1, "kol": 1, "dat_real": 0}]},
    {"n": 4, "f1": 0, "f2": 1, "d": 14, "m": 3, "g": 24, "lines": [
      {"nn": 7002, "name": "Клей", "pst": 1003, "sek": 2, "dt_pr": 440310, "kol": 1}]}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "d": 1, "m": 1, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "dt_pr": 440301, "kol": 10},
      {"nn": 7007, "name": "Ручка", "pst": 1002, "kol": 3},
      {"nn": 7005, "name": "Чай", "pst": 1004, "dt_pr": 440309, "kol": 6}]},
    {"n": 2, "f1": 1, "f2": 0, "d": 1, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "dt_pr": 440301, "kol": 50}]}
  ]
})";

struct OstBatchNames : test::AccountNames {
  OstBatchNames() : AccountNames({{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин")},
                                              {1002, QStringLiteral("Хлебозавод")}, {1003, QStringLiteral("Химпром")},
                                              {1004, QStringLiteral("Чайный дом")}}) {}
};

struct OstBatchEnv {
  test::ReportEnv env;
  OstBatchNames names;
  QTemporaryDir dir;
  explicit OstBatchEnv(const char* store = kOstBatchStore) {
    globals().KSMax = 5;
    globals().DefShSkl = 1;
    AssignFileNames();
    test::writeStockStore(dir, "ost.json", store);
    ClearOstSpecBuf();
    ClearOstSpecPstBuf();
  }
};

// The rows before the print.
template <class Base>
struct OstBatchProbe : Base {
  QStringList rows;
  void Print() override {
    rows.clear();
    for (const auto& r : this->StGRep)
      rows << QStringLiteral("%1 s%2 kl=%3 pr=%4 sale=%5 z=%6")
                  .arg(int(r->b.model()))
                  .arg(r->b.sek())
                  .arg(r->b.kl())
                  .arg(r->KolPr)
                  .arg(r->KolSale)
                  .arg(this->Znak(r->b));
    Base::Print();
  }
};

struct Run {
  QStringList rows;
  bool readStore = false;
};
Run ostBatchRun(int32_t sh, int32_t sek = -1) {
  OstBatchProbe<TRepOstSpec> v;
  v.FormCreate();
  v.Sh = sh;
  v.SelSek = sek;
  v.Work();
  return {v.rows, v.readStore};
}

TEST(OstSpec, BatchesSalesAndReceiptsByHand) {
  OstBatchEnv e;
  OstBatchProbe<TRepOstSpec> v;
  v.FormCreate();
  v.Sh = 1;
  v.Work();
  EXPECT_EQ(v.DatSale, 45365);  // before noon: yesterday
  // Two cards of one batch merged (5 + 2); the batch sold four days before
  // without stock dropped since the goods has stock; Вода sold on the day
  // without a batch; Чай sold four days before kept with its receipt; the
  // sale of six days before and the unposted documents ignored.
  EXPECT_EQ(v.rows.join('\n').toStdString(),
            "7001 s1 kl=7 pr=10 sale=2 z= \n"
            "7008 s1 kl=0 pr=0 sale=4 z= \n"
            "7003 s1 kl=1 pr=0 sale=0 z=Б\n"
            "7005 s1 kl=0 pr=6 sale=0 z= \n"
            "7002 s2 kl=3 pr=0 sale=0 z=*");
  EXPECT_EQ(v.PrintFN, QStringLiteral("ost_spec-FormRepOstSpec.txt"));
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN));
  const QStringList l = text.split(QStringLiteral("\r\n"));
  ASSERT_GT(l.size(), 14);
  EXPECT_EQ(l[1], QString());
  EXPECT_EQ(l[2], QStringLiteral(" Остатки товаров на складе Склад/1/ на 15.03.24"));
  EXPECT_EQ(l[3], QStringLiteral(" продажи за 14.03.24"));
  EXPECT_EQ(l[5], QStringLiteral("   Код") + QStringLiteral("Наименование товара").rightJustified(49) +
                      QStringLiteral(" Зак.цен  Уч.цен МП 2 Остаток  Приход Прод/дн Дата пр.   КП      Поставщик"));
  EXPECT_EQ(l[7], QLatin1Char('+') + QString(127, '-') + QLatin1Char('+'));
  EXPECT_EQ(l[8], QStringLiteral("      *** Секция 1"));
  EXPECT_EQ(l[9], QStringLiteral("  7001  ") + QStringLiteral("Бумага").leftJustified(47) +
                      QStringLiteral("    3.00    4.00    1       7      10       2 01.03.24 1002 Хлебозавод    "));
  EXPECT_EQ(l[11], QStringLiteral("  7003Б ") + QStringLiteral("Молоко").leftJustified(47) +
                       QStringLiteral("    1.00    2.00    6       1      -       -  11.03.24 1002 Хлебозавод    "));
  EXPECT_EQ(l[13], QLatin1Char('+') + QString(127, '-') + QLatin1Char('+'));
  EXPECT_EQ(l[14], QStringLiteral("      *** Секция 2"));
  // The table: marks in the code column.
  ASSERT_EQ(v.StGrid.rows, 6);
  EXPECT_EQ(v.StGrid.cell(1, 3), QStringLiteral("7003 <Б>"));
  EXPECT_EQ(v.StGrid.cell(1, 5), QStringLiteral("7002 <*>"));
  EXPECT_EQ(v.StGrid.cell(0, 5), QStringLiteral(" 5"));
  EXPECT_EQ(v.StGrid.cell(9, 1), QStringLiteral(" 01.03.24"));
  EXPECT_EQ(v.StGrid.cell(11, 1), QStringLiteral("Хлебозавод"));
  EXPECT_EQ(v.InfoLog(), QStringLiteral("С = Склад/1/ Секц. = -1"));
}

// The print's file is written while the grid is made: a full disk still
// fails the run with the write's message, after the grid, and a run again
// on a sound file writes the text the window shows, byte for byte.
TEST(OstSpec, AFullDiskFailsTheRunAtItsPrint) {
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  OstBatchEnv e;
  const QString path = globals().DirTemp + QStringLiteral("/ost_spec-FormRepOstSpec.txt");
  QFile::remove(path);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path));
  TRepOstSpec v;
  v.FormCreate();
  v.Sh = 1;
  std::string error;
  try {
    v.Work();
  } catch (const std::exception& x) {
    error = x.what();
  }
  EXPECT_EQ(error, "report file write failed");
  EXPECT_FALSE(RepTextFile().isOpen());
  ASSERT_TRUE(QFile::remove(path));
  v.Work();
  ASSERT_GT(v.MemoPrint.size(), 10);
  EXPECT_EQ(v.StGrid.rows, 6);
  QByteArray want;
  for (const QString& l : v.MemoPrint) want += cp::toCp1251(l) + "\r\n";
  EXPECT_EQ(test::readFile(path), want);
}

// A code of more than six digits pushes the line on, a name longer than its
// column is cut in the text and whole in the grid, and a second run over
// the first one's lines and cells shows the same.
TEST(OstSpec, ALongCodeAndNameKeepTheirWidths) {
  OstBatchEnv e(R"({
    "whole": true, "ks": 5,
    "stock": [
      {"model": 12345678, "name": "Печенье овсяное с изюмом и орехами, в коробке по двенадцать штук", "sek": 1,
       "ps": 1002, "z_c": 3, "p_c": 4, "dt_pr": 440301, "kol": {"1": 5}}
    ]
  })");
  const QString name = QStringLiteral("Печенье овсяное с изюмом и орехами, в коробке по двенадцать штук");
  TRepOstSpec v;
  for (int run = 0; run < 2; ++run) {
    ClearOstSpecBuf();
    v.FormCreate();
    v.Sh = 1;
    v.Work();
    ASSERT_EQ(v.MemoPrint.size(), 12);
    EXPECT_EQ(v.MemoPrint[9], QStringLiteral("12345678  ") + name.left(47) +
                                  QStringLiteral("    3.00    4.00    1       5      -       -  01.03.24 1002 Хлебозавод    "));
    ASSERT_EQ(v.StGrid.rows, 2);
    EXPECT_EQ(v.StGrid.cell(0, 1), QStringLiteral(" 1"));
    EXPECT_EQ(v.StGrid.cell(1, 1), QStringLiteral("12345678"));
    EXPECT_EQ(v.StGrid.cell(2, 1), name);
    EXPECT_EQ(v.StGrid.cell(10, 1), QStringLiteral(" 1002"));
  }
}

TEST(OstSpec, SectionAndAllAccounts) {
  OstBatchEnv e;
  EXPECT_EQ(ostBatchRun(1, 2).rows.join('\n').toStdString(), "7002 s2 kl=3 pr=0 sale=0 z=*");
  // All accounts: the second batch of paper has stock now, so its sale of
  // four days before stays a row; juice appears.
  const QString all = ostBatchRun(-1).rows.join('\n');
  EXPECT_TRUE(all.contains(QStringLiteral("7001 s1 kl=1 pr=0 sale=0")));
  EXPECT_TRUE(all.contains(QStringLiteral("7003 s1 kl=10")));
  EXPECT_TRUE(all.contains(QStringLiteral("7004 s1 kl=4")));
}

TEST(OstSpec, SellByMarks) {
  const struct {
    double real;
    const char* mark;
  } cases[] = {{45366 + 40, "*"}, {45366 - 40, "Б"}, {45366 + 41, " "}, {45365, "Б"},
               {45366, "*"},      {36526, " "},      {0, " "},          {45366 - 41, "Б"}};
  for (const auto& c : cases) {
    Baz b;
    b.setDat_real(c.real);
    EXPECT_EQ(TRepOstSpec::Znak(b, 45366), QString::fromUtf8(c.mark)) << c.real;
  }
}

TEST(OstSpec, ConditionTexts) {
  test::ReportEnv env;
  TRepOstSpec v;
  EXPECT_EQ(v.ReadDatSale(QStringLiteral("12.03.24")), 45363);
  EXPECT_EQ(v.ReadDatSale(QStringLiteral("  .  .  ")), 45366);
  EXPECT_EQ(v.ReadDatSale(QStringLiteral("31.02.24")), 45366);
  EXPECT_EQ(TRepOstSpec::ReadSelSek(QString()), -1);
  EXPECT_EQ(TRepOstSpec::ReadSelSek(QStringLiteral("x")), -1);
  EXPECT_EQ(TRepOstSpec::ReadSelSek(QStringLiteral(" 3 ")), 3);
  EXPECT_EQ(TRepOstSpec::FString(7001, 1002, 440301), QString::fromUtf8("7\u00a0001.00_1002_440301"));
}

// The data folder moved away: a run that reads the store fails.
struct StoreAway {
  QString from, to;
  StoreAway() : from(globals().DirBase + QStringLiteral("/dat")), to(from + QStringLiteral(".away")) {
    QDir().rename(from, to);
  }
  ~StoreAway() { QDir().rename(to, from); }
};

TEST(OstSpec, BufferServesTheSameConditionsForNinetyMinutes) {
  OstBatchEnv e;
  const QString first = ostBatchRun(1).rows.join('\n');
  {
    StoreAway away;
    auto again = ostBatchRun(1);
    EXPECT_FALSE(again.readStore);
    EXPECT_EQ(again.rows.join('\n'), first);
    e.env.time.clock.advanceMs(89 * 60 * 1000);
    EXPECT_FALSE(ostBatchRun(1).readStore);
    // Another account, section or date reads the store again.
    EXPECT_ANY_THROW(ostBatchRun(2));
    EXPECT_ANY_THROW(ostBatchRun(1, 1));
    OstBatchProbe<TRepOstSpec> d;
    d.FormCreate();
    d.Sh = 1;
    d.DatSale -= 1;
    EXPECT_ANY_THROW(d.Work());
    // The lock and the progress window are released on the failure.
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
  e.env.time.clock.advanceMs(60 * 1000);
  auto late = ostBatchRun(1);
  EXPECT_TRUE(late.readStore);
  // Another account is not served from the buffer of the first.
  auto other = ostBatchRun(2);
  EXPECT_TRUE(other.readStore);
  EXPECT_NE(other.rows.join('\n'), first);
  ClearOstSpecBuf();
  EXPECT_TRUE(ostBatchRun(2).readStore);
}

TEST(OstSpec, ProgressWindowHiddenWhenTheStoreFails) {
  OstBatchEnv e;
  StoreAway away;
  TRepOstSpec v;
  v.FormCreate();
  int shown = 0;
  v.video = [&](bool on) { shown += on ? 1 : -1; };
  EXPECT_ANY_THROW(v.Work());
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(v.StGRep.empty());
}

TEST(OstSpec, SearchTextAndRows) {
  reports::RepGrid g;
  g.resize(4, 3);
  g.cell(2, 1) = QStringLiteral("Бумага");
  g.cell(2, 2) = QStringLiteral("Молоко \"Д\"");
  g.cell(2, 3) = QStringLiteral("молоко");
  reports::GridFind f;
  f.key(QChar(u'м'), false);
  f.key(QChar(u'о'), false);
  EXPECT_EQ(f.find(g, 2), 2);
  for (QChar c : QStringLiteral("локо \"д")) f.key(c, false);
  EXPECT_EQ(f.text, QStringLiteral("молоко \"д"));
  EXPECT_EQ(f.find(g, 2), 2);
  f.key(QChar(), true);
  f.key(QChar(), true);
  f.key(QChar(), true);
  EXPECT_EQ(f.text, QStringLiteral("молоко"));
  f.key(QChar(u'x'), false);
  EXPECT_EQ(f.find(g, 2), -1);
  f.key(QChar(u'ё'), false);  // not among the search characters
  EXPECT_TRUE(f.text.isEmpty());
  EXPECT_EQ(f.find(g, 2), -1);
}

TEST(OstSpec, TheWindowRunsFromItsMenuClass) {
  OstBatchEnv e;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepOstSpec"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepOstSpec*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Остатки товаров на складе"));
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Склад"));
  EXPECT_EQ(w->MEDatSale->text(), QStringLiteral("14.03.24"));
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("  7001  Бумага")));
  ASSERT_EQ(w->StGrid->rowCount(), 6);
  // Colours: the passed and the near sell-by dates red.
  EXPECT_EQ(w->StGrid->item(3, 1)->background().color(), QColor(Qt::red));
  EXPECT_EQ(w->StGrid->item(5, 1)->background().color(), QColor(Qt::red));
  EXPECT_EQ(w->StGrid->item(1, 1)->background().style(), Qt::NoBrush);
  // The search in the name column.
  w->StGrid->setCurrentCell(1, 2);
  w->StGridKeyPress(QChar(u'ч'), false);
  EXPECT_EQ(w->StGrid->currentRow(), 4);
  EXPECT_EQ(w->StGrid->item(0, 2)->text(), QStringLiteral("ч"));
  w->StGrid->setCurrentCell(4, 6);
  EXPECT_TRUE(w->StFind.text.isEmpty());
  EXPECT_EQ(w->StGrid->item(0, 2)->text(), QString());
  // A section typed in the edit: the second run, in the first one's memory,
  // shows only its own rows.
  w->EdSelSek->setText(QStringLiteral("2"));
  w->ButtonWork->click();
  EXPECT_EQ(w->StGrid->rowCount(), 2);
  EXPECT_EQ(w->Rep->StGrid.rows, 2);
  EXPECT_EQ(w->Rep->MemoPrint.count(QStringLiteral("      *** Секция 2")), 1);
  EXPECT_EQ(w->Rep->MemoPrint.count(QStringLiteral("      *** Секция 1")), 0);
  // The window keeps its report's memory while open; closing it deletes the
  // window and the report with it.
  EXPECT_GT(w->Rep->KeptBytes(), 0u);
  QPointer<QObject> open(o.release());
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
}

// ---- zero and single stock ----

// One goods in three batches summing to 1 and sold on the day; one at zero
// without movement; one at zero returned to the supplier on the day; one
// with minimum 3 at 3; one with no minimum at 1.
const char* const kNil = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 8001, "name": "Вилка", "sek": 1, "p_c": 10, "kol": {"1": 0.5}},
    {"model": 8001, "name": "Вилка", "sek": 1, "p_c": 10, "dt_pr": 440301, "kol": {"1": 0.25}},
    {"model": 8001, "name": "Вилка", "sek": 1, "p_c": 10, "dt_pr": 440302, "kol": {"1": 0.25}},
    {"model": 8002, "name": "Ложка", "sek": 1, "p_c": 5, "kol": {"1": 0}},
    {"model": 8003, "name": "Нож", "sek": 2, "p_c": 7, "kol": {"1": 0, "2": -2}},
    {"model": 8004, "name": "Тарелка", "sek": 1, "p_c": 20, "min_kl": 3, "kol": {"1": 3, "3": -1}},
    {"model": 8005, "name": "Чашка", "sek": 1, "p_c": 8, "kol": {"1": 1}},
    {"model": 8006, "name": "Блюдо", "sek": 1, "p_c": 9, "kol": {"1": 0}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "d": 14, "m": 3, "g": 24, "lines": [
      {"nn": 8001, "kol": 1}, {"nn": 8004, "kol": 2}, {"nn": 8005, "kol": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "d": 13, "m": 3, "g": 24, "lines": [{"nn": 8002, "kol": 1}]}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "d": 14, "m": 3, "g": 24, "lines": [
      {"nn": 8003, "kol": -1}, {"nn": 8006, "kol": 4}]}
  ]
})";

QStringList nilRows(int vid) {
  reports::TRepOstNil v;
  v.FormCreate();
  v.Vid = vid;
  v.Work();
  QStringList rows;
  for (const QString& l : v.MemoPrint)
    if (l.startsWith(QStringLiteral("  8"))) rows << l;
  return rows;
}

TEST(OstNil, TheThreeKinds) {
  OstBatchEnv e(kNil);
  // Zero: the knife returned on the day; not the spoon (sold the day
  // before) nor the dish (a positive receipt is no movement).
  QStringList z = nilRows(0);
  ASSERT_EQ(z.size(), 1) << z.join('\n').toStdString();
  EXPECT_EQ(z[0], QStringLiteral("  8003  2 ") + QStringLiteral("Нож").leftJustified(50) + QStringLiteral("    7.00"));
  // Single: three batches summing to 1 and the cup.
  const QStringList s = nilRows(1);
  ASSERT_EQ(s.size(), 2) << s.join('\n').toStdString();
  EXPECT_TRUE(s[0].startsWith(QStringLiteral("  8001  1 Вилка")));
  EXPECT_TRUE(s[1].startsWith(QStringLiteral("  8005  1 Чашка")));
  // By minimum: the plate at its minimum 3, printed; the cup at the
  // minimum 1 taken for 0, not printed.
  const QStringList m = nilRows(2);
  ASSERT_EQ(m.size(), 3) << m.join('\n').toStdString();
  EXPECT_TRUE(m[1].startsWith(QStringLiteral("  8004  1 Тарелка")));
  EXPECT_TRUE(m[1].endsWith(QStringLiteral("   20.00       3")));
  EXPECT_TRUE(m[2].endsWith(QStringLiteral("Чашка").leftJustified(50) + QStringLiteral("    8.00")));
}

TEST(OstNil, HeadingsAndFile) {
  OstBatchEnv e(kNil);
  reports::TRepOstNil v;
  v.FormCreate();
  v.Vid = 2;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("ost_nil-FormRepOstNil.txt"));
  const QStringList l =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN)).split(QStringLiteral("\r\n"));
  EXPECT_EQ(l[2], QStringLiteral(" Единичные остатки товаров (по минимальному остатку) Склад/1/ на 15.03.24"));
  EXPECT_EQ(l[5], QStringLiteral("      Код") + QStringLiteral("Наименование товара").rightJustified(50) +
                      QStringLiteral("  Уч.цен"));
  const QString frame = QLatin1Char('+') + QString(66, '-') + QLatin1Char('+');
  EXPECT_EQ(l[6], frame);
  EXPECT_EQ(l[7], QStringLiteral(" *** Секция 1"));
  EXPECT_EQ(l[8], frame);
  EXPECT_EQ(l[12], frame);
  EXPECT_EQ(v.InfoLog(), QStringLiteral("С = Склад/1/ Секц. = -1"));
}

TEST(OstNil, NegativeStockList) {
  OstBatchEnv e(kNil);
  reports::TRepNegativ v;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("INegativ-FormRepNegativ.txt"));
  const QStringList l =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN)).split(QStringLiteral("\r\n"));
  ASSERT_GE(l.size(), 10);
  EXPECT_EQ(l[2], QStringLiteral(" Список товаров с отрицательным количеством"));
  EXPECT_EQ(l[4], QStringLiteral("Уч.сч.  Код      Наименование "));
  EXPECT_EQ(l[6], QStringLiteral("  2   8003 Нож     -2.00"));
  EXPECT_EQ(l[7], QStringLiteral("  3   8004 Тарелка     -1.00"));
  EXPECT_EQ(l[8], QString());
  EXPECT_EQ(l[9], QString());
}

TEST(OstNil, WindowsFromTheirClasses) {
  OstBatchEnv e(kNil);
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepOstNil"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepOstNil*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxVid->count(), 3);
  EXPECT_TRUE(w->GroupSek->isHidden());
  EXPECT_EQ(w->PCReport->indexOf(w->SheetGrid), -1);
  w->ComBoxVid->setCurrentIndex(1);
  w->ButtonWork->click();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Вилка")));
  EXPECT_FALSE(w->MemoPrint->toPlainText().contains(QStringLiteral("Нож")));
  std::unique_ptr<QObject> n(reg.create({QStringLiteral("TFormRepNegativ"), 20, QString(), nullptr, {}}));
  auto* neg = qobject_cast<reports::TFormRepNegativ*>(n.get());
  ASSERT_NE(neg, nullptr);
  neg->ButtonWork->click();
  EXPECT_TRUE(neg->MemoPrint->toPlainText().contains(QStringLiteral("8003 Нож")));
}

}  // namespace
}  // namespace lmw

// ---- against the fixture's literal reference ----

namespace lmw {
namespace {

// A store of many colliding batches: few codes, suppliers, dates, prices
// and names, stock on two accounts (zero and negative too), sales around
// the sale date and receipts of every date.
QByteArray collidingStore() {
  uint32_t seed = 2024;
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % m);
  };
  // Names that begin alike for more than the sort's first sixteen bytes,
  // and one that is another's beginning.
  const char* names[] = {"Бумага", "Клей", "Ручка", "Бумага белая", "Бумага белая офисная А4", "Бумага белая офисная А3"};
  QJsonArray stock, invoices, receipts;
  auto batch = [&](QJsonObject& o, bool line) {
    const int model = 7000 + rnd(40);
    o[line ? "nn" : "model"] = model;
    o["name"] = QString::fromUtf8(names[model % 6]);
    o[line ? "pst" : "ps"] = 1002 + rnd(3);
    o["dt_pr"] = 440301 + rnd(3);
    o["sek"] = 1 + rnd(2);
  };
  for (int i = 0; i < 300; ++i) {
    QJsonObject c;
    batch(c, false);
    c["z_c"] = 3;
    c["p_c"] = 4 + rnd(2);
    c["kol"] = QJsonObject{{"1", rnd(4) - 1}, {"2", rnd(3)}};
    stock.append(c);
  }
  for (int i = 0; i < 80; ++i) {
    QJsonArray lines;
    for (int l = 0; l < 5; ++l) {
      QJsonObject t;
      batch(t, true);
      t["kol"] = 1 + rnd(3);
      t["dat_real"] = 0;
      lines.append(t);
    }
    invoices.append(QJsonObject{{"n", i + 1}, {"f1", rnd(8) ? 1 : 0}, {"f2", 1}, {"d", 5 + rnd(16)}, {"m", 3}, {"g", 24},
                                {"lines", lines}});
  }
  for (int i = 0; i < 50; ++i) {
    QJsonArray lines;
    for (int l = 0; l < 4; ++l) {
      QJsonObject t;
      batch(t, true);
      t["kol"] = 1 + rnd(9);
      lines.append(t);
    }
    receipts.append(QJsonObject{{"n", i + 1}, {"f1", 1}, {"f2", rnd(6) ? 1 : 0}, {"d", 1 + rnd(28)}, {"m", 2}, {"g", 24},
                                {"lines", lines}});
  }
  return QJsonDocument(QJsonObject{{"whole", true}, {"ks", 5}, {"stock", stock}, {"invoices", invoices},
                                   {"receipts", receipts}})
      .toJson(QJsonDocument::Compact);
}

TEST(OstSpec, KeyedLookupsGiveTheLinearReferenceRows) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  const QByteArray json = collidingStore();
  const QString desc = test::writeStockStore(dir, "colliding.json", json.constData());
  const struct {
    int sh, sek, d;
  } conds[] = {{1, -1, 12}, {-1, -1, 14}, {2, 2, 9}, {1, 1, 20}};
  for (const auto& c : conds) {
    ClearOstSpecBuf();
    struct Rows : TRepOstSpec {
      QJsonArray rows;
      void Print() override {
        for (const auto& r : StGRep)
          rows.append(QJsonObject{{"model", r->b.model()}, {"sek", r->b.sek()}, {"ps", r->b.ps()},
                                  {"dt_pr", r->b.dt_pr()}, {"kl", r->b.kl()}, {"pr", r->KolPr}, {"sale", r->KolSale}});
      }
      void PrintGrid() override {}
    } v;
    v.FormCreate();
    v.Sh = c.sh;
    v.SelSek = c.sek;
    v.DatSale = 45351 + c.d;  // the day of March 2024
    v.Work();
    const QJsonObject cond{{"sh", c.sh}, {"sek", c.sek}, {"sale", QJsonArray{c.d, 3, 24}}};
    const QByteArray expected = test::runFixture(
        {test::reportFixture(QStringLiteral("reference.py")), QStringLiteral("ostspec"), desc,
         QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    const QJsonArray want = QJsonDocument::fromJson(expected).array();
    ASSERT_GT(want.size(), 10);
    EXPECT_EQ(QJsonDocument(v.rows).toJson().toStdString(), QJsonDocument(want).toJson().toStdString())
        << c.sh << " " << c.sek << " " << c.d;
  }
}

// The data folder's windows read the data folder whatever the mode.
TEST(OstSpec, TheSameRowsWithTheProgramInSqlMode) {
  OstBatchEnv e;
  OstBatchProbe<TRepOstSpec> file;
  file.FormCreate();
  file.Sh = 1;
  file.Work();
  ClearOstSpecBuf();
  globals().FlagSQL = true;
  OstBatchProbe<TRepOstSpec> sql;
  sql.FormCreate();
  sql.Sh = 1;
  sql.Work();
  reports::TRepOstNil nil;
  nil.FormCreate();
  nil.Work();
  globals().FlagSQL = false;
  EXPECT_TRUE(sql.readStore);
  EXPECT_EQ(sql.rows, file.rows);
  EXPECT_FALSE(nil.MemoPrint.isEmpty());
}

}  // namespace
}  // namespace lmw
