/*
 * Drives the real money windows and dialogs: the journals, the editors, the template chooser and
 * its setup, the box for account and date, and the search. Handlers are called or buttons clicked
 * from code, and results are read from widgets, from shared state in moneyState() and from the
 * data files. A modal dialog blocks its caller, so the steps to perform inside it are queued with
 * onModal() before the call that opens it. Windows read rights and settings when they are built,
 * so a test changes these first and then constructs a new window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "MoneyFixture.h"
#include "docs/money/ui/MoneyWindows.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::money;

namespace {

// Runs f on the modal dialog of type W that opens next.
template <class W>
void onModal(std::function<void(W*)> f) {
  // The timer fires as soon as an event loop runs, which here is the dialog's own, so this must be
  // called before the dialog opens. The step is captured by copy because onModal() has returned by
  // then.
  QTimer::singleShot(0, [f] {
    QWidget* m = QApplication::activeModalWidget();
    auto* w = dynamic_cast<W*>(m);
    // The step may close the dialog. For that reason the active modal widget is asked for again
    // afterwards and only compared with m, never reached through the old pointer.
    if (w) f(w);
    // A dialog the step did not close must not hold the test.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d == m) d->reject();
    EXPECT_NE(w, nullptr);
  });
}

class MoneyWindows : public test::MoneyFile {
 protected:
  // Opens the file afresh, so it shows what has really been written, and returns an empty vector
  // when the file cannot be opened. In the journals' files position 0 is not an operation: after
  // one insertion the size is 2 and the operation is at index 1.
  std::vector<TAccountRec> stored(const StoreFile& f) {
    TypedFile<TAccountRec> t(f);
    if (!t.tryOpen()) return {};
    auto v = t.readMany(0, t.count());
    t.close();
    return v;
  }
  // The editors load the shared edit record when they are constructed, so this has to be called
  // before creating one.
  void prepare(int day, int32_t kodI, int32_t kodP, double sum) {
    TAccountRec& r = moneyState().AccEditRec;
    r = op(day, 3, kodI, kodP, sum);
  }
};

TEST_F(MoneyWindows, TheMenuItemOpensTheJournalWhichAddsThroughTheRealEditor) {
  shell::WindowRegistry reg;
  registerMoneyWindows(reg);
  // Default hooks are put back so that the insertion goes through the program's own editor dialog.
  moneyHooks() = MoneyHooks();
  shell::WindowRequest rq;
  rq.className = QStringLiteral("TFormAccount");
  rq.args = {0};
  QObject* o = reg.create(rq);
  auto* w = qobject_cast<TFormAccount*>(o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Журнал операций с деньгами");
  EXPECT_EQ(w->PCAccount->count(), 5);
  EXPECT_FALSE(w->PanelDat->isVisible() && !globals().FlagSQL);
  EXPECT_EQ(w->menuItems.size(), 25);  // the items with the six day and month moves
  w->show();
  // Replaces the template dialog with a fixed choice, client 1001 as the giver, so the editor is
  // the only modal dialog to handle.
  w->chooseTop = [] {
    moneyState().TopSelRec = TTopRec();
    moneyState().TopSelRec.setCodeSdal(1);
    moneyState().TopSelRec.setKodKlSdal(1001);
    return true;
  };
  onModal<TFormNewPosAc>([](TFormNewPosAc* e) {
    EXPECT_EQ(e->windowTitle(), "Операция с деньгами");
    EXPECT_EQ(e->LabSd->text(), "ИВАНОВ");
    EXPECT_TRUE(e->ButDSd->isEnabled());
    EXPECT_TRUE(e->ButNext->isEnabled());  // the default money account receives
    e->EdSum->setText(QStringLiteral("12,5"));
    e->EdCom->setText(QStringLiteral("за товар"));
    e->ButNextClick();
    e->ButSave->click();
  });
  w->ButInsClick();
  const auto recs = stored(fileTable().balans);
  // Entry 0 is the file's first record, the new operation is entry 1. The typed "12,5" must arrive
  // as 12.5, so the comma works as a decimal sign.
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].Sum(), 12.5);
  EXPECT_EQ(recs[1].Coment(), "за товар");
  EXPECT_EQ(recs[1].DocNom(), 1);
  EXPECT_EQ(recs[1].KodI(), 1001);
  EXPECT_EQ(recs[1].KodP(), 0);
  EXPECT_EQ(w->StGList->model()->rowCount(), 1);
  EXPECT_EQ(w->StGList->model()->index(0, 5).data().toString(), "ИВАНОВ");
  EXPECT_TRUE(w->LabInfo->text().startsWith("Остаток денег :"));

  // A change closed with "Не сохранять" stores nothing, even a new organisation.
  w->SetCurrent(0);
  onModal<TFormNewPosAc>([](TFormNewPosAc* e) {
    e->EdSum->setText(QStringLiteral("99"));
    moneyState().AccEditRec.setOrg_code(1);
    e->ButNotSave->click();
  });
  w->ButEditClick();
  EXPECT_EQ(stored(fileTable().balans)[1].Sum(), 12.5);
  EXPECT_EQ(stored(fileTable().balans)[1].org_code(), 0);

  // File mode has no network buyer's payment.
  w->MenuNetBuyerClick();
  EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");

  // The printed journal of the default account.
  w->MEDatB->setText("01.03.25");
  w->MEDatE->setText("01.04.25");
  moneyState().RepDatB = fromQDate(QDate(2025, 3, 1));
  moneyState().RepDatE = fromQDate(QDate(2025, 4, 1));
  w->ButPrint2Click();
  EXPECT_TRUE(w->REPrint->toPlainText().contains("оборот"));
  // A head row and the one operation.
  EXPECT_EQ(w->StGridTab->rowCount(), 2);
  // The turnover sheet.
  w->MEBegin->setText("01.03.25");
  w->MEEnd->setText("01.04.25");
  w->ButRefVedClick();
  // Opening, the client and closing. Selecting the client's row then fills the list of its
  // operations, which has one entry.
  EXPECT_EQ(w->StGMag->rowCount(), 3);
  w->StGMag->setCurrentCell(1, 1);
  EXPECT_EQ(w->StGItems->rowCount(), 1);
  w->close();
}

// Right 6 alone allows adding and copying; deleting and changing also need 59. FlagCD then
// switches adding and deleting off although both rights are present.
TEST_F(MoneyWindows, RightsAndTheReadOnlyKeyDisableTheFourCommands) {
  setOperator(test::dopRights({6}));
  {
    TFormAccount w;
    EXPECT_TRUE(w.ButIns->isEnabled());
    EXPECT_TRUE(w.ButCopy->isEnabled());
    EXPECT_FALSE(w.ButDel->isEnabled());  // 059 missing
    EXPECT_FALSE(w.ButEdit->isEnabled());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
  }
  setOperator(test::dopRights({6, 59}));
  globals().FlagCD = true;
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_FALSE(w.ButIns->isEnabled());
  EXPECT_FALSE(w.MenuDel->isEnabled());
}

TEST_F(MoneyWindows, SortModeAndSizeAreKeptPerOperator) {
  {
    TFormAccount w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.MenuSort->setChecked(true);
    // setChecked() is not a click, so the handler is called by hand to apply the sorting.
    w.SortClick();
    w.resize(700, 500);
    w.show();
    // The options are written by the time the window has closed; the second window picks them up
    // while it is being built.
    w.close();
  }
  const QByteArray ini = test::readFile(globals().DirCommon + "/options.ini");
  EXPECT_TRUE(ini.contains("[FormAccount_3]")) << ini.toStdString();
  TFormAccount again;
  again.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(again.MenuSort->isChecked());
  EXPECT_TRUE(again.j.Descending);
  EXPECT_EQ(again.width(), 700);
}

TEST_F(MoneyWindows, PlainEditorReadsCommaSumsAndStaysOpenOnAnEmptyNumber) {
  prepare(15, 1001, 0, 0);
  TFormNewPosAc e;
  e.setAttribute(Qt::WA_DeleteOnClose, false);
  e.EdSum->setText(QStringLiteral("12,5"));
  e.EdNom->setText(QString());
  // Saving writes field by field into the shared record, so the sum is already there when the
  // empty number stops it. A caller must go by the returned value, not by whether the record has
  // changed.
  EXPECT_FALSE(e.ButSaveClick());
  EXPECT_EQ(moneyState().AccEditRec.Sum(), 12.5);  // written before the failure
  e.EdNom->setText(QStringLiteral("7"));
  e.DTPRec->setDate(QDate(2025, 3, 14));
  EXPECT_TRUE(e.ButSaveClick());
  EXPECT_EQ(moneyState().AccEditRec.DNom(), 7);
  EXPECT_EQ(moneyState().AccEditRec.d(), 14);
  EXPECT_EQ(moneyState().LastSaveDate, fromQDate(QDate(2025, 3, 14)));
  EXPECT_EQ(e.result(), QDialog::Accepted);
}

// The receiver is picked in two steps: the question box decides between accounts and clients, then
// the hook supplies account 1. ButDPr stays off for an account, whereas the matching button on the
// giver's side was on for a client.
TEST_F(MoneyWindows, PlainEditorChoosesAPayeeThroughTheQuestionBox) {
  prepare(15, 0, 0, 0);
  moneyHooks().chooseAccount = [] { return 1; };
  TFormNewPosAc e;
  e.setAttribute(Qt::WA_DeleteOnClose, false);
  onModal<TFormSelBox>([](TFormSelBox* b) {
    EXPECT_EQ(b->windowTitle(), "Вопрос");
    b->ButContinue->click();  // accounts
  });
  e.ButPrClick();
  EXPECT_EQ(moneyState().AccEditRec.KodP(), 1);
  EXPECT_EQ(e.LabPl->text(), "Банк");
  EXPECT_FALSE(e.ButDPr->isEnabled());
}

TEST_F(MoneyWindows, SplitEditorWritesItsRowsAndRefusesThe51st) {
  prepare(15, 1001, 0, 100);
  // A reference to the record that the editor saves into, so the checks at the end see the saved
  // rows directly.
  TAccountRec& r = moneyState().AccEditRec;
  r.setDNomAr(0, 0);  // a row left at 0 is not shown
  r.setDNomAr(1, 12), r.setSumAr(1, 60);
  TFormNewPosAcDiv e;
  e.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(e.windowTitle(), "Операция с деньгами (с разбивкой)");
  ASSERT_EQ(e.StGDivSum->rowCount(), 1);
  // A new row appears at the top, and typing its number moves it to its sorted place. That is why
  // the test always fills row 0, and why 20 is found in row 2 afterwards.
  e.AddRow();
  e.StGDivSum->item(0, 1)->setText("5");
  e.StGDivSum->item(0, 2)->setText("40");
  e.Labels();
  // The rows 40 + 60 equal the operation's sum of 100, and a zero difference is shown as a dash.
  EXPECT_EQ(e.LabDelta->text(), "Разница " + QStringLiteral("- ").rightJustified(10));
  e.AddRow();
  e.StGDivSum->item(0, 1)->setText("20");  // the rows stay ordered by number
  EXPECT_EQ(e.StGDivSum->item(2, 1)->text().trimmed(), "20");
  e.EdCom2->setText("к2");
  ASSERT_TRUE(e.ButSaveClick());
  EXPECT_EQ(r.Coment2(), "к2");
  EXPECT_EQ(r.DNomAr(0), 5);
  EXPECT_EQ(r.SumAr(0), 40);
  EXPECT_EQ(r.DNomAr(1), 12);
  EXPECT_EQ(r.DNomAr(2), 20);
  // Slots after the last saved row hold -1, which marks them as unused; 0 would be a row without a
  // number.
  EXPECT_EQ(r.DNomAr(3), -1);
  EXPECT_EQ(r.DNomAr(50), -1);
  TFormNewPosAcDiv full;
  full.setAttribute(Qt::WA_DeleteOnClose, false);
  // The editor starts with the rows just saved in the shared record, so the limit is reached
  // before the loop ends and later calls are refused. Clearing the recorder leaves only the
  // message of the final call to count.
  for (int i = 0; i < 50; ++i) full.AddRow();
  boxes.rec.clear();
  full.AddRow();
  EXPECT_EQ(full.StGDivSum->rowCount(), 50);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, "Максимальное количество документов в списке 50.");
}

// 100 at a rate of 92.5 gives 9250. With a rate of 0 the reverse conversion cannot divide, and the
// sum keeps its 100.
TEST_F(MoneyWindows, CurrencyEditorConvertsByTheRate) {
  prepare(15, 1001, 0, 100);
  TFormNewPosAV e;
  e.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(e.windowTitle(), "Операция с деньгами ($)");
  e.EdKurs->setText("92.5");
  e.But03Click();
  EXPECT_EQ(moneyState().AccEditRec.SumB(), 9250);
  e.EdKurs->setText("0");
  e.EdSumB->setText("500");
  e.But01Click();
  EXPECT_EQ(moneyState().AccEditRec.Sum(), 100);
}

TEST_F(MoneyWindows, ChooserCreatesTheTemplateFileAndSetupEditsIt) {
  ASSERT_FALSE(QFile::exists(fileTable().atopn.path));
  // The file does not exist yet, so ChooseTop() has to create it with the standard template before
  // the dialog can list anything.
  onModal<TFormSelTop>([](TFormSelTop* s) {
    ASSERT_EQ(s->StGTop->rowCount(), 1);
    EXPECT_EQ(s->StGTop->item(0, 1)->text(), "Стандартная операция");
    s->ButOk->click();
  });
  ASSERT_TRUE(ChooseTop(nullptr));
  EXPECT_EQ(moneyState().TopSelRec.KodShPol(), 100);
  EXPECT_EQ(QFileInfo(fileTable().atopn.path).size(), 105);

  TFormTypeMoney t;
  t.setAttribute(Qt::WA_DeleteOnClose, false);
  t.ButAddClick();
  ASSERT_EQ(t.StGTop->rowCount(), 2);
  t.EdName1->setText("Выдача");
  t.EdName1Exit();
  t.ComBoxSd->setCurrentIndex(4);
  t.KindChange(true);
  EXPECT_EQ(t.ButSd->text(), "Группа клиентов");
  t.ButDelClick();
  EXPECT_EQ(t.StGTop->item(t.StGTop->currentRow(), 0)->text(), "Уд.");
  const auto tops = LoadTops(false);
  ASSERT_EQ(tops.size(), 1u);  // the deleted one is gone on the next loading
  TypedFile<TTopRec> f(fileTable().atopn);
  f.open();
  // Templates are counted from position 0, without a leading blank record. The deleted one is
  // still in the file with its fields, marked by the number -1, and LoadTops() passes over it.
  const TTopRec second = f.read(1);
  f.close();
  EXPECT_EQ(second.Name(), "Выдача");
  EXPECT_EQ(second.CodeSdal(), 4);
  EXPECT_EQ(second.n(), -1);
  // Position 0 can be deleted too and comes back by its position.
  TTopItem first = tops[0];
  ToggleDeleteTop(first);
  EXPECT_TRUE(LoadTops(false).empty());
  ToggleDeleteTop(first);
  EXPECT_EQ(LoadTops(false).size(), 1u);
}

TEST_F(MoneyWindows, PlannedJournalAddsCopiesAndBuildsItsCalendar) {
  shell::WindowRegistry reg;
  registerMoneyWindows(reg);
  moneyHooks() = MoneyHooks();
  shell::WindowRequest rq;
  rq.className = QStringLiteral("TFormAccountFut");
  auto* w = qobject_cast<TFormAccountFut*>(reg.create(rq));
  ASSERT_NE(w, nullptr);
  // The test keeps the window it got from the registry and deletes it itself at the end, so
  // closing must not do so.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->PrintFN, "accountf-FormAccountFut.txt");
  w->chooseTop = [] {
    moneyState().TopSelRec = TTopRec();
    moneyState().TopSelRec.setKodShSdal(0);
    moneyState().TopSelRec.setCodePol(1);
    moneyState().TopSelRec.setKodKlPol(1002);
    return true;
  };
  // The working date becomes the date of the new planned operation, checked below as day 10.
  globals().WorkDay = 10, globals().WorkMonth = 3, globals().WorkYear = 2025;
  onModal<TFormNewPosAc>([](TFormNewPosAc* e) {
    EXPECT_EQ(e->windowTitle(), "Плановая операция с деньгами");
    e->EdSum->setText("100");
    e->ButSave->click();
  });
  w->ButInsClick();
  auto recs = stored(fileTable().balansft);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].d(), 10);
  EXPECT_EQ(recs[1].KodP(), 1002);
  // Copying starts from the current row, so one has to be selected first.
  w->StGList->setCurrentIndex(w->StGList->model()->index(0, 1));
  onModal<TFormNewPosAc>([](TFormNewPosAc* e) {
    e->EdSum->setText("60");
    e->ButSave->click();
  });
  w->ButCopyClick();
  ASSERT_EQ(stored(fileTable().balansft).size(), 3u);
  w->DTPBegin->setDate(QDate(2025, 3, 1));
  w->DTPEnd->setDate(QDate(2025, 4, 1));
  // The account is looked up by its code, not by its position in the box.
  w->ComBoxSh01->setCurrentIndex(w->ComBoxSh01->findData(0));
  w->RunRep();
  EXPECT_EQ(w->StGRep->rowCount(), 31);
  // Rows count from 0 for 1 March, so row 9 is 10 March, the day of both plans.
  w->RunRepItems(9, 4);
  EXPECT_EQ(w->StGItems2->rowCount(), 4);  // two plans, the organisation's total, the grand total
  // Read-only by right 047 alone.
  setOperator(test::dopRights({47}));
  TFormAccountFut ro;
  ro.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_FALSE(ro.ButIns->isEnabled());
  EXPECT_FALSE(ro.menuItems[2]->isEnabled());
  delete w;
}

}  // namespace

namespace {

// Code and date go in as the starting values and come back as the result. Cancelling does not keep
// them: they are overwritten with the default account 0 and the working day, 15 March, so a caller
// must check the returned value.
TEST_F(MoneyWindows, AccountAndDateDialogReturnsTheChoiceOrTheDefaults) {
  int32_t code = 1;
  TDateTime date = fromQDate(QDate(2025, 3, 1));
  onModal<TFormDialShD>([](TFormDialShD* d) {
    EXPECT_EQ(d->ComBoxMoney->currentText(), "Банк 1");
    d->MEDat->setText("05.03.25");
    d->ButOk->click();
  });
  EXPECT_TRUE(ExecDialShD(code, date));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(toQDate(date), QDate(2025, 3, 5));
  onModal<TFormDialShD>([](TFormDialShD* d) { d->ButCancel->click(); });
  EXPECT_FALSE(ExecDialShD(code, date));
  EXPECT_EQ(code, 0);  // the default money account
  EXPECT_EQ(toQDate(date), QDate(2025, 3, 15));
}

TEST_F(MoneyWindows, ProposedIncomeIsTheDueInvoicesLessTheirPayments) {
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.rewrite();
    Naklad_1 h;
    h.setN(7), h.setD(10), h.setM(3), h.setG(25), h.setF1(true), h.setF2(true), h.setKod(1002);
    // These bounds span the line records 1 and 2 of the second file; record 0 there is an empty
    // one. The invoice is worth 2 lines of 2 x 50, that is 200.
    h.setBp(0), h.setEp(2);
    hz.append(Naklad_1());
    hz.append(h);
    Naklad_1 draft = h;
    // The draft points to the same lines, so counting it by mistake would add another 200.
    draft.setN(8), draft.setF2(false);  // not complete: not counted
    hz.append(draft);
    hz.close();
    TypedFile<Prihod_2> lines(fileTable().nt_a);
    lines.rewrite();
    Prihod_2 l;
    l.setKol(2), l.setCzg(50);
    lines.append(Prihod_2());
    lines.append(l);
    lines.append(l);
    lines.close();
  }
  TMoneyJournal j;
  TAccountRec pay = op(12, 3, 1002, 0, 30);
  pay.setDNom(7);
  j.Accept(pay, -1);
  // The due date is the invoice's date plus the client's days of credit. On that day 200 less the
  // payment of 30 for document 7 gives 170; a day later the invoice is no longer proposed.
  const TDateTime due = fromQDate(QDate(2025, 3, 10)) + KlientDir().DayOnCredKl(1002);
  EXPECT_DOUBLE_EQ(GetSumPlus(due), 170);
  EXPECT_DOUBLE_EQ(GetSumPlus(due + 1), 0);
}

TEST_F(MoneyWindows, JournalDeletesAndRestoresAndWarnsOfANegativeBalanceOnRefresh) {
  TMoneyJournal k;
  TAccountRec out = op(15, 3, 0, 1002, 50);
  // Account 0 pays out 50 without having received anything, so its balance is below zero.
  k.Accept(out, -1);
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());  // no message while it is created
  w.show();
  w.ButRefClick();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().text, "Остаток денег в кассе меньше нуля.");
  w.SetCurrent(0);
  // Only the deletion asks. The next ButDelClick() finds the row deleted and restores it under its
  // old number 1.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButDelClick();
  EXPECT_EQ(w.StGList->model()->index(0, 0).data().toString(), "Удал.");
  EXPECT_EQ(w.StGList->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  w.ButDelClick();
  EXPECT_EQ(w.StGList->model()->index(0, 0).data().toString(), "1");
  w.Find(1);
  EXPECT_EQ(w.Current(), 0);
  // Ctrl+F opens the find dialog; its search runs down from the selection.
  TAccountRec more = op(15, 3, 1001, 0, 5, QStringLiteral("аванс"));
  w.j.Accept(more, -1);
  // The operation was accepted behind the window's back, so the list must be refreshed before the
  // search can find it.
  w.ButRefClick();
  w.SetCurrent(0);
  // The capitals differ from the stored "аванс", so finding row 1 also shows that the search
  // ignores case.
  w.FindText_->setText(QStringLiteral("АВАНС"));
  w.FindD->findChildren<QPushButton*>().front()->click();
  EXPECT_EQ(w.Current(), 1);
  w.close();
}

}  // namespace
