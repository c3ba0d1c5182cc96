// What a clerk types into the documents' windows on a folder (and a
// database) the program made: a receipt's and an invoice's side sums follow
// each line typed, a code no goods carry is said whole while the cursor
// stays, the red mark of that search leaves once a value is typed, and a new
// invoice names its document type; the goods information shows its lined-up
// text in a fixed-pitch font. Every document window (the production act and
// the cash-sale invoice once switched on) refuses a letter, a negative
// price, a quantity past the stock, a date that does not exist and an empty
// document aloud, and keeps what it had.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <string>
#include <vector>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/ui/FormDocStandart.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

bool IsDirectory(QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); }

// A label's text, its thousands' blanks (plain or no-break) dropped.
std::string Label(QWidget* w, const char* name) {
  auto* l = Child<QLabel>(w, QString::fromLatin1(name));
  if (!l) return "(no label)";
  QString t = l->text().simplified();
  t.replace(QRegularExpression(QStringLiteral("(\\d)[ \\x{00A0}](\\d)")), QStringLiteral("\\1\\2"));
  return t.toStdString();
}

// The texts of every box shown since `from`.
QStringList SaidSince(Walk& walk, int from) {
  QStringList said;
  for (int i = from; i < walk.boxes().shown.size(); ++i) said << walk.boxes().shown[i].text;
  return said;
}

// The document window closed, its unsaved document given up.
void LeaveUnsaved(Walk& walk, QWidget* w) {
  walk.boxes().answer(QStringLiteral("Выйти без сохранения документа"), MsgResult::Yes, 1);
  w->close();
}

// A receipt of 10 teas at 100 (150 to sell): the side sum at accounting
// prices reads the line as soon as it is made and again when its quantity
// is changed in the goods list, before the receipt is saved.
void ReceiptSideSums(Walk& walk, shell::TMainF& m) {
  Trigger(m, "MenuPrh");
  QWidget* prh = nullptr;
  Walk::until([&] { return (prh = TopWindow(QStringLiteral("Приходные накладные"))) != nullptr; }, 500);
  ASSERT_NE(prh, nullptr);
  Click(prh, QStringLiteral("BitBtnNew"));
  walk.onModal({QStringLiteral("the supplier picker"), IsDirectory, [](QWidget* w) {
                  PickClient(w, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"));
                }});
  Click(prh, QStringLiteral("BitBtnSd"));
  Child<QTabWidget>(prh, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  walk.onModal({QStringLiteral("the goods card"), [](QWidget* w) { return w->isModal(); }, [](QWidget* w) {
                  Type(w, QStringLiteral("Наименование"), QStringLiteral("Чай"));
                  Type(w, QStringLiteral("Количество"), QStringLiteral("10"));
                  Type(w, QStringLiteral("Закупочная цена"), QStringLiteral("100.00"));
                  Type(w, QStringLiteral("Учетная цена"), QStringLiteral("150.00"));
                  Click(w, QStringLiteral("Сохранить"));
                }});
  Click(prh, QStringLiteral("ButNewPos"));
  EXPECT_EQ(Label(prh, "LabSum2"), "Сумма по учет.цен. 1500.00");
  TStGGrid* baza = Grid(prh, "StGBaza");
  const int row = LineRow(baza, QStringLiteral("Чай"));
  ASSERT_GE(row, 0);
  baza->GoToInd(row);
  TypeCell(baza, 6, QStringLiteral("20"));
  EXPECT_EQ(Label(prh, "LabSum2"), "Сумма по учет.цен. 3000.00");
  Shot(prh, QStringLiteral("clerk-receipt-sums"));
  Click(prh, QStringLiteral("BitBtnSave"));
  walk.boxes().answer(QStringLiteral("приход"), MsgResult::Yes);
  Click(prh, QStringLiteral("BitBtnWork"));
  Click(prh, QStringLiteral("BitBtnExit"));
}

// A new sales invoice: its type named, "9999" typed into the goods list
// said not found with the cursor where it was, then a quantity typed on
// that row, which takes the red mark off and is summed at once.
void InvoiceFillList(Walk& walk, shell::TMainF& m) {
  Trigger(m, "MenuNaklad");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  ASSERT_NE(w, nullptr);
  Click(w, QStringLiteral("BitBtnNew"));
  auto* type = Child<QComboBox>(w, QStringLiteral("ComBoxProv"));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->currentText(), QStringLiteral("тип 1"));
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  ASSERT_NE(baza, nullptr);
  ASSERT_EQ(baza->Count(), 1);
  baza->GoToInd(0);
  baza->setFocus();
  baza->SetCol(1);
  Keys(baza, QStringLiteral("!9999"));
  auto* form = dynamic_cast<TFormDocStandart*>(w);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("Товар с кодом 9999 не найден"));
  EXPECT_EQ(baza->SelInd(), 0);
  EXPECT_EQ(baza->SelColor(1, baza->Row()), QColor(255, 0, 0));
  Shot(w, QStringLiteral("clerk-invoice-unknown-code"));
  TypeCell(baza, 7, QStringLiteral("2"));
  EXPECT_NE(baza->SelColor(1, baza->Row()), QColor(255, 0, 0));
  EXPECT_EQ(Label(w, "LabSum1"), "Сумма по учет.цен. 300.00");
  Shot(w, QStringLiteral("clerk-invoice-sums"));
  LeaveUnsaved(walk, w);
}

// The clerk's bad inputs, run over every document window that has a goods
// list: each is refused with a Russian reason naming the field, and the
// cell shows what it showed before.
struct DateField {
  const char* edit;  // its object name
  QString name;      // the field's name in the message
};
struct DocWindow {
  const char* menu;
  QString title;
  int qty, price;     // the goods list's columns of the quantity and a price (-1: none typed)
  bool stockBound;    // the quantity may not pass the stock
  std::vector<DateField> dates = {{"MaskEditData", QStringLiteral("Дата")}};
  // The goods list finds a goods by a typed "!code" (the act's list does not).
  bool codeSearch = true;
};
struct BadInput {
  const char* what;
  bool inPrice;
  QString typed;
  QString reason;
};

// The window opened from its menu item, a new document begun; null when
// the window did not come.
QWidget* NewDocument(shell::TMainF& m, const DocWindow& d) {
  Trigger(m, d.menu);
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(d.title)) != nullptr; }, 500);
  if (w) Click(w, QStringLiteral("BitBtnNew"));
  return w;
}

void BadInputsRefused(Walk& walk, shell::TMainF& m, const DocWindow& d) {
  SCOPED_TRACE(d.title.toStdString());
  QWidget* w = NewDocument(m, d);
  ASSERT_NE(w, nullptr);
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  ASSERT_NE(baza, nullptr);
  const int row = LineRow(baza, QStringLiteral("Чай"));  // 20 in stock
  ASSERT_GE(row, 0);
  baza->GoToInd(row);
  // A price is typed on a chosen line.
  TypeCell(baza, d.qty, QStringLiteral("1"));
  const BadInput cases[] = {
      {"a letter in the quantity", false, QStringLiteral("д"), QStringLiteral("«Количество»: ожидается число")},
      {"a quantity past the stock", false, QStringLiteral("25"), QStringLiteral("больше остатка")},
      {"a letter in the price", true, QStringLiteral("ц"), QStringLiteral("ожидается число")},
      {"a negative price", true, QStringLiteral("-5"), QStringLiteral("меньше нуля")},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reason == QStringLiteral("больше остатка") && !d.stockBound) continue;
    if (c.inPrice && d.price < 0) continue;
    const int col = c.inPrice ? d.price : d.qty;
    baza->GoToInd(row);
    const QString before = baza->Cells(col, baza->Row());
    const int from = static_cast<int>(walk.boxes().shown.size());
    TypeCell(baza, col, c.typed);
    const QStringList said = walk.boxes().errorsSince(from);
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.front().contains(c.reason)) << said.front().toStdString();
    baza->GoToInd(row);
    EXPECT_EQ(baza->Cells(col, baza->Row()), before);
  }
  // A code no goods carry, typed into the name column: said whole in the
  // status bar, the cursor stays on its row.
  if (d.codeSearch) {
    SCOPED_TRACE("an unknown goods code");
    auto* form = dynamic_cast<TFormDocStandart*>(w);
    ASSERT_NE(form, nullptr);
    baza->GoToInd(row);
    baza->setFocus();
    baza->SetCol(1);
    const int from = static_cast<int>(walk.boxes().shown.size());
    Keys(baza, QStringLiteral("!9999"));
    EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("Товар с кодом 9999 не найден"));
    EXPECT_EQ(baza->SelInd(), row);
    EXPECT_EQ(static_cast<int>(walk.boxes().shown.size()), from);
  }
  LeaveUnsaved(walk, w);
}

// A date that does not exist, typed into each date field of a new
// document: told, naming the field, and the field shows its date again.
void BadDatesRefused(Walk& walk, shell::TMainF& m, const DocWindow& d) {
  SCOPED_TRACE(d.title.toStdString() + ", 31.02");
  QWidget* w = NewDocument(m, d);
  ASSERT_NE(w, nullptr);
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(0);
  for (const DateField& f : d.dates) {
    SCOPED_TRACE(f.name.toStdString());
    auto* e = Child<QLineEdit>(w, QString::fromLatin1(f.edit));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isEnabled());
    const QString before = e->text();
    const int from = static_cast<int>(walk.boxes().shown.size());
    e->setFocus();
    e->setText(QStringLiteral("31.02.26"));
    emit e->editingFinished();
    const QStringList said = SaidSince(walk, from);
    EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(),
              QStringLiteral("В поле «%1» неверная дата «31.02.26»: такой даты нет. Введите дату в виде ДД.ММ.ГГ.")
                  .arg(f.name)
                  .toStdString());
    EXPECT_EQ(e->text().toStdString(), before.toStdString());
  }
  LeaveUnsaved(walk, w);
}

// A new document saved without a line is refused with the reason and left
// unwritten: the window says so and the next new document takes the same
// number.
void EmptyDocumentRefused(Walk& walk, shell::TMainF& m, const DocWindow& d) {
  SCOPED_TRACE(d.title.toStdString() + ", saved empty");
  QWidget* w = NewDocument(m, d);
  ASSERT_NE(w, nullptr);
  auto* number = Child<QLineEdit>(w, QStringLiteral("EditNum"));
  ASSERT_NE(number, nullptr);
  const QString first = number->text();
  const int from = static_cast<int>(walk.boxes().shown.size());
  Click(w, QStringLiteral("BitBtnSave"));
  const QStringList said = SaidSince(walk, from);
  EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), "Пустой документ не может быть сохранен.");
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag2"))->text().toStdString(), "Документ не записан");
  Click(w, QStringLiteral("BitBtnNew"));
  EXPECT_EQ(number->text().toStdString(), first.toStdString());
  LeaveUnsaved(walk, w);
}

const DocWindow kInvoice{"MenuNaklad", QStringLiteral("Расходные накладные"), 7, 8, true};

void EveryBadInput(Walk& walk, shell::TMainF& m, const DocWindow& d) {
  BadInputsRefused(walk, m, d);
  BadDatesRefused(walk, m, d);
  EmptyDocumentRefused(walk, m, d);
}

void ClerkInputTable(Walk& walk, shell::TMainF& m) {
  const DocWindow windows[] = {
      kInvoice,
      {"MenuPrh", QStringLiteral("Приходные накладные"), 6, 7, false,
       {{"MaskEditData", QStringLiteral("Дата")},
        {"MEdDataP", QStringLiteral("Дата оплаты")},
        {"EdSfDat", QStringLiteral("Дата с/ф поставщика")}}},
      {"MenuVNklad", QStringLiteral("TFormVNkl"), 8, 9, true},
      {"MenuRePr", QStringLiteral("TFormRePr"), 8, 9, true},
  };
  for (const DocWindow& d : windows) EveryBadInput(walk, m, d);
}

// The production act (kept in the data folder only), switched on: the
// goods list's bad inputs, an act without lines, and an act of raw
// material without its product, which is saved but not posted: the product
// is asked for and the stock stays.
void ActInputs(Walk& walk, shell::TMainF& m) {
  SwitchOnSpecial(walk, m, QStringLiteral("UseWork"));
  DocWindow act{"MenuWork", QStringLiteral("Приемо-сдаточные акты"), 7, -1, true};
  act.codeSearch = false;
  EveryBadInput(walk, m, act);
  SCOPED_TRACE("an act without its product");
  QWidget* w = NewDocument(m, act);
  ASSERT_NE(w, nullptr);
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  const int row = LineRow(baza, QStringLiteral("Чай"));
  ASSERT_GE(row, 0);
  baza->GoToInd(row);
  TypeCell(baza, act.qty, QStringLiteral("2"));
  Click(w, QStringLiteral("BitBtn1"));
  ASSERT_EQ(Grid(w, "StGBody")->Count(), 1);
  const int from = static_cast<int>(walk.boxes().shown.size());
  Click(w, QStringLiteral("BitBtnSave"));
  Click(w, QStringLiteral("BitBtnWork"));
  const QStringList said = walk.boxes().errorsSince(from);
  EXPECT_TRUE(said.join(QLatin1Char('|')).contains(QStringLiteral("Необходимо задать наименование сдаваемой продукции.")))
      << said.join(QLatin1Char('|')).toStdString();
  EXPECT_NE(Child<QLabel>(w, QStringLiteral("LabFlag1"))->text().toStdString(), "Перемещение сделано");
  Click(w, QStringLiteral("BitBtnExit"));
  const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
  EXPECT_TRUE(stock.contains(QRegularExpression(QStringLiteral("\\.Чай_* +20 ")))) << stock.toStdString();
}

// The cash-sale form of the sales invoice, switched on: the same table,
// its payment date too.
void CashInvoiceInputs(Walk& walk, shell::TMainF& m) {
  SwitchOnSpecial(walk, m, QStringLiteral("UseNal"));
  QWidget* w = NewDocument(m, kInvoice);
  ASSERT_NE(dynamic_cast<TFormNaklNal*>(w), nullptr) << "the cash-sale invoice did not open";
  LeaveUnsaved(walk, w);
  DocWindow cash = kInvoice;
  cash.dates.push_back({"MEdDataP", QStringLiteral("Дата оплаты")});
  EveryBadInput(walk, m, cash);
}

// "Новый товар" in a receipt's goods list, saved with no quantity: the card
// stays in that list (unchosen) and is among the goods cards, kept although
// the receipt is left unsaved.
void CardWithoutQuantityKept(Walk& walk, shell::TMainF& m) {
  Trigger(m, "MenuPrh");
  QWidget* prh = nullptr;
  Walk::until([&] { return (prh = TopWindow(QStringLiteral("Приходные накладные"))) != nullptr; }, 500);
  ASSERT_NE(prh, nullptr);
  Click(prh, QStringLiteral("BitBtnNew"));
  Child<QTabWidget>(prh, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  walk.onModal({QStringLiteral("the goods card"), [](QWidget* w) { return w->isModal(); }, [](QWidget* w) {
                  Type(w, QStringLiteral("Наименование"), QStringLiteral("Сахар"));
                  Type(w, QStringLiteral("Закупочная цена"), QStringLiteral("40.00"));
                  Type(w, QStringLiteral("Учетная цена"), QStringLiteral("60.00"));
                  Click(w, QStringLiteral("Сохранить"));
                }});
  Click(prh, QStringLiteral("ButNewPos"));
  TStGGrid* baza = Grid(prh, "StGBaza");
  ASSERT_NE(baza, nullptr);
  EXPECT_GE(LineRow(baza, QStringLiteral("Сахар")), 0);
  walk.boxes().answer(QStringLiteral("Выйти без сохранения документа"), MsgResult::Yes, 1);
  prh->close();
  const QStringList cards = GoodsList(walk, m);
  EXPECT_TRUE(cards.join(QLatin1Char('\n')).contains(QStringLiteral("Сахар"))) << cards.join(QLatin1Char('\n')).toStdString();
}

// Отчеты › Информация о товарах: the card's lines, lined up with blanks,
// in a fixed-pitch font.
void GoodsInfoPane(shell::TMainF& m) {
  Trigger(m, "MenuInfoT");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormInfoT"))) != nullptr; }, 500);
  ASSERT_NE(w, nullptr);
  auto* pane = Child<QPlainTextEdit>(w, QStringLiteral("MemoInfo"));
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(QFontInfo(pane->font()).fixedPitch()) << QFontInfo(pane->font()).family().toStdString();
  Shot(w, QStringLiteral("clerk-goods-info"));
  w->close();
}

void ClerkDay(Walk& walk) {
  walk.keys << QStringLiteral("MASTER");  // the configuration (2) for the switches
  const int rc = walk.run([&](shell::TMainF& m) {
    ASSERT_EQ(AddGroup(walk, m, QStringLiteral("Поставщики")), 102);
    ASSERT_EQ(AddClient(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик")), 1002);
    ReceiptSideSums(walk, m);
    if (::testing::Test::HasFatalFailure()) return;
    InvoiceFillList(walk, m);
    ClerkInputTable(walk, m);
    CardWithoutQuantityKept(walk, m);
    GoodsInfoPane(m);
    if (walk.mode() == Walk::Mode::File) ActInputs(walk, m);
    CashInvoiceInputs(walk, m);
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace

TEST(AcceptanceClerk, FileMode) {
  Walk walk(Walk::Mode::File);
  ClerkDay(walk);
}

TEST(AcceptanceClerk, SqlMode) {
  Walk walk(Walk::Mode::Sql);
  ClerkDay(walk);
}

// "Книги покупок и продаж" ticked in "Конфигурация программы (2)" and saved
// shows the books in the menu at once; unticked, they go again.
TEST(AcceptanceClerk, ASavedSwitchShowsItsMenuRowsWithoutARestart) {
  Walk walk(Walk::Mode::File);
  walk.keys << QStringLiteral("MASTER");
  const int rc = walk.run([&](shell::TMainF& m) {
    QAction* book = MenuItem(m, "MenuBookProd");
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->isVisible());
    for (const bool on : {true, false}) {
      walk.onModal({QStringLiteral("the configuration (2)"),
                    [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                    [on](QWidget* w) {
                      auto* box = Child<QCheckBox>(w, QStringLiteral("UseBook"));
                      ASSERT_NE(box, nullptr);
                      if (box->isChecked() != on) box->click();
                      Click(w, QStringLiteral("Сохранить"));
                      if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                    }});
      Trigger(m, "MenuOptionsSpec");
      EXPECT_EQ(book->isVisible(), on);
      EXPECT_EQ(MenuItem(m, "MenuBookPok")->isVisible(), on);
    }
  });
  EXPECT_EQ(rc, 0);
}
