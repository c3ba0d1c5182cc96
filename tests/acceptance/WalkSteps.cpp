/*
 * Plays the trade steps through the program's own windows: naming accounts, adding groups and
 * clients, receiving and selling goods, taking payments, and reading lists and journals back.
 * Handlers for modal windows and answers for message boxes are registered before the click that
 * brings them up. InDirectory wraps work in a directory opened from the menu, while PickClient
 * serves the same kind of window opened as a picker. Groups, clients and goods have to exist
 * before a document names them. Invoice leaves its window open, and InvoiceLines and
 * PrintInvoiceToPdf work on that window.
 */
#include "acceptance/WalkSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <initializer_list>

#include "base/messages/FileDialog.h"
#include "acceptance/Walk.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/cash/ui/FormMagNkl.h"
#include "docs/receipts/ui/FormMagPrh.h"
#include "print/PrintTestSupport.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

// The accounts, the clients and the pickers of the document windows all show under this one object
// name, so the same test serves them all.
bool isDirectory(QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); }

// A list's text without the marks a group's row carries ("<< name >>").
QString bare(QString t) {
  t = t.trimmed();
  // "<< Shops >>" has 11 characters: mid(2, 7) gives " Shops ", and trimming leaves "Shops". A
  // text with marks at one end only stays as it is.
  if (t.startsWith(QLatin1String("<<")) && t.endsWith(QLatin1String(">>"))) t = t.mid(2, t.size() - 4).trimmed();
  return t;
}

// The row of the directory's list whose column holds the text (the code
// column, or the name column).
int RowOf(QTableWidget* grid, const QString& text) {
  // The whole text has to match once the marks are off, so "Shop" does not find "Shop 2". Columns
  // are all searched, and the first matching row wins.
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c) && bare(grid->item(r, c)->text()) == text) return r;
  return -1;
}

// The row whose "Код" column holds the code.
int RowOfCode(QTableWidget* grid, int code) {
  // The column is found by its heading, so the same number in another column is not mistaken for
  // the code. Codes are compared as text: 7 matches "7" but not "007".
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
    if (!h || h->text().trimmed() != QStringLiteral("Код")) continue;
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->item(r, c) && grid->item(r, c)->text().trimmed() == QString::number(code)) return r;
  }
  return -1;
}

QTableWidget* List(QWidget* dir) { return Child<QTableWidget>(dir, QStringLiteral("StGVideo")); }

// Types the name into the card's name field and saves the card.
void NameAndSave(QWidget* dir, const QString& name) {
  auto* edit = Child<QLineEdit>(dir, QStringLiteral("EditName"));
  ASSERT_NE(edit, nullptr);
  // The name field is enabled while a card is being edited, so the caller clicks ButtonEdit or
  // ButtonAdd first. A failed ASSERT leaves just this function; the callers go on and look the
  // name up in the list themselves.
  ASSERT_TRUE(edit->isEnabled()) << "the card is not in editing";
  edit->setText(name);
  Click(dir, QStringLiteral("ButtonSave"));
}

// Opens the directory from the menu and runs `inside` while it is shown;
// the directory is left with "Выход".
void InDirectory(Walk& walk, shell::TMainF& m, const char* item, std::function<void(QWidget*)> inside) {
  // A failed ASSERT inside `inside` returns from that function alone, so the exit click below
  // still runs and the directory does not stay open.
  walk.onModal({QString::fromLatin1(item), isDirectory, [inside](QWidget* w) {
                  inside(w);
                  Click(w, QStringLiteral("ButtonExit"));
                }});
  Trigger(m, item);
}

}  // namespace

// `box` is the object name of the check box, not its caption. The handler keeps its own copy of
// it.
void SwitchOnSpecial(Walk& walk, shell::TMainF& m, const QString& box) {
  walk.onModal({QStringLiteral("the configuration (2) for ") + box,
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                [box](QWidget* w) {
                  auto* on = Child<QCheckBox>(w, box);
                  ASSERT_NE(on, nullptr) << box.toStdString();
                  // Clicking only a clear box makes the step repeatable: a second call leaves the
                  // switch on.
                  if (!on->isChecked()) on->click();
                  Click(w, QStringLiteral("Сохранить"));
                  // "Выход" is needed only when saving has left the dialog open.
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOptionsSpec");
}

void NameAccount(Walk& walk, shell::TMainF& m, int code, const QString& name) {
  InDirectory(walk, m, "MenuSh", [&](QWidget* dir) {
    QTableWidget* grid = List(dir);
    ASSERT_NE(grid, nullptr);
    const int row = RowOfCode(grid, code);
    // When the code is not found, the headings and the cells of row 1 go to standard output, to
    // show what the list held before the ASSERT below ends the handler.
    if (row < 0)
      for (int c = 0; c < grid->columnCount(); ++c)
        std::printf("header %d '%s' first '%s'\n", c,
                    grid->horizontalHeaderItem(c) ? qPrintable(grid->horizontalHeaderItem(c)->text()) : "-",
                    grid->item(1, c) ? qPrintable(grid->item(1, c)->text()) : "-");
    ASSERT_GE(row, 0) << "no account " << code;
    // The edit button works on the current row, so the row is made current first.
    grid->setCurrentCell(row, 1);
    Click(dir, QStringLiteral("ButtonEdit"));
    NameAndSave(dir, name);
    Shot(dir, QStringLiteral("account"));
    EXPECT_GE(RowOf(List(dir), name), 0) << "the account's new name is not listed";
  });
}

int AddGroup(Walk& walk, shell::TMainF& m, const QString& name) {
  // `code` is filled by the handler while the directory is open, and it stays -1 when the new
  // group is not listed.
  int code = -1;
  walk.boxes().answer(QStringLiteral("Добавить новую группу клиентов ?"), MsgResult::Yes, 1);
  InDirectory(walk, m, "MenuKl", [&](QWidget* dir) {
    Click(dir, QStringLiteral("ButtonAdd"));
    NameAndSave(dir, name);
    const int row = RowOf(List(dir), name);
    ASSERT_GE(row, 0) << "the new group is not listed";
    Shot(dir, QStringLiteral("group"));
    // The code is read from column 2. A cell whose text is not a number gives 0, and a missing
    // cell gives -1.
    code = List(dir)->item(row, 2) ? List(dir)->item(row, 2)->text().toInt() : -1;
  });
  return code;
}

int AddClient(Walk& walk, shell::TMainF& m, const QString& group, const QString& name) {
  int code = -1;
  InDirectory(walk, m, "MenuKl", [&](QWidget* dir) {
    QTableWidget* grid = List(dir);
    const int row = RowOf(grid, group);
    ASSERT_GE(row, 0) << "no group " << group.toStdString();
    // The group is opened before the add click, so that the new card is made inside it. The later
    // List(dir) calls then read the group's own rows.
    grid->setCurrentCell(row, 1);
    Click(dir, QStringLiteral("ButtonExp"));
    Click(dir, QStringLiteral("ButtonAdd"));
    NameAndSave(dir, name);
    const int at = RowOf(List(dir), name);
    ASSERT_GE(at, 0) << "the new client is not listed";
    Shot(dir, QStringLiteral("client-") + QString::number(at));
    // The code is recognised by its size and not by its column: the last cell of the row holding a
    // number above 1000 is taken. With the cells "Corner shop" and "1004" the first converts to 0
    // and is passed over, and the result is 1004. If no cell qualifies, -1 is returned.
    for (int c = 0; c < List(dir)->columnCount(); ++c)
      if (List(dir)->item(at, c) && List(dir)->item(at, c)->text().toInt() > 1000)
        code = List(dir)->item(at, c)->text().toInt();
  });
  return code;
}

void PickClient(QWidget* dir, const QString& group, const QString& name) {
  // A picker may open inside a group, where the list of groups is not shown, so it is first taken
  // up a level when the button allows it.
  if (QAbstractButton* up = Button(dir, QStringLiteral("ButtonExp2")); up && up->isVisible() && up->isEnabled())
    up->click();
  QTableWidget* grid = List(dir);
  const int g = RowOf(grid, group);
  ASSERT_GE(g, 0) << "no group " << group.toStdString() << " in the picker";
  grid->setCurrentCell(g, 1);
  Click(dir, QStringLiteral("ButtonExp"));
  // After ButtonExp the list shows the clients of the opened group, so the name is looked up in
  // the list anew and not by the earlier row.
  const int row = RowOf(List(dir), name);
  ASSERT_GE(row, 0) << "no client " << name.toStdString() << " in the picker";
  List(dir)->setCurrentCell(row, 1);
  Click(dir, QStringLiteral("ButtonSelect"));
}

void ChooseGoods(QWidget* picker, const QString& name) {
  TStGGrid* g = Grid(picker, "StGColBaza");
  ASSERT_NE(g, nullptr);
  int row = -1;
  // `i` counts goods from 0 without the heading rows, while Cells takes grid rows, hence the added
  // FixedRows(). With one fixed row, goods 0 is in grid row 1. GoToInd below takes the plain
  // index.
  for (int i = 0; i < g->Count() && row < 0; ++i)
    if (g->Cells(0, g->FixedRows() + i).contains(name) || g->Cells(1, g->FixedRows() + i).contains(name)) row = i;
  ASSERT_GE(row, 0) << "the goods picker has no " << name.toStdString();
  g->GoToInd(row);
  Click(picker, QStringLiteral("Выбор"));
}

// Gives the document number shown in the form, or -1 when the window did not open. A failed
// posting is recorded as a test failure, but the number is still returned.
int Receipt(Walk& walk, shell::TMainF& m, const QString& supplierGroup, const QString& supplier,
            const std::vector<GoodsLine>& lines) {
  Trigger(m, "MenuPrh");
  QWidget* prh = nullptr;
  Walk::until([&] { return (prh = TopWindow(QStringLiteral("Приходные накладные"))) != nullptr; }, 500);
  if (!prh) {
    ADD_FAILURE() << "the receipt window did not open";
    return -1;
  }
  Click(prh, QStringLiteral("BitBtnNew"));
  // The picker handler is registered after BitBtnNew and just before BitBtnSd, the click that
  // opens the picker.
  walk.onModal({QStringLiteral("the supplier picker"), isDirectory,
                [&](QWidget* w) { PickClient(w, supplierGroup, supplier); }});
  Click(prh, QStringLiteral("BitBtnSd"));
  EXPECT_EQ(Child<QLabel>(prh, QStringLiteral("LabSd"))->text().trimmed(), supplier);
  auto* tabs = Child<QTabWidget>(prh, QStringLiteral("PCDoc"));
  tabs->setCurrentIndex(1);
  for (const GoodsLine& l : lines) {
    // One handler is registered for each line just before its card is opened, and it holds a copy
    // of the line. The two prices are typed with two decimals, so 12.5 goes in as "12.50".
    walk.onModal({QStringLiteral("the goods card ") + l.name, [](QWidget* w) { return w->isModal(); },
                  [l](QWidget* w) {
                    Type(w, QStringLiteral("Наименование"), l.name);
                    Type(w, QStringLiteral("Количество"), QString::number(l.qty));
                    Type(w, QStringLiteral("Закупочная цена"), QString::number(l.purchase, 'f', 2));
                    Type(w, QStringLiteral("Учетная цена"), QString::number(l.price, 'f', 2));
                    Click(w, QStringLiteral("Сохранить"));
                  }});
    Click(prh, QStringLiteral("ButNewPos"));
  }
  Shot(prh, QStringLiteral("receipt-fill"));
  // The number is taken while the form still shows this receipt, before it is saved, posted and
  // left.
  const int number = Child<QLineEdit>(prh, QStringLiteral("EditNum"))->text().toInt();
  Click(prh, QStringLiteral("BitBtnSave"));  // from the goods list page, where the lines were typed
  walk.boxes().answer(QStringLiteral("приход"), MsgResult::Yes);
  const int before = walk.boxes().shown.size();
  Click(prh, QStringLiteral("BitBtnWork"));
  Shot(prh, QStringLiteral("receipt-posted"));
  bool posted = false;
  // Only boxes shown since the posting click count. With 4 boxes before it and 6 after, those at 4
  // and 5 are looked at, so an older message cannot pass for this posting.
  for (int i = before; i < walk.boxes().shown.size(); ++i)
    if (walk.boxes().shown[i].text.contains(QStringLiteral("Сделан приход на склад."))) posted = true;
  EXPECT_TRUE(posted) << "the receipt was not posted";
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  Click(prh, QStringLiteral("BitBtnExit"));
  return number;
}

QString StockList(Walk& walk, shell::TMainF& m, const QString& account) {
  Trigger(m, "MenuPrice");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormPrice"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the stock list did not open";
    return {};
  }
  // The accounts list is the same kind of window as the clients' directory, but the account is
  // picked straight from the list, with no group to open first.
  walk.onModal({QStringLiteral("the accounts list"), isDirectory, [&](QWidget* dir) {
                  const int row = RowOf(List(dir), account);
                  ASSERT_GE(row, 0) << "no account " << account.toStdString();
                  List(dir)->setCurrentCell(row, 1);
                  Click(dir, QStringLiteral("ButtonSelect"));
                  // A picker that refuses the account stays open: the walk
                  // fails here instead of waiting on it.
                  if (dir->isVisible()) {
                    ADD_FAILURE() << "the account " << account.toStdString() << " was not taken: "
                                  << walk.boxes().errorsSince(0).join(QLatin1Char('|')).toStdString();
                    if (auto* d = qobject_cast<QDialog*>(dir)) d->reject();
                  }
                }});
  Click(w, QStringLiteral("ButtonSh"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabSh"))->text(), account);
  Click(w, QStringLiteral("ButtonWork"));
  Shot(w, QStringLiteral("stock-") + account);
  // The text is copied out before the exit click, while the view still holds it.
  const QString text = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrice"))->toPlainText();
  Click(w, QStringLiteral("Выход"));
  return text;
}

// Gives null when the table of that name is not a TStGGrid, so a caller that can go on without the
// grid has to check.
TStGGrid* Grid(QWidget* w, const char* name) { return dynamic_cast<TStGGrid*>(Child<QTableView>(w, QString::fromLatin1(name))); }

// Works on the grid's current row, so the caller moves there first. The keys sent by Keys open the
// editor; setText then replaces whatever they left in it, so the value stands there exactly once,
// and Return enters it.
void TypeCell(TStGGrid* g, int col, const QString& value) {
  g->setFocus();
  g->SetCol(col);
  Keys(g, value);
  ASSERT_NE(g->Editor(), nullptr) << "the cell did not open for typing";
  g->Editor()->setText(value);
  QTest::keyClick(g->Editor(), Qt::Key_Return);
}

// Gives an index without the fixed rows, as GoToInd and SelInd use it, or -1. The name has to
// begin the cell or follow a space: "Tea" finds "Tea green" and "Black Tea" but not "SweetTea".
int LineRow(TStGGrid* g, const QString& name) {
  for (int i = 0; i < g->Count(); ++i)
    if (QString cell = g->Cells(1, g->FixedRows() + i).trimmed(); cell.startsWith(name) || cell.contains(QLatin1Char(' ') + name))
      return i;
  return -1;
}

// Makes, saves and posts an invoice and returns its window still open, so the caller can read or
// print it and has to close it. Failed checks along the way are recorded without stopping the
// step; null is returned only when the window did not open.
QWidget* Invoice(Walk& walk, shell::TMainF& m, const QString& buyerGroup, const QString& buyer,
                 const std::vector<SaleLine>& lines, const LineChange& change) {
  Trigger(m, "MenuNaklad");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the invoice window did not open";
    return nullptr;
  }
  Click(w, QStringLiteral("BitBtnNew"));
  // The default buyer is the one-time buyer: a named buyer is chosen instead.
  if (QAbstractButton* once = Button(w, QStringLiteral("Разовый клиент")); once && once->isChecked()) once->click();
  walk.onModal({QStringLiteral("the buyer picker"), isDirectory, [&](QWidget* d) { PickClient(d, buyerGroup, buyer); }});
  Click(w, QStringLiteral("BitBtnPl"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabPl"))->text().trimmed(), buyer);
  auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCDoc"));
  tabs->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  // The lines have to name as many goods as the list offers, so the caller passes one line for
  // each goods item in stock.
  EXPECT_EQ(baza->Count(), static_cast<int>(lines.size())) << "the goods list does not offer the goods in stock";
  // The goods list's menu "Смена порядка сортировки" puts it in code order,
  // where typing a code finds the goods; the order is put back after.
  QAction* byCode = nullptr;
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text() == QStringLiteral("Смена порядка сортировки")) byCode = a;
  EXPECT_NE(byCode, nullptr) << "no code order in the goods list's menu";
  if (byCode) byCode->trigger();
  for (const SaleLine& l : lines) {
    baza->setFocus();
    baza->SetCol(1);
    Keys(baza, QStringLiteral("!"));  // a sign no code starts with ends the search before
    // The code is padded with zeros to five characters, so "42" is typed as "00042".
    Keys(baza, QStringLiteral("%1").arg(l.code, 5, QLatin1Char('0')));
    const int row = LineRow(baza, l.name);
    EXPECT_GE(row, 0) << "no line of " << l.name.toStdString();
    // Compares where the search put the cursor with the row found by name. TypeCell writes into
    // the current row, so a search that stopped elsewhere would give the quantity to other goods.
    EXPECT_EQ(baza->SelInd(), row) << "typing the code " << l.code.toStdString() << " did not find " << l.name.toStdString();
    TypeCell(baza, 7, l.qty);
  }
  if (byCode) byCode->trigger();
  // The quantity and the price of one line changed where they were chosen.
  const int row = LineRow(baza, change.name);
  // The row is looked up after the sort order has been put back, since an index from the code
  // order could now point to other goods.
  EXPECT_GE(row, 0);
  if (row >= 0) {
    baza->GoToInd(row);
    TypeCell(baza, 7, change.qty);
    // The row is set again, so that the price goes into the same line wherever the Return of the
    // quantity left the cursor.
    baza->GoToInd(row);
    TypeCell(baza, 8, change.price);
  }
  Shot(w, QStringLiteral("invoice-fill"));
  Click(w, QStringLiteral("BitBtn1"));  // "Перейти к содержанию документа"
  EXPECT_EQ(Grid(w, "StGBody")->Count(), static_cast<int>(lines.size()));
  Shot(w, QStringLiteral("invoice-lines"));
  // Counted before the save, so the check below covers errors from both saving and posting.
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("BitBtnSave"));
  walk.boxes().answer(QStringLiteral("расход"), MsgResult::Yes);
  Click(w, QStringLiteral("BitBtnWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag1"))->text(), QStringLiteral("Расход сделан"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag2"))->text(), QStringLiteral("Документ записан"));
  return w;
}

// Gives the rows of the journal's visible tables, cells joined by "|", followed by the money
// balance labels. The list is empty when the journal did not open.
QStringList Payment(Walk& walk, shell::TMainF& m, const QString& group, const QString& client, const QString& sum,
                    int invoice) {
  Trigger(m, "MenuAccount");
  QWidget* acc = nullptr;
  Walk::until([&] { return (acc = TopWindow(QStringLiteral("TFormAccount"))) != nullptr; }, 500);
  if (!acc) {
    ADD_FAILURE() << "the money journal did not open";
    return {};
  }
  walk.onModal({QStringLiteral("the typical operations"),
                [](QWidget* w) { return w->isModal() && w->windowTitle() == QStringLiteral("Выбор типовой операции"); },
                [](QWidget* w) { Click(w, QStringLiteral("Выбрать")); }});
  // This handler and the one above are both registered before "Добавить", because that one click
  // leads through both dialogs. The strings are copied into the handler, and the walk is held by
  // reference.
  walk.onModal({QStringLiteral("the money operation"),
                [](QWidget* w) { return w->isModal() && w->windowTitle() == QStringLiteral("Операция с деньгами"); },
                [&walk, group, client, sum, invoice](QWidget* w) {
                  // Two more dialogs open on top of the operation when "Сдал" is clicked: the
                  // choice of the payer's kind and then the clients' directory. Their handlers are
                  // registered here, just before that click.
                  walk.onModal({QStringLiteral("the payer's kind"),
                                [](QWidget* q) { return q->isModal() && Button(q, QStringLiteral("Открыть список клиентов")); },
                                [](QWidget* q) {
                                  Button(q, QStringLiteral("Открыть список клиентов"))->click();
                                  Click(q, QStringLiteral("Продолжить"));
                                }});
                  walk.onModal({QStringLiteral("the payer"), isDirectory,
                                [group, client](QWidget* d) { PickClient(d, group, client); }});
                  Click(w, QStringLiteral("Сдал"));
                  Type(w, QStringLiteral("Сумма"), sum);
                  Type(w, QStringLiteral("Номер товарного док-та"), QString::number(invoice));
                  Shot(w, QStringLiteral("payment"));
                  Click(w, QStringLiteral("Сохранить"));
                }});
  const int before = walk.boxes().shown.size();
  Click(acc, QStringLiteral("Добавить"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  Shot(acc, QStringLiteral("money"));
  QStringList rows;
  for (QTableView* list : acc->findChildren<QTableView*>()) {
    QAbstractItemModel* model = list->model();
    // Hidden tables are passed over, so that rows the user does not see stay out of the result.
    if (!list->isVisible() || !model) continue;
    for (int r = 0; r < model->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString().trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
  }
  for (QLabel* l : acc->findChildren<QLabel*>())
    if (l->text().startsWith(QStringLiteral("Остаток денег"))) rows << l->text().simplified();
  Click(acc, QStringLiteral("Выход"));
  return rows;
}

// Expects the window that Invoice returned. Each line has columns 1 to 4 of the document's body
// separated by spaces, with the name first.
QStringList InvoiceLines(QWidget* invoice) {
  QStringList out;
  TStGGrid* body = Grid(invoice, "StGBody");
  for (int i = 0; i < body->Count(); ++i) {
    const int r = body->FixedRows() + i;
    // Fill signs are cut from the end of the name only: "A_B__" becomes "A_B".
    QString name = body->Cells(1, r).trimmed();
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    // The four values go in by one arg call, which fills the places in a single pass, so a "%2"
    // inside a goods name is not taken for a place.
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(name, body->Cells(2, r).trimmed(), body->Cells(3, r).trimmed(), body->Cells(4, r).trimmed());
  }
  return out;
}

namespace {

// The rows of a window's one grid, the cells of cols (every column where
// none are given) joined by '|', fill signs removed; the window closed.
QStringList GridRowsThenClose(QWidget* w, std::initializer_list<int> cols = {}) {
  QStringList out;
  auto* g = w->findChild<TStGGrid*>();
  EXPECT_NE(g, nullptr);
  // The test of `g` lets a window without a grid fall through to the close below, so it does not
  // stay open for the next step.
  for (int i = 0; g && i < g->Count(); ++i) {
    QStringList cells;
    // Fill signs are removed throughout the cell and not just at its end, so "A_B__" becomes "AB"
    // here.
    const auto cell = [&](int c) { cells << g->Cells(c, g->FixedRows() + i).remove(QLatin1Char('_')).trimmed(); };
    if (cols.size() == 0)
      for (int c = 0; c < g->ColCount(); ++c) cell(c);
    for (int c : cols) cell(c);
    out << cells.join(QLatin1Char('|'));
  }
  w->close();
  return out;
}

}  // namespace

QStringList GoodsList(Walk&, shell::TMainF& m) {
  // No columns are named for this list, so each of its rows comes back with all its cells.
  QWidget* w = OpenFromMenu(m, "MenuEditBzList", QStringLiteral("TFormAddT"), "the goods list");
  if (!w) return {};
  Shot(w, QStringLiteral("goods-list"));
  return GridRowsThenClose(w);
}

namespace {

// A documents' journal of window type W opened from its menu item,
// "Обновить": its rows' cells of cols joined by '|'. (The journals' windows
// are found by their type: some have no class name of their own.)
template <class W>
QStringList JournalRows(shell::TMainF& m, const char* item, const char* what, const QString& shot,
                        std::initializer_list<int> cols) {
  Trigger(m, item);
  QWidget* w = nullptr;
  // The loop does not stop at the first match: with several visible windows of type W, the last
  // one listed is taken.
  Walk::until([&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && dynamic_cast<W*>(t)) w = t;
    return w != nullptr;
  }, 500);
  if (!w) {
    ADD_FAILURE() << what << " did not open";
    return {};
  }
  Click(w, QStringLiteral("Обновить"));
  Shot(w, shot);
  return GridRowsThenClose(w, cols);
}

}  // namespace

QStringList ReceiptJournal(Walk&, shell::TMainF& m) {
  // Each row has three fields, from columns 1, 4 and 5 in that order.
  return JournalRows<TFormMagPrh>(m, "MenuMagPrh", "the receipts' journal", QStringLiteral("receipt-journal"),
                                  {1, 4, 5});
}

QStringList InvoiceJournal(Walk&, shell::TMainF& m) {
  // The third number differs from the receipts' journal in its middle field only: here the columns
  // are 1, 3 and 5.
  return JournalRows<TFormMagNkl>(m, "MenuMagNkl", "the invoices' journal", QStringLiteral("invoice-journal"),
                                  {1, 3, 5});
}

// Works on the open window that Invoice returned and leaves it open. Gives the text of the printed
// file, or an empty string when the page, the form or the file is missing.
QString PrintInvoiceToPdf(Walk& walk, QWidget* invoice, const QString& file) {
  auto* pages = invoice->findChild<QTabWidget*>(QStringLiteral("PCDoc"));
  EXPECT_NE(pages, nullptr);
  if (!pages) return QString();
  int blank = -1;
  // The page is found by its title, with the "&" of a keyboard shortcut removed, and so does not
  // depend on the order of the pages.
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i).remove(QLatin1Char('&')) == QStringLiteral("Печатный вид (бланк)")) blank = i;
  EXPECT_GE(blank, 0) << "no page of the print forms";
  if (blank < 0) return QString();
  pages->setCurrentIndex(blank);
  // Pending events are handled first, so that work queued by the page change is done before the
  // list of forms is read.
  QCoreApplication::processEvents();
  auto* forms = invoice->findChild<QComboBox*>(QStringLiteral("CBoxBlank"));
  EXPECT_TRUE(forms && forms->count() > 0) << "no print form is offered";
  if (!forms || forms->count() == 0) return QString();
  EXPECT_EQ(forms->itemText(0), QStringLiteral("Товарная накладная"));
  forms->setCurrentIndex(0);
  QCoreApplication::processEvents();
  Shot(invoice, QStringLiteral("invoice-print"));
  // The answer and the file name are both set up before the print click, because the question and
  // the file dialog come up during it.
  walk.boxes().answer(QStringLiteral("Принтер не установлен. Сохранить документ в файл PDF ?"), MsgResult::Yes, 1);
  ScopedFileDialogRecorder files;
  files.rec.queueFile(file);
  Click(invoice, QStringLiteral("ButPrintBlank"));
  EXPECT_EQ(files.rec.journal.size(), 1) << "the file to save the print in was not asked for";
  // Without this check a missing file would reach pdftotext; the empty result lets the caller see
  // that nothing was printed.
  if (!QFileInfo::exists(file)) return QString();
  return tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

}  // namespace lmw::test
