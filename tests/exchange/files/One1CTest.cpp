// The goods' export names and the consolidated invoice, on the embedded
// database (both read it whatever the storage mode).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "common/StGCollect.h"
#include "exchange/files/BuhFixture.h"
#include "kkm/KkmFixture.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/KkmWindows.h"
#include "exchange/files/accounting/BuhExportStorage.h"
#include "exchange/files/accounting/Name1C.h"
#include "exchange/files/accounting/One1C.h"
#include "exchange/files/ui/FormEditName1C.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/ui/FormRepOne1C.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/records/RecordsGoods.h"

namespace lmw::test {

namespace {

void typeInto(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &ev);
  }
}

QObject* fromMenu(const char* item) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
  if (!row) return nullptr;
  shell::WindowRequest r;
  r.className = QString::fromLatin1(row->cls);
  r.subsystem = row->subsystem;
  return shell::windowRegistry().create(r);
}

}  // namespace

class Accounting1C : public BuhEnv {
 protected:
  void SetUp() override {
    BuhEnv::SetUp();
    exchange::registerExchangeFilesWindows(shell::windowRegistry());
    kkm::registerKkmWindows(shell::windowRegistry());
  }
  void goods(double code, const QString& name, double price = 10) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    b.setP_c(price);
    ASSERT_GT(DataMod().InsertBaza(b, true), 0) << DataMod().lastError().toStdString();
  }
  // The period of the report windows: March 2024.
  void march() {
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
  }
};

INSTANTIATE_TEST_SUITE_P(Database, Accounting1C, ::testing::Values(true), modeName);

// The editor: a name typed, F5, Ctrl+S to the "00042 " key, saved; only the
// 2016 layout carries the new name.
TEST_P(Accounting1C, NamesEditorAndTheLayout2016) {
  goods(42, QStringLiteral("Молоко"));
  goods(7, QStringLiteral("Кефир"));
  goods(42, QStringLiteral("Молоко"), 12);  // another batch of the same code
  exchange::SaveName1C(7, QStringLiteral("Кефир 1С"));
  auto* w = dynamic_cast<exchange::TFormEditName1C*>(fromMenu("MenuSetName1C"));
  ASSERT_NE(w, nullptr);
  w->show();
  ASSERT_EQ(w->StGEdit->Count(), 2);
  EXPECT_EQ(w->Item(0)->b.name(), QStringLiteral("Кефир"));
  EXPECT_EQ(w->Item(0)->More().Prim, QStringLiteral("Кефир 1С"));
  EXPECT_EQ(w->Item(1)->More().Prim, QString());
  EXPECT_EQ(w->StGEdit->Cells(2, 0), QStringLiteral("        Наименование для 1C"));
  // Row of 42: a name typed into column 2.
  w->StGEdit->setCurrentIndex(w->StGEdit->Model()->index(1, 2));
  EXPECT_TRUE(w->FEdit);
  typeInto(w->StGEdit, QStringLiteral("М"));
  ASSERT_NE(w->StGEdit->Editor(), nullptr);
  typeInto(w->StGEdit->Editor(), QStringLiteral("олоко 3%"));
  QTest::keyClick(w->StGEdit->Editor(), Qt::Key_Return);
  EXPECT_TRUE(w->Item(1)->KeySel);
  EXPECT_EQ(w->Item(1)->More().Prim, QStringLiteral("Молоко 3%"));
  // The same text again on Кефир's row marks nothing.
  w->StGEdit->setCurrentIndex(w->StGEdit->Model()->index(0, 2));
  w->OpenGEdit(QString(), false);
  typeInto(w->StGEdit->Editor(), QStringLiteral("Кефир 1С"));
  QTest::keyClick(w->StGEdit->Editor(), Qt::Key_Return);
  EXPECT_FALSE(w->Item(0)->KeySel);
  w->MenuSaveNameClick();  // F5 on Кефир
  EXPECT_EQ(w->Item(0)->More().Prim, QStringLiteral("Кефир"));
  EXPECT_TRUE(w->Item(0)->KeySel);
  w->MenuSortClick();  // Ctrl+S
  EXPECT_EQ(w->StGEdit->Cells(1, 1), QStringLiteral("00007 Кефир"));
  EXPECT_EQ(w->StGEdit->Cells(1, 2), QStringLiteral("00042 Молоко"));
  w->MenuSortClick();
  ASSERT_TRUE(w->BSaveClick());
  const std::map<QString, QString> names = exchange::LoadName1C();
  EXPECT_EQ(names.at(QStringLiteral("42")), QStringLiteral("Молоко 3%"));
  EXPECT_EQ(names.at(QStringLiteral("7")), QStringLiteral("Кефир"));

  Naklad_1 h;
  dated(h, 1, 4);
  h.setKod(1001);
  nkl(h, {{42, QStringLiteral("Молоко"), 1, 80}});
  exchange::TExpBuh7 e;
  e.opt.ReplaceName = true;
  runNkl(e);
  EXPECT_EQ(lines(QStringLiteral("1sb2016.txt"))[3].section(QStringLiteral("!!"), 0, 0), QStringLiteral("Молоко 3%"));
  EXPECT_EQ(lines(QStringLiteral("1sbtrans.txt"))[3].section(QStringLiteral("!!"), 0, 0), QStringLiteral("Молоко"));
  EXPECT_EQ(lines(QStringLiteral("1sb2007.txt"))[1], QStringLiteral("Т;42;Молоко;шт;1.00;80.00;20;13.33;;"));
}

// The editor's load puts the goods in once and orders them after: the
// order is the one a sorted insert of each row gives (equal names in the
// order the database returns them), by name and by code.
TEST_P(Accounting1C, TheNamesEditorLoadsInTheSortedInsertOrder) {
  const std::pair<double, const char*> rows[] = {{5, "Бублик"}, {3, "Айран"}, {9, "Бублик"}, {1, "Вафли"},
                                                  {7, "Айран"},  {2, "Бублик"}, {8, "айран"}};
  for (const auto& [code, name] : rows) goods(code, QString::fromUtf8(name));
  for (bool byCode : {false, true}) {
    exchange::NameSortByCode() = byCode;
    TStGCollect loaded, reference;
    exchange::LoadName1CRows(loaded);
    reference.BindCompare<TBzElem>(exchange::Name1CCompare);
    DataMod().SelectBazaUnic(reference, false);
    ASSERT_EQ(loaded.Count(), 7);
    ASSERT_EQ(reference.Count(), 7);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(loaded.As<TBzElem>(i)->b.model(), reference.As<TBzElem>(i)->b.model()) << "row " << i << " " << byCode;
    // The list keeps sorting what is inserted later.
    EXPECT_TRUE(loaded.HasCompare());
  }
  exchange::NameSortByCode() = false;
}

namespace {
Naklad_1 inv(int32_t n, int d, int32_t kod = 1001) {
  Naklad_1 h;
  dated(h, n, d);
  h.setKod(kod);
  return h;
}
}  // namespace

// Variant 1: goods 12.2 and 12.7 merge under 12 at the first line's
// accounting price plus the markup; the optimising order puts the longest
// sums first; a maximum of 0 stops after the first positive line.
TEST_P(Accounting1C, ConsolidatedVariant1) {
  nkl(inv(1, 2), {{12.2, QStringLiteral("Сок"), 2, 60, 20, 50}, {9, QStringLiteral("Хлеб!Белый"), 10, 30, 10, 25},
                  {10, QStringLiteral("Вода"), 1, 15, 20, 10}});
  nkl(inv(2, 3), {{12.7, QStringLiteral("Сок"), 3, 62, 20, 55}, {11, QStringLiteral("Возврат"), -1, 5, 20, 4}});
  exchange::TOne1CCond c;
  c.DatB = EncodeDateSafe(1, 3, 24);
  c.DatE = EncodeDateSafe(1, 4, 24);
  c.Proc = 10;
  c.MaxSum = 10000;
  exchange::TOne1CResult r = exchange::CollectOne1C(c, 1);
  ASSERT_EQ(r.lines.size(), 3u);
  // Text order of the codes: 10, 12, 9.
  EXPECT_EQ(r.lines[0].nn(), 10);
  EXPECT_EQ(r.lines[1].kol(), 5);
  EXPECT_DOUBLE_EQ(r.lines[1].czg(), 55);  // 50 + 10 %
  EXPECT_DOUBLE_EQ(r.SumSale, 11 + 275 + 275);
  EXPECT_DOUBLE_EQ(r.SumBuh, 10 + 250 + 250);
  // Optimised under 300: the sum keys 99999999.11 (11.00), 999999275.00 ...
  c.Optimize = true;
  c.MaxSum = 300;
  r = exchange::CollectOne1C(c, 1);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(QString::fromUtf8("%1 %2").arg(r.lines[0].nn()).arg(r.lines[1].nn()), QStringLiteral("12 9"));
  // A maximum of 0: the first positive line alone, optimising unused.
  c.MaxSum = 0;
  r = exchange::CollectOne1C(c, 1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(qint64(r.lines[0].nn()), 12);
  // Only 10 % and a name excluded.
  c.MaxSum = 10000;
  c.Optimize = false;
  c.NDS = 2;
  r = exchange::CollectOne1C(c, 1);
  ASSERT_EQ(r.lines.size(), 1u);
  c.NotName = exchange::One1CNameExclusions(QStringLiteral("Хлеб; "));
  EXPECT_TRUE(exchange::CollectOne1C(c, 1).lines.empty());
  EXPECT_EQ(exchange::One1CExcludedClients(QStringLiteral("12; 34")), QStringLiteral(";12; 34;"));
}

// The invoices' lines are read many invoices at a time: 30 invoices run as
// many statements as 3 in both variants, and every invoice gives its own
// lines in their order.
TEST_P(Accounting1C, TheInvoicesLinesAreReadManyAtATime) {
  const auto invoices = [&](int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n)
      nkl(inv(n, 2), {{double(n), QStringLiteral("Товар %1").arg(n), 1, 20, 20, 10},
                      {double(1000 + n), QStringLiteral("Тара %1").arg(n), 2, 20, 20, 10}});
  };
  exchange::TOne1CCond c;
  c.DatB = EncodeDateSafe(1, 3, 24);
  c.DatE = EncodeDateSafe(1, 4, 24);
  c.MaxSum = 1e9;
  // The codes of the lines the variant took, as it took them.
  const auto run = [&](int variant, long long& ran) {
    const long long before = fb::Query::statementsRun();
    const exchange::TOne1CResult r = exchange::CollectOne1C(c, variant);
    ran = fb::Query::statementsRun() - before;
    std::vector<int> codes;
    for (const Prihod_2& t : r.lines) codes.push_back(int(t.nn()));
    return codes;
  };
  // Variant 1 merges by the code's text order, variant 2 keeps each
  // invoice's lines as they were written.
  const auto expected = [](int variant, int32_t last) {
    std::vector<int> codes;
    for (int32_t n = 1; n <= last; ++n) codes.insert(codes.end(), {n, 1000 + n});
    if (variant == 1)
      std::sort(codes.begin(), codes.end(), [](int a, int b) { return QString::number(a) < QString::number(b); });
    return codes;
  };
  invoices(1, 3);
  long long few1 = 0, few2 = 0, many1 = 0, many2 = 0;
  EXPECT_EQ(run(1, few1), expected(1, 3));
  EXPECT_EQ(run(2, few2), expected(2, 3));
  invoices(4, 30);
  EXPECT_EQ(run(1, many1), expected(1, 30));
  EXPECT_EQ(run(2, many2), expected(2, 30));
  EXPECT_EQ(many1, few1) << "variant 1: 3 invoices ran " << few1 << " statements, 30 ran " << many1;
  EXPECT_EQ(many2, few2) << "variant 2: 3 invoices ran " << few2 << " statements, 30 ran " << many2;
}

// The window of variant 1 from its menu row: files, protocol, settings; an
// empty folder is refused, never the root.
TEST_P(Accounting1C, ConsolidatedWindowVariant1) {
  nkl(inv(1, 2), {{9, QStringLiteral("Хлеб!Белый"), 10, 30, 10, 25}});
  march();
  auto* w = dynamic_cast<exchange::TFormRepOne1C*>(fromMenu("MenuExpOneC1"));
  ASSERT_NE(w, nullptr);
  w->EdExpDir->setText(QString());
  w->EdProc->setText(QStringLiteral("20"));
  w->EdSum->setText(QStringLiteral("5000"));
  w->ButtonWork->click();
  EXPECT_FALSE(QFile::exists(QStringLiteral("/1sbtrans.txt")));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.last().text.contains(QStringLiteral("Папка для экспорта не найдена")))
      << boxes.rec.journal.last().text.toStdString();
  w->EdExpDir->setText(out);
  w->ButtonWork->click();
  EXPECT_EQ(lines(QStringLiteral("1sbtrans.txt")),
            (QStringList{QStringLiteral("ШАПКА"), QStringLiteral("!!01.04.24!!1!!!!!!"), QStringLiteral("ТАБЛИЧНАЯ ЧАСТЬ"),
                         QStringLiteral("Хлеб Белый!!10.00!!30.00!!300.00!!27.27!!0.00!!10.00!!!!")}));
  EXPECT_EQ(lines(QStringLiteral("1sb2016.txt"))[3], QStringLiteral("Хлеб Белый!!10.00!!30.00!!300.00!!27.27!!0.00!!10.00!!!!!!9!!шт"));
  const QStringList prot = lines(QStringLiteral("one1c-FormRepOne1C.txt"), globals().DirTemp);
  ASSERT_GE(prot.size(), 12);
  EXPECT_EQ(prot.mid(1),
            (QStringList{QString(), QStringLiteral(" Файл для экспорта записан в папку ") + out, QString(),
                         QStringLiteral(" Итоговая сумма (зауп.цены)       250.00"),
                         QStringLiteral(" Итоговая сумма (прод.цены)       300.00"), QStringLiteral(" Процент наценки  20.0"),
                         QStringLiteral(" Максимальная дата   02.03.24"), QString(), QStringLiteral(" Ставка НДС любая"),
                         QStringLiteral(" Тип документов (все)"), QStringLiteral(" Организация (все)"), QString(), QString()}));
  EXPECT_EQ(RepConfIni().readString(QStringLiteral("One1C"), QStringLiteral("Proc"), QString()), QStringLiteral("20"));
  delete w;
}

// Variant 2: whole invoices in date order, one holding an excluded group
// dropped whole, those of 1.00 or less skipped; stamped file names; the grid;
// a double click with model 2 fills the register window's cash field.
TEST_P(Accounting1C, ConsolidatedVariant2AndTheReceipt) {
  nkl(inv(5, 2), {{1, QStringLiteral("Чай"), 2, 600, 20, 500}, {2, QStringLiteral("Сахар"), 1, 34.56, 10, 30}});
  Naklad_1 grouped = inv(6, 3);
  nkl(grouped, {{3, QStringLiteral("Табак"), 1, 100, 20, 90}});
  nkl(inv(7, 4), {{4, QStringLiteral("Спички"), 1, 1, 20, 1}});
  nkl(inv(8, 5), {{5, QStringLiteral("Соль"), 1, 20, 20, 15}});
  // Табак's line is of goods group 7.
  exec(QStringLiteral("UPDATE NT SET S = 7 WHERE NN = 3"));
  march();
  time.clock.set(QDateTime(QDate(2024, 3, 20), QTime(14, 5, 9)));
  auto* w = dynamic_cast<exchange::TFormRepOne1C*>(fromMenu("MenuExpOneC1v2"));
  ASSERT_NE(w, nullptr);
  w->EdExpDir->setText(out);
  w->EdSum->setText(QStringLiteral("100000"));
  w->EdNotName->setText(QStringLiteral("7"));
  w->ButtonWork->click();
  ASSERT_EQ(w->last.taken.size(), 2u);
  EXPECT_EQ(w->last.taken[0].n, 5);
  EXPECT_EQ(w->last.taken[1].n, 8);
  const QStringList l = lines(QStringLiteral("1sbtrans_2024-03-20_140509.txt"));
  ASSERT_EQ(l.size(), 6);
  EXPECT_EQ(l[4], QStringLiteral("Сахар!!1.00!!34.56!!34.56!!3.14!!0.00!!10.00!!!!"));
  EXPECT_TRUE(QFile::exists(out + QStringLiteral("/1sb2016_2024-03-20_140509.txt")));
  ASSERT_EQ(w->StGrid->rowCount(), 4);
  EXPECT_EQ(w->StGrid->item(0, 1)->text(), QStringLiteral("Номер"));
  EXPECT_EQ(w->StGrid->item(1, 1)->text(), QStringLiteral("5"));
  EXPECT_EQ(w->StGrid->item(2, 3)->text(), QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(w->StGrid->item(3, 4)->text(), QStringLiteral("     1254.56"));

  // The register of model 2 on its emulator.
  globals().ModelFR = 2;
  ini::IniFile ws(folder.tmp.path() + QStringLiteral("/lmw.ini")), global(folder.tmp.path() + QStringLiteral("/Global.ini"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("Emulator"), QStringLiteral("1"));
  kkm::setKkmIniFiles(&ws, &global);
  kkm::test::FakeData data;
  kkm::setKkmData(&data);
  QString cash;
  // The register window comes up modal: its cash field read, then closed.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&cash, &poll] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && t->inherits("lmw::kkm::TFormKKM2017Atol")) {
        if (auto* e = t->findChild<QLineEdit*>(QStringLiteral("EdNal"))) cash = e->text();
        poll.stop();
        t->close();
      }
  });
  poll.start();
  w->StGrid->setCurrentCell(1, 1);
  w->FiscalDocSel();
  poll.stop();
  QObject* reg = shell::windowRegistry().current(kkm::KkmWindowClass(2));
  ASSERT_NE(reg, nullptr);
  ASSERT_TRUE(reg->inherits("lmw::kkm::TFormKKM2017Atol"));
  EXPECT_EQ(static_cast<kkm::TFormKKM2017Atol*>(reg)->work().EdNal, QStringLiteral("1235"));
  if (!cash.isEmpty()) {
    EXPECT_EQ(cash, QStringLiteral("1235"));
  }
  // The header row does nothing.
  w->StGrid->setCurrentCell(0, 1);
  w->FiscalDocSel();
  kkm::setKkmData(nullptr);
  kkm::setKkmIniFiles(nullptr, nullptr);
  delete w;
}

}  // namespace lmw::test
