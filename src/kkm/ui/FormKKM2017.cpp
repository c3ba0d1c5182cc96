/*
 * Builds the Shtrih-M register window and passes between its widgets and the work object w_, which
 * does the register work. A load hands the document to w_ and shows the resulting labels. A button
 * click goes through operation, which switches the listed controls off, copies the inputs into w_,
 * runs one method of w_, copies the labels back and switches the controls on again. Log lines
 * travel the other way, through the onLog callback into the memo. The constructor has to create
 * the widgets before it connects them, and each show resets the options and rereads the 1.2 flag.
 */
#include "kkm/ui/FormKKM2017.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "kkm/ui/KkmUi.h"
#include "platform/devices/Emulator.h"

namespace lmw::kkm {

namespace {
const QString kCaption = QStringLiteral("Работа с фискальным регистратором  \"Штрих-М\" (ФФД 1.2)");

QPushButton* button(const QString& text, const char* name) { return NamedButton(text, name); }
}  // namespace

TFormKKM2017::TFormKKM2017(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKKM2017"));
  setWindowTitle(kCaption);
  resize(900, 640);
  const RegisterFrame frame = AddRegisterFrame(this);
  PControl = frame.pages;
  MemoInfo = frame.memo;

  auto* pageCheck = new QWidget;
  auto* pc = new QVBoxLayout(pageCheck);
  // The grid is built on the model held by w_, so document lines need no copying in push.
  const ReceiptHeader h = AddReceiptHeader(pc, w_.StGDocLocal.Model(), QStringLiteral("***"));
  Grid = h.grid;
  LabInfo = h.info;
  LabINN = h.inn;
  LabName = h.name;
  auto* pay = new QGridLayout;
  // AddPayField returns the edit field and hands its fill button back through the last argument;
  // the fills table further down needs both pointers set.
  EdNal = AddPayField(pay, 0, QStringLiteral("Наличные"), "EdNal", "SBut1", &SBut1);
  EdCard = AddPayField(pay, 1, QStringLiteral("Плат.карта"), "EdCard", "SBut2", &SBut2);
  EdCred = AddPayField(pay, 2, QStringLiteral("Кредит"), "EdCred", "SBut3", &SBut3);
  EdAvans = AddPayField(pay, 3, QStringLiteral("Аванс"), "EdAvans", "SBut4", &SBut4);
  Lab12 = new QLabel(QStringLiteral("1.2"));
  Lab12->setObjectName(QStringLiteral("Lab12"));
  pay->addWidget(Lab12, 0, 3);
  pc->addLayout(pay);
  CBoxNotMark = NamedCheck(QStringLiteral("без маркировки"), "CBoxNotMark");
  CBoxINN = NamedCheck(QStringLiteral("печать наименования и ИНН покупателя"), "CBoxINN");
  pc->addWidget(CBoxNotMark);
  pc->addWidget(CBoxINN);
  auto* buttons = new QGridLayout;
  ButCloseCheckSale = button(QStringLiteral("Печать чека (продажа)"), "ButCloseCheckSale");
  ButCloseCheckReturn = button(QStringLiteral("Печать чека (возврат)"), "ButCloseCheckReturn");
  ButAvans = button(QStringLiteral("Печать чека (аванс)"), "ButAvans");
  ButAvansReturn = button(QStringLiteral("Печать чека (возврат аванса)"), "ButAvansReturn");
  buttons->addWidget(ButCloseCheckSale, 0, 0);
  buttons->addWidget(ButCloseCheckReturn, 0, 1);
  buttons->addWidget(ButAvans, 1, 0);
  buttons->addWidget(ButAvansReturn, 1, 1);
  pc->addLayout(buttons);
  PControl->addTab(pageCheck, QStringLiteral("Работа с чеком"));

  auto* pageOps = new QWidget;
  auto* po = new QVBoxLayout(pageOps);
  ButOpenDay = button(QStringLiteral("Открыть смену"), "ButOpenDay");
  ButRepZ = button(QStringLiteral("Закрыть смену"), "ButRepZ");
  ButRepX = button(QStringLiteral("Отчет без закрытия"), "ButRepX");
  po->addWidget(ButOpenDay);
  po->addWidget(ButRepZ);
  po->addWidget(ButRepX);
  auto* money = new QGroupBox(QStringLiteral("Внесение и выплата денег"));
  auto* mg = new QGridLayout(money);
  EdMoney = NamedEdit("EdMoney");
  mg->addWidget(new QLabel(QStringLiteral("Сумма")), 0, 0);
  mg->addWidget(EdMoney, 0, 1);
  ButMoneyPlus = button(QStringLiteral("Внести деньги"), "ButMoneyPlus");
  ButMoneyMinus = button(QStringLiteral("Выплатить деньги"), "ButMoneyMinus");
  mg->addWidget(ButMoneyPlus, 1, 0);
  mg->addWidget(ButMoneyMinus, 1, 1);
  po->addWidget(money);
  ButRepeatCheck = button(QStringLiteral("Повтор чека"), "ButRepeatCheck");
  ButCancelCheck = button(QStringLiteral("Аннулировать чек"), "ButCancelCheck");
  po->addWidget(ButRepeatCheck);
  po->addWidget(ButCancelCheck);
  po->addStretch();
  PControl->addTab(pageOps, QStringLiteral("Дополнительные операции"));
  // The page gets a function, not a text, so the tape is read when the page calls it.
  AddJournalPage(PControl, [] { return EmulatorTape(EmulatedDriver::Shtrih); });

  // Capturing this is sound here: w_ is a member and is destroyed before the QDialog base deletes
  // MemoInfo with the other child widgets.
  w_.onLog = [this](const QString& l) { MemoInfo->appendPlainText(l); };

  // The number of arguments picks the overload of operation. For both PrintCheck and PrintAvans,
  // false prints the sale or advance and true its return.
  connect(ButCloseCheckSale, &QPushButton::clicked, this, [this] { operation(&TKkm2017::PrintCheck, false); });
  connect(ButCloseCheckReturn, &QPushButton::clicked, this, [this] { operation(&TKkm2017::PrintCheck, true); });
  connect(ButAvans, &QPushButton::clicked, this, [this] { operation(&TKkm2017::PrintAvans, false); });
  connect(ButAvansReturn, &QPushButton::clicked, this, [this] { operation(&TKkm2017::PrintAvans, true); });
  connect(ButCancelCheck, &QPushButton::clicked, this, [this] { operation(&TKkm2017::CancelCheck); });
  connect(ButRepeatCheck, &QPushButton::clicked, this, [this] { operation(&TKkm2017::RepeatCheck); });
  connect(ButMoneyPlus, &QPushButton::clicked, this, [this] { operation(&TKkm2017::CashIn); });
  connect(ButMoneyMinus, &QPushButton::clicked, this, [this] { operation(&TKkm2017::CashOut); });
  connect(ButOpenDay, &QPushButton::clicked, this, [this] { operation(&TKkm2017::OpenDay); });
  connect(ButRepX, &QPushButton::clicked, this, [this] { operation(&TKkm2017::RepX); });
  connect(ButRepZ, &QPushButton::clicked, this, [this] { operation(&TKkm2017::RepZ); });
  // Each button writes the whole total into its own field and leaves the others alone: with a
  // total of 500, SBut2 puts 500 into EdCard even if EdNal already holds an amount. SumItog is
  // read at the click, so a document loaded later is taken into account.
  const std::pair<QToolButton*, QLineEdit*> fills[] = {{SBut1, EdNal}, {SBut2, EdCard}, {SBut3, EdCred}, {SBut4, EdAvans}};
  for (const auto& [b, ed] : fills) {
    // The lambda needs a pointer of its own, since the table and the loop's bindings are gone by
    // the time of a click.
    QLineEdit* field = ed;
    connect(b, &QToolButton::clicked, this, [this, field] { field->setText(SumText(w_.SumItog)); });
  }
}

TFormKKM2017::~TFormKKM2017() = default;

// Runs on show and after each operation, so the title follows the current emulation state both
// ways. The memo note appears once per window: a show and two operations under the emulator make
// three calls but one note, because emulatorNoted_ is not reset.
void TFormKKM2017::updateCaption() {
  const bool emu = w_.Emulated();
  setWindowTitle(emu ? kCaption + QStringLiteral(" (эмулятор)") : kCaption);
  if (emu && !emulatorNoted_) {
    emulatorNoted_ = true;
    MemoInfo->appendPlainText(QStringLiteral("Подключен эмулятор регистратора (эмулятор): чеки не фискальные"));
  }
}

// Puts the window into its starting state: marking on, buyer's name and INN printed, first page in
// front. Choices made in the two boxes during an earlier show are dropped. Flag12 is stored in w_
// here, not in pull, so a changed setting takes effect at the next show.
void TFormKKM2017::showEvent(QShowEvent* e) {
  CBoxNotMark->setChecked(false);
  CBoxINN->setChecked(true);
  w_.Flag12 = ReadKkmSettings().Flag12;
  Lab12->setVisible(w_.Flag12);
  PControl->setCurrentIndex(0);
  updateCaption();
  QDialog::showEvent(e);
}

// Push has to follow the load, because the labels hold copies of the texts in w_.
void TFormKKM2017::LoadDoc2022(int32_t DocNom, TDateTime DocDat, int32_t CodeKl, const TStGCollect* LDoc) {
  w_.LoadDoc2022(DocNom, DocDat, CodeKl, LDoc);
  push();
}

void TFormKKM2017::LoadDocFromList(int32_t DocNom, const LineList* LDoc) {
  w_.LoadDocFromList(DocNom, LDoc);
  push();
}

// Amounts are passed as the raw text of the fields, with no conversion or check here. Anything w_
// should know about the inputs must be copied here, since operation calls nothing else before the
// work starts.
void TFormKKM2017::pull() {
  w_.EdNal = EdNal->text();
  w_.EdCard = EdCard->text();
  w_.EdCred = EdCred->text();
  w_.EdAvans = EdAvans->text();
  w_.EdMoney = EdMoney->text();
  w_.CBoxNotMark = CBoxNotMark->isChecked();
  w_.CBoxINN = CBoxINN->isChecked();
}

// Only the three labels go back. The payment fields and boxes keep what the user entered, even
// after a receipt.
void TFormKKM2017::push() {
  LabInfo->setText(w_.LabInfo);
  LabINN->setText(w_.LabINN);
  LabName->setText(w_.LabName);
}

// One list serves both switching off and switching on, so a widget added here cannot be left
// disabled by a missing counterpart. Switching on ignores the earlier state: a listed widget that
// was disabled for another reason becomes enabled.
static QList<QWidget*> formKKM2017Switched(TFormKKM2017& f) {
  return {f.EdCard, f.EdCred, f.EdNal, f.EdMoney, f.ButCloseCheckSale, f.ButOpenDay, f.ButRepZ, f.ButRepX,
          f.ButMoneyPlus, f.ButMoneyMinus, f.ButCancelCheck, f.ButCloseCheckReturn, f.ButRepeatCheck, f.SBut1,
          f.SBut2, f.SBut3};
}

void TFormKKM2017::DisableControls() { SetEnabledAll(formKKM2017Switched(*this), false); }
void TFormKKM2017::EnableControls() { SetEnabledAll(formKKM2017Switched(*this), true); }

// The order matters: controls go off first so that a listed button cannot start a second operation
// if the work processes events, pull precedes the call because the work reads its inputs from w_,
// and push shows the labels it left. The caption comes last, as the operation may have changed the
// emulation state.
void TFormKKM2017::operation(void (TKkm2017::*op)()) {
  DisableControls();
  pull();
  (w_.*op)();
  push();
  EnableControls();
  updateCaption();
}

// The same sequence for methods that take the sale or return flag; keep the two bodies in step.
void TFormKKM2017::operation(void (TKkm2017::*op)(bool), bool arg) {
  DisableControls();
  pull();
  (w_.*op)(arg);
  push();
  EnableControls();
  updateCaption();
}

}  // namespace lmw::kkm
