/*
 * Drives the cash-sale windows by simulated clicks and keystrokes, then reads back what the
 * register wrote to its journal. The set-up functions write settings to lmw.ini; one of them also
 * names the journal, the file in the work folder that every receipt check parses. A modal window
 * is handled by a callback registered before the action that opens it, so the order of registering
 * and triggering matters. Inside those callbacks a failed ASSERT leaves only the callback, and the
 * function that registered it carries on.
 */
#include "acceptance/WalkTill.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "common/ui/grids/FormEditStandart.h"
#include "platform/ini/IniFile.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QString SetUpRegisterEmulator(Walk& walk) {
  const QString journal = walk.workFolder() + QStringLiteral("/kkm.jsonl");
  ini::IniFile ws(walk.programFolder() + QStringLiteral("/lmw.ini"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("Emulator"), QStringLiteral("1"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("EmulatorJournal"), journal);
  return journal;
}

namespace {

// Must build the same path that SetUpRegisterEmulator puts into the settings, because
// RegisterReceipts looks here and is not handed the returned path.
QString Journal(Walk& walk) { return walk.workFolder() + QStringLiteral("/kkm.jsonl"); }

}  // namespace

// Both settings windows are saved before the invoice window opens. The result is whatever the
// whole journal holds at the end, so receipts already in it from earlier sales come back too. An
// empty list is also returned when the invoice window never appears.
QStringList Till(Walk& walk, shell::TMainF& m, const std::vector<TillLine>& lines, const QString& money) {
  // The shop sells for cash: the cash-sale form of the sales invoice.
  walk.onModal({QStringLiteral("the configuration (2)"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                [](QWidget* w) {
                  auto* nal = Child<QCheckBox>(w, QStringLiteral("UseNal"));
                  ASSERT_NE(nal, nullptr);
                  // A click toggles the box, so one that is already ticked must be left alone or
                  // the cash sale would be switched off.
                  if (!nal->isChecked()) nal->click();
                  Shot(w, QStringLiteral("till-options-2"));
                  Click(w, QStringLiteral("Сохранить"));
                  // Saving may already have closed the window; the exit button is pressed only if
                  // it is still there.
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOptionsSpec");
  // The register the till prints on.
  walk.onModal({QStringLiteral("the configuration"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptions"); },
                [](QWidget* w) {
                  auto* tabs = w->findChild<QTabWidget*>();
                  ASSERT_NE(tabs, nullptr);
                  for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i) == QStringLiteral("ККМ")) tabs->setCurrentIndex(i);
                  auto* model = Child<QComboBox>(w, QStringLiteral("ModelFR"));
                  ASSERT_NE(model, nullptr);
                  // findText compares the whole text; with no such model it gives -1, which leaves
                  // the combo box with nothing selected.
                  model->setCurrentIndex(model->findText(QStringLiteral("Штрих-М")));
                  Shot(w, QStringLiteral("till-options-kkm"));
                  Click(w, QStringLiteral("Сохранить"));
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOptions");

  Trigger(m, "MenuNaklad");
  QWidget* w = nullptr;
  // The lambda assigns w on each poll, so after a timeout it is still null and the check below
  // reports it.
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the sales invoices did not open";
    return {};
  }
  Click(w, QStringLiteral("BitBtnNew"));
  // The shop's buyer is the one-time buyer the new invoice has, paying cash.
  EXPECT_TRUE(Button(w, QStringLiteral("Разовый клиент")) && Button(w, QStringLiteral("Разовый клиент"))->isChecked());
  if (QAbstractButton* cash = Button(w, QStringLiteral("Наличный расчет")); cash && !cash->isChecked()) cash->click();
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  for (const TillLine& l : lines) {
    baza->setFocus();
    baza->SetCol(1);
    Keys(baza, QStringLiteral("!"));
    Keys(baza, l.name.toUpper());
    // The quantity typed next goes into the current row, so the search must have landed on these
    // goods. LineRow finds the line independently of the typing, which makes the comparison
    // meaningful.
    EXPECT_EQ(baza->SelInd(), LineRow(baza, l.name)) << "typing did not find " << l.name.toStdString();
    TypeCell(baza, 7, l.qty);
  }
  Shot(w, QStringLiteral("till-fill"));
  Click(w, QStringLiteral("BitBtn1"));
  // Marks how many message boxes have been shown so far. The same mark serves both error checks
  // below, so the second one covers saving, posting and the register together.
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("BitBtnSave"));
  // Given before the posting click, so the answer is ready when that click raises the question.
  walk.boxes().answer(QStringLiteral("расход"), MsgResult::Yes);
  Click(w, QStringLiteral("BitBtnWork"));
  Shot(w, QStringLiteral("till-posted"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag1"))->text(), QStringLiteral("Расход сделан"));
  // The receipt: the register window of the model, the shift opened, the
  // money typed, the sale's receipt closed.
  walk.onModal({QStringLiteral("the register window"),
                [](QWidget* r) { return r->isModal() && r->windowTitle().contains(QStringLiteral("фискальным регистратором")); },
                [money](QWidget* r) {
                  auto* pages = Child<QTabWidget>(r, QStringLiteral("PControl"));
                  ASSERT_NE(pages, nullptr);
                  pages->setCurrentIndex(1);  // "Дополнительные операции"
                  // The shift is opened before the receipt is closed, and the two buttons sit on
                  // different pages, hence the switch back to page 0.
                  Click(r, QStringLiteral("ButOpenDay"));
                  pages->setCurrentIndex(0);  // "Работа с чеком"
                  auto* cash = Child<QLineEdit>(r, QStringLiteral("EdNal"));
                  ASSERT_NE(cash, nullptr);
                  cash->setText(money);
                  Click(r, QStringLiteral("ButCloseCheckSale"));
                  Shot(r, QStringLiteral("till-register"));
                  EXPECT_TRUE(Child<QPlainTextEdit>(r, QStringLiteral("MemoInfo"))->toPlainText().contains(QStringLiteral("Сумма чека")))
                      << Child<QPlainTextEdit>(r, QStringLiteral("MemoInfo"))->toPlainText().toStdString();
                  // Rejecting ends the modal dialog, which lets the click on SButCheck below
                  // finish and the invoice window be closed.
                  if (auto* d = qobject_cast<QDialog*>(r)) d->reject();
                }});
  Click(w, QStringLiteral("SButCheck"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  Click(w, QStringLiteral("BitBtnExit"));
  return RegisterReceipts(walk);
}


// Reads the journal as one JSON object per line and keeps those whose op is "doc". Quantities are
// printed in short form and money with two decimals: quantity 2, price 10.5 and sum 21 give
// "name|2|10.50|21.00". A journal that can't be opened gives an empty list.
QStringList RegisterReceipts(Walk& walk) {
  QStringList out;
  QFile f(Journal(walk));
  if (f.open(QIODevice::ReadOnly))
    for (const QByteArray& l : f.readAll().split('\n')) {
      // The empty piece after the last newline, or a line that isn't valid JSON, parses to an
      // empty object; its op is then an empty string and the line is skipped.
      const QJsonObject o = QJsonDocument::fromJson(l).object();
      if (o[QStringLiteral("op")].toString() != QStringLiteral("doc")) continue;
      const auto money2 = [](const QJsonValue& v) { return QString::number(v.toDouble(), 'f', 2); };
      for (const QJsonValue& item : o[QStringLiteral("items")].toArray()) {
        const QJsonObject i = item.toObject();
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(i[QStringLiteral("name")].toString(), QString::number(i[QStringLiteral("quantity")].toDouble()),
                        money2(i[QStringLiteral("price")]), money2(i[QStringLiteral("sum")]));
      }
      out << QStringLiteral("total|") + money2(o[QStringLiteral("sum")]);
      // Cash is the payment stored under the key "0"; when that key is absent the value reads as
      // 0.00.
      out << QStringLiteral("cash|") + money2(o[QStringLiteral("payments")].toObject()[QStringLiteral("0")]);
      out << QStringLiteral("change|") + money2(o[QStringLiteral("change")]);
    }
  return out;
}

void SetUpShopTill(Walk& walk) {
  ini::IniFile ws(walk.programFolder() + QStringLiteral("/lmw.ini"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("KKM_FlagOn"), QStringLiteral("1"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("SaveMoneyNQ"), QStringLiteral("1"));
}

// Works on the goods' row of the barcode list and gives an empty string, with a test failure
// recorded, when the window, the goods or the command is not found.
QString MakeBarCode(Walk& walk, shell::TMainF& m, const QString& goods) {
  (void)walk;
  Trigger(m, "MenuEditName6");
  QWidget* w = nullptr;
  Walk::until(
      [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
          if (t->isVisible() && t->objectName() == QStringLiteral("FormEditName6")) w = t;
        return w != nullptr;
      },
      500);
  // The cast gives null both when no window appeared and when the one found is of another class,
  // so one check covers both.
  auto* form = dynamic_cast<TFormEditStandart*>(w);
  if (!form) {
    ADD_FAILURE() << "the barcode list did not open";
    return {};
  }
  TStGGrid* g = form->StGEdit;
  const int row = LineRow(g, goods);
  if (row < 0) {
    ADD_FAILURE() << "no goods " << goods.toStdString() << " in the barcode list";
    return {};
  }
  g->setFocus();
  g->SetRow(g->FixedRows() + row);
  g->SetCol(2);
  QAction* make = nullptr;
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text() == QStringLiteral("Создать штрих-код")) make = a;
  if (!make) {
    ADD_FAILURE() << "no command to make a barcode";
    return {};
  }
  // The row and column are set beforehand because the command is given no goods of its own; the
  // code is then read from that same cell.
  make->trigger();
  // Read before saving, since the window may be gone afterwards.
  const QString code = g->Cells(2, g->FixedRows() + row).trimmed();
  Shot(w, QStringLiteral("till-barcode"));
  Click(w, QStringLiteral("Сохранить"));
  if (w->isVisible()) w->close();
  return code;
}

// Only registers the handler and returns at once; out is filled later, when the till window
// appears. The lines and the money are copied into the handler, but walk and out are held by
// reference and must outlive it.
void ShopTill(Walk& walk, const std::vector<ShopLine>& lines, const QString& money, ShopSale& out) {
  walk.onModal({QStringLiteral("the shop till"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormSNkl"); },
                [&walk, lines, money, &out](QWidget* w) {
                  auto* code = Child<QLineEdit>(w, QStringLiteral("EdCode"));
                  auto* count = Child<QLineEdit>(w, QStringLiteral("EdCount"));
                  auto* cash = Child<QLineEdit>(w, QStringLiteral("EdMoney"));
                  ASSERT_TRUE(code && count && cash) << Describe(w).toStdString();
                  // The cashier can work in it: the till and its fields take input.
                  ASSERT_TRUE(w->isEnabled() && code->isEnabled() && count->isEnabled() && cash->isEnabled())
                      << Describe(w).toStdString();
                  Shot(w, QStringLiteral("shop-till-open"));
                  const int before = walk.boxes().shown.size();
                  auto enter = [](QLineEdit* e, const QString& text) {
                    e->setFocus();
                    Keys(e, text);
                    QTest::keyClick(e, Qt::Key_Return);
                  };
                  for (const ShopLine& l : lines) {
                    QTest::keyClick(w, Qt::Key_F1);
                    enter(code, l.typed);
                    // An emptied code field is the sign that the till accepted the entry; text
                    // left standing is reported as goods not found.
                    EXPECT_TRUE(code->text().isEmpty()) << "not found: " << l.typed.toStdString();
                    // With no quantity given the count field is never touched, and the line keeps
                    // the quantity the till gave it.
                    if (!l.qty.isEmpty()) {
                      QTest::keyClick(w, Qt::Key_F3);
                      enter(count, l.qty);
                    }
                  }
                  auto* grid = w->findChild<QTableWidget*>();
                  // Column 0 is left out and the underscores that fill up the name are removed, so
                  // "Tea___" becomes "Tea". Without a table the loop doesn't run.
                  for (int r = 0; grid && r < grid->rowCount(); ++r)
                    out.lines << QStringLiteral("%1|%2|%3|%4")
                                     .arg(grid->item(r, 1)->text().remove(QLatin1Char('_')).trimmed(), grid->item(r, 2)->text().trimmed(),
                                          grid->item(r, 3)->text().trimmed(), grid->item(r, 4)->text().trimmed());
                  // The lines and the total are taken before F9, because a completed sale empties
                  // the till.
                  out.total = Child<QLabel>(w, QStringLiteral("LabSum"))->text().trimmed();
                  QTest::keyClick(w, Qt::Key_F5);
                  cash->setFocus();
                  Keys(cash, money);
                  Shot(w, QStringLiteral("shop-till-sale"));
                  QTest::keyClick(w, Qt::Key_F9);
                  out.done = Child<QLabel>(w, QStringLiteral("LabItogInfo"))->text().trimmed();
                  Shot(w, QStringLiteral("shop-till-done"));
                  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty())
                      << walk.boxes().errorsSince(before).join('|').toStdString();
                  // The sale is stored: the till is empty again, its money field too.
                  EXPECT_EQ(grid ? grid->rowCount() : -1, 0);
                  EXPECT_EQ(cash->text(), QString());
                  w->close();
                }});
}

}  // namespace lmw::test
