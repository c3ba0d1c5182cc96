/*
 * Builds the window for ATOL driver 8 and drives the work object w_ from it. The shared helpers
 * create groups of widgets and the Take functions store their pointers in the window, so each
 * group must be taken before it is used or connected. A document is loaded into w_ before the
 * window is shown, because the show fills the cash field from the loaded state. Button operations
 * copy the fields into w_, run with the listed controls off, and may close the window through
 * their result. Closing by the user is subject to w_.CanClose, and the cashier's name and the
 * buyer box are saved on hide.
 */
#include "kkm/ui/FormKKM2017Atol.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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

#include "base/Globals.h"
#include "kkm/ui/KkmFields.h"
#include "kkm/ui/KkmUi.h"
#include "platform/devices/Emulator.h"

namespace lmw::kkm {

namespace {
const QString kFormKKM2017AtolCaption = QStringLiteral("Работа с фискальным регистратором \"Атол\" вер.8");

QPushButton* formKKM2017AtolButton(const QString& text, const char* name) { return NamedButton(text, name); }
QLineEdit* edit(const char* name) { return NamedEdit(name); }
QCheckBox* check(const QString& text, const char* name) { return NamedCheck(text, name); }
}  // namespace

TFormKKM2017Atol::TFormKKM2017Atol(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKKM2017Atol"));
  resize(900, 680);
  const RegisterFrame frame = AddRegisterFrame(this);
  PControl = frame.pages;
  MemoInfo = frame.memo;

  // Receipt page.
  auto* pageCheck = new QWidget;
  auto* pc = new QVBoxLayout(pageCheck);
  const ReceiptHeader h = AddReceiptHeader(pc, w_.StGDocLocal.Model(), QString());
  Grid = h.grid;
  LabInfo = h.info;
  LabINN = h.inn;
  LabName = h.name;
  // The payment fields and their fill buttons get their values here; showEvent, switched and the
  // fills table all rely on them.
  TakePayFields(*this, AddPayFields(pc));
  CBoxPrepayment = check(QStringLiteral("чек аванса (предоплаты)"), "CBoxPrepayment");
  CBoxINN = check(QStringLiteral("печать наименования и ИНН покупателя"), "CBoxINN");
  CBoxPrintCopy = check(QStringLiteral("+ копия"), "CBoxPrintCopy");
  CBoxElectron = check(QStringLiteral("электронный чек"), "CBoxElectron");
  for (QCheckBox* c : {CBoxPrepayment, CBoxINN, CBoxPrintCopy, CBoxElectron}) pc->addWidget(c);
  TakeElectronPages(*this, AddElectronPages(pc));
  // Must follow TakeElectronPages, which sets EdTelNum. The field accepts ten characters; an
  // eleventh is refused.
  EdTelNum->setMaxLength(10);
  auto* bl = new QHBoxLayout;
  ButCloseCheckSale = formKKM2017AtolButton(QStringLiteral("Печать чека (продажа)"), "ButCloseCheckSale");
  ButCloseCheckReturn = formKKM2017AtolButton(QStringLiteral("Печать чека (возврат)"), "ButCloseCheckReturn");
  ButCancelCheck = formKKM2017AtolButton(QStringLiteral("Аннулировать чек"), "ButCancelCheck");
  bl->addWidget(ButCloseCheckSale);
  bl->addWidget(ButCloseCheckReturn);
  bl->addWidget(ButCancelCheck);
  pc->addLayout(bl);
  PControl->addTab(pageCheck, QStringLiteral("Работа с чеком"));

  // Additional operations.
  auto* pageOps = new QWidget;
  auto* po = new QVBoxLayout(pageOps);
  auto* fio = new QHBoxLayout;
  EdFIO = edit("EdFIO");
  fio->addWidget(new QLabel(QStringLiteral("ФИО кассира")));
  fio->addWidget(EdFIO, 1);
  po->addLayout(fio);
  ButOpenDay = formKKM2017AtolButton(QStringLiteral("Открыть смену"), "ButOpenDay");
  ButRepZ = formKKM2017AtolButton(QStringLiteral("Закрыть смену"), "ButRepZ");
  ButRepX = formKKM2017AtolButton(QStringLiteral("Отчет без закрытия"), "ButRepX");
  ButRepInfo = formKKM2017AtolButton(QStringLiteral("Отчет о состоянии"), "ButRepInfo");
  ButOptions = formKKM2017AtolButton(QStringLiteral("Настройки драйвера"), "ButOptions");
  ButLastCopy = formKKM2017AtolButton(QStringLiteral("Копия последнего чека"), "ButLastCopy");
  for (QPushButton* b : {ButOpenDay, ButRepZ, ButRepX, ButRepInfo, ButOptions, ButLastCopy}) po->addWidget(b);
  // Supplies EdMoney and the two cash buttons connected below.
  TakeCashGroup(*this, AddCashGroup(po));
  po->addStretch();
  PControl->addTab(pageOps, QStringLiteral("Доп. операции"));

  // Advance and credit.
  TakeAdvancePage(*this, AddAdvancePage(PControl));
  AddJournalPage(PControl, [] { return EmulatorTape(EmulatedDriver::Atol8); });

  // Set before FormCreate, so that lines logged during the creation already reach the memo.
  w_.onLog = [this](const QString& l) { MemoInfo->appendPlainText(l); };

  // Emulated is asked after FormCreate, and the title is set this once: unlike a log line, it does
  // not follow later changes.
  w_.FormCreate();
  setWindowTitle(w_.Emulated() ? kFormKKM2017AtolCaption + QStringLiteral(" (эмулятор)") : kFormKKM2017AtolCaption);

  // The sale and the return pass on the bool of their method, so w_ decides whether the window
  // closes after the receipt.
  connect(ButCloseCheckSale, &QPushButton::clicked, this, [this] { operation([this] { return w_.SaleButton(); }); });
  connect(ButCloseCheckReturn, &QPushButton::clicked, this,
          [this] { operation([this] { return w_.PrintReturnCheck(); }); });
  // The comma operator runs the method and then yields false, so the window stays open. The
  // connections below that end in false work the same way.
  connect(ButAvans, &QPushButton::clicked, this, [this] { operation([this] { return w_.PrintAvans(), false; }); });
  connect(ButKredit, &QPushButton::clicked, this, [this] { operation([this] { return w_.PrintKredit(), false; }); });
  connect(ButCancelCheck, &QPushButton::clicked, this, [this] { operation([this] { return w_.CancelCheck(), false; }); });
  connect(ButLastCopy, &QPushButton::clicked, this, [this] { operation([this] { return w_.PrintLastCopy(), false; }); });
  connect(ButMoneyPlus, &QPushButton::clicked, this, [this] { operation([this] { return w_.CashIn(), false; }); });
  connect(ButMoneyMinus, &QPushButton::clicked, this, [this] { operation([this] { return w_.CashOut(), false; }); });
  connect(ButOpenDay, &QPushButton::clicked, this, [this] { operation([this] { return w_.OpenDay(), false; }); });
  connect(ButRepX, &QPushButton::clicked, this, [this] { operation([this] { return w_.RepX(), false; }); });
  connect(ButRepZ, &QPushButton::clicked, this, [this] { operation([this] { return w_.RepZ(), false; }); });
  connect(ButRepInfo, &QPushButton::clicked, this, [this] { operation([this] { return w_.RepInfo(), false; }); });
  // The driver's settings dialog bypasses operation: no fields are copied and no controls are
  // switched.
  connect(ButOptions, &QPushButton::clicked, this, [this] { w_.ShowProperties(); });
  // Each button puts the full total into its own field, without subtracting what the other fields
  // hold. The total is read at the click.
  const std::pair<QToolButton*, QLineEdit*> fills[] = {
      {SBut0, EdNal}, {SBut1, EdPayment1}, {SBut2, EdPayment2}, {SBut3, EdPayment3}};
  for (const auto& [b, ed] : fills) {
    QLineEdit* field = ed;
    connect(b, &QToolButton::clicked, this, [this, field] { field->setText(SumText(w_.SumItog)); });
  }
}

TFormKKM2017Atol::~TFormKKM2017Atol() = default;

// Passes the document to w_ and refreshes the window from it. Call it before the window is shown:
// showEvent reads FlagAutoP and SumItog from w_, and a load into an already visible window does
// not refill the cash field.
void TFormKKM2017Atol::LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
                               const Naklad_1& Zag) {
  w_.LoadDoc(DocNom, FlagAuto, FlagPP, LDoc, CodeKl, Zag);
  push();
}

void TFormKKM2017Atol::LoadDocFromList(int32_t DocNom, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog,
                                       const LineList* LDoc, int32_t CodeKl) {
  w_.LoadDocFromList(DocNom, FlagAuto, FlagPP, NewFlagVarnetLog, LDoc, CodeKl);
  push();
}

// Starts each show with empty payment and address fields, so nothing typed for the previous
// receipt carries over. The cashier's name and the buyer box come from the saved settings instead.
void TFormKKM2017Atol::showEvent(QShowEvent* e) {
  for (QLineEdit* ed : {EdMail1, EdTelNum, EdNal, EdPayment1, EdPayment2, EdPayment3}) ed->clear();
  ComBoxMail->setCurrentIndex(0);
  CBoxElectron->setChecked(false);
  // Has to come after the clearing above. With FlagAutoP set, the cash field gets the total plus
  // one: a total of 100 gives 101.
  if (w_.FlagAutoP) EdNal->setText(SumText(w_.SumItog + 1));
  PControl->setCurrentIndex(0);
  // Tabs are addressed by position: receipt is 0, additional operations 1, advance and credit 2.
  // Adding a page before the third one in the constructor would make this hide the wrong page.
  PControl->setTabVisible(2, globals().UseAvans);
  const KkmSettings s = ReadKkmSettings();
  EdFIO->setText(s.FIO);
  CBoxINN->setChecked(s.PrintKlientINN);
  QDialog::showEvent(e);
}

// Saves on every way out that hides the window, be it a finished operation, Escape or the close
// button. These are the two values showEvent sets from the settings.
void TFormKKM2017Atol::hideEvent(QHideEvent* e) {
  WriteKkmCashier(EdFIO->text(), CBoxINN->isChecked());
  QDialog::hideEvent(e);
}

// Ignoring the event keeps the window open while w_ refuses to close.
void TFormKKM2017Atol::closeEvent(QCloseEvent* e) {
  if (!w_.CanClose()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Escape reaches a dialog through reject without a close event, so the same question has to be
// asked here too.
void TFormKKM2017Atol::reject() {
  if (w_.CanClose()) QDialog::reject();
}

// The copying is done by shared helpers that work on the public fields of the window, so renaming
// a field here affects them as well.
void TFormKKM2017Atol::pull() { PullAtolFields(*this, w_); }

void TFormKKM2017Atol::push() { PushAtolFields(*this, w_); }

// The widgets that operation switches off and on again. Both calls use this one list, so the two
// sets cannot differ.
QList<QWidget*> TFormKKM2017Atol::switched() const {
  return {EdNal, EdMoney, EdPayment1, EdPayment2, EdPayment3, ButCloseCheckSale, ButOpenDay, ButRepZ, ButRepX,
          ButMoneyPlus, ButMoneyMinus, ButCancelCheck, ButCloseCheckReturn, SBut0, SBut1, SBut2, EdNalAvans,
          EdNotNalAvans, ButAvans, EdNalKredit, EdNotNalKredit, ButKredit, ButLastCopy};
}

// Runs op on the freshly copied fields. Controls are enabled before a possible close, so a window
// shown again is usable. A true result ends the dialog as accepted through done, which does not
// pass through reject and so does not ask CanClose. The labels are not refreshed here; push is
// called by the two loads.
void TFormKKM2017Atol::operation(const std::function<bool()>& op) {
  SetEnabledAll(switched(), false);
  pull();
  const bool close = op();
  SetEnabledAll(switched(), true);
  if (close) done(QDialog::Accepted);
}

}  // namespace lmw::kkm
