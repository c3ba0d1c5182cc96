/*
 * Builds the receipt window that the version 10 ATOL windows share and wires it to a core that
 * runs the register operations. Loading a document goes through the core first and then push(),
 * which shows the resulting labels and boxes. A button goes the other way: operation() disables
 * the controls, pull() copies the typed fields into the core, and then the core's method runs. A
 * new input therefore has to be added to pull() before an operation can see it. Log lines come
 * back from the core through onLog into MemoInfo.
 */
#include "kkm/ui/FormKkmAtol10.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "kkm/ui/KkmFields.h"
#include "kkm/ui/KkmUi.h"
#include "platform/devices/Emulator.h"

namespace lmw::kkm {

// The core must not be null, because c_ is bound to *core_ in the initialiser list. This relies on
// the class declaring core_ before c_: members are initialised in declaration order, so swapping
// the two would dereference an empty pointer.
FormKkmAtol10::FormKkmAtol10(std::unique_ptr<TKkmAtol10> core, QWidget* parent)
    : QDialog(parent), core_(std::move(core)), c_(*core_) {
  resize(920, 700);
  const RegisterFrame frame = AddRegisterFrame(this);
  PControl = frame.pages;
  MemoInfo = frame.memo;

  auto* pageCheck = new QWidget;
  auto* pc = new QVBoxLayout(pageCheck);
  checkPage = pc;
  idRow = new QHBoxLayout;
  ComBoxID = new QComboBox;
  ComBoxID->setObjectName(QStringLiteral("ComBoxID"));
  ComBoxID->setEditable(true);
  idRow->addWidget(ComBoxID, 1);
  pc->addLayout(idRow);
  // The grid is attached to the core's own table model, so push() has no receipt lines to copy.
  const ReceiptHeader h = AddReceiptHeader(pc, c_.StGDocLocal.Model(), QString());
  Grid = h.grid;
  LabInfo = h.info;
  LabINN = h.inn;
  LabName = h.name;
  // The Take helpers fill raw pointer members that hold no valid value before this. The connects
  // below and switched() use those members, so the builders have to run first.
  TakePayFields(*this, AddPayFields(pc));
  CBoxPrepayment = NamedCheck(QStringLiteral("чек аванса (предоплаты)"), "CBoxPrepayment");
  CBoxINN = NamedCheck(QStringLiteral("печать наименования и ИНН покупателя"), "CBoxINN");
  CBoxPrintCopy = NamedCheck(QStringLiteral("+ копия"), "CBoxPrintCopy");
  CBoxElectron = NamedCheck(QStringLiteral("электронный чек"), "CBoxElectron");
  CBoxNotVat = NamedCheck(QStringLiteral("чек без НДС"), "CBoxNotVat");
  CBoxNotAutoTestKM = NamedCheck(QString(), "CBoxNotAutoTestKM");
  for (QCheckBox* b : {CBoxPrepayment, CBoxINN, CBoxPrintCopy, CBoxElectron, CBoxNotVat, CBoxNotAutoTestKM})
    pc->addWidget(b);
  TakeElectronPages(*this, AddElectronPages(pc));
  // Ten digit positions with "_" as the blank. text() still returns the brackets and dashes, which
  // pull() strips.
  EdTelNum->setInputMask(QStringLiteral("(999)999-99-99;_"));
  auto* bl = new QHBoxLayout;
  ButCloseCheckSale = NamedButton(QStringLiteral("Печать чека (продажа)"), "ButCloseCheckSale");
  ButCloseCheckReturn = NamedButton(QStringLiteral("Печать чека (возврат)"), "ButCloseCheckReturn");
  bl->addWidget(ButCloseCheckSale);
  bl->addWidget(ButCloseCheckReturn);
  pc->addLayout(bl);
  PControl->addTab(pageCheck, QStringLiteral("Работа с чеком"));

  auto* pageOps = new QWidget;
  auto* po = new QVBoxLayout(pageOps);
  opsPage = po;
  auto* fio = new QHBoxLayout;
  EdFIO = NamedEdit("EdFIO");
  fio->addWidget(new QLabel(QStringLiteral("ФИО кассира")));
  fio->addWidget(EdFIO, 1);
  po->addLayout(fio);
  ButOpenDay = NamedButton(QStringLiteral("Открыть смену"), "ButOpenDay");
  ButRepZ = NamedButton(QStringLiteral("Закрыть смену"), "ButRepZ");
  ButRepX = NamedButton(QStringLiteral("Отчет без закрытия"), "ButRepX");
  ButRepInfo = NamedButton(QStringLiteral("Отчет о состоянии"), "ButRepInfo");
  ButLastCopy = NamedButton(QStringLiteral("Копия последнего чека"), "ButLastCopy");
  for (QPushButton* b : {ButOpenDay, ButRepZ, ButRepX, ButRepInfo, ButLastCopy}) po->addWidget(b);
  auto* doc = new QHBoxLayout;
  ButPrintDoc = NamedButton(QStringLiteral(" ФН печать чека из номер"), "ButPrintDoc");
  EdNum = NamedEdit("EdNum");
  doc->addWidget(ButPrintDoc);
  doc->addWidget(EdNum);
  po->addLayout(doc);
  TakeCashGroup(*this, AddCashGroup(po));
  po->addStretch();
  PControl->addTab(pageOps, QStringLiteral("Доп. операции"));

  TakeAdvancePage(*this, AddAdvancePage(PControl));
  AddJournalPage(PControl, [] { return EmulatorTape(EmulatedDriver::Atol10); });

  // The lambda may use MemoInfo for as long as the core exists: core_ is destroyed with this
  // class's members, before the QWidget base deletes the child widgets.
  c_.onLog = [this](const QString& l) { MemoInfo->appendPlainText(l); };

  // The sale and return buttons pass on the core's answer, so a true result closes the window. The
  // handlers below use the comma operator to drop the core's result and answer false, which keeps
  // the window open.
  connect(ButCloseCheckSale, &QPushButton::clicked, this, [this] { operation([this] { return c_.SaleButton(); }); });
  connect(ButCloseCheckReturn, &QPushButton::clicked, this, [this] { operation([this] { return c_.ReturnButton(); }); });
  connect(ButAvans, &QPushButton::clicked, this, [this] { operation([this] { return c_.PrintAvans(), false; }); });
  connect(ButKredit, &QPushButton::clicked, this, [this] { operation([this] { return c_.PrintKredit(), false; }); });
  connect(ButLastCopy, &QPushButton::clicked, this, [this] { operation([this] { return c_.LastCopy(), false; }); });
  connect(ButMoneyPlus, &QPushButton::clicked, this, [this] { operation([this] { return c_.CashIn(), false; }); });
  connect(ButMoneyMinus, &QPushButton::clicked, this, [this] { operation([this] { return c_.CashOut(), false; }); });
  connect(ButOpenDay, &QPushButton::clicked, this, [this] { operation([this] { return c_.OpenDay(), false; }); });
  connect(ButRepX, &QPushButton::clicked, this, [this] { operation([this] { return c_.RepX(), false; }); });
  connect(ButRepZ, &QPushButton::clicked, this, [this] { operation([this] { return c_.RepZ(), false; }); });
  connect(ButRepInfo, &QPushButton::clicked, this, [this] { operation([this] { return c_.RepInfo(), false; }); });
  connect(ButPrintDoc, &QPushButton::clicked, this, [this] { operation([this] { return c_.PrintDoc(), false; }); });
  const std::pair<QToolButton*, QLineEdit*> fills[] = {
      {SBut0, EdNal}, {SBut1, EdPayment1}, {SBut2, EdPayment2}, {SBut3, EdPayment3}};
  for (const auto& [b, ed] : fills) {
    // A plain pointer copy is captured, since the bindings refer to the local array, which is gone
    // by the time a button is clicked.
    QLineEdit* field = ed;
    connect(b, &QToolButton::clicked, this, [this, field] {
      // SumItog is read at the click, so the button follows whichever document is loaded then.
      field->setText(FmtKolType(1, 2, QStringLiteral("f"), c_.SumItog));
    });
  }
}

FormKkmAtol10::~FormKkmAtol10() = default;

void FormKkmAtol10::LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
                            const Naklad_1& Zag) {
  c_.LoadDoc(DocNom, FlagAuto, FlagPP, LDoc, CodeKl, Zag);
  push();
}

void FormKkmAtol10::LoadDocFromList(int32_t DocNom, TDateTime DocDat, bool FlagAuto, bool FlagPP,
                                    bool NewFlagVarnetLog, const LineList* LDoc, int32_t CodeKl) {
  c_.LoadDocFromList(DocNom, DocDat, FlagAuto, FlagPP, NewFlagVarnetLog, LDoc, CodeKl);
  push();
}

// The same window object is shown again for later receipts, so input left over from the previous
// one is cleared here.
void FormKkmAtol10::showEvent(QShowEvent* e) {
  for (QLineEdit* ed : {EdMail1, EdTelNum, EdNal, EdPayment1, EdPayment2, EdPayment3, EdNum}) ed->clear();
  ComBoxMail->setCurrentIndex(0);
  CBoxElectron->setChecked(false);
  if (c_.FlagAutoP) EdNal->setText(SumText(c_.SumItog + 1));
  PControl->setCurrentIndex(0);
  // Index 2 is the advance page because tabs are added in the order receipt, operations, advance,
  // journal. A page inserted earlier would make this line hide the wrong one.
  PControl->setTabVisible(2, globals().UseAvans);
  QDialog::showEvent(e);
}

void FormKkmAtol10::closeEvent(QCloseEvent* e) {
  if (!c_.CanClose()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc calls reject() without a close event, so the check in closeEvent() alone would not stop it.
// QDialog::closeEvent() also ends in reject() for a visible dialog, so CanClose() can be asked
// twice for one close.
void FormKkmAtol10::reject() {
  if (c_.CanClose()) QDialog::reject();
}

void FormKkmAtol10::pull() {
  PullAtolFields(*this, c_);
  c_.EdNum = EdNum->text();
  c_.CBoxNotVat = CBoxNotVat->isChecked();
  c_.CBoxNotAutoTestKM = CBoxNotAutoTestKM->isChecked();
  // The masked phone field gives its ten digits.
  QString digits;
  for (const QChar ch : EdTelNum->text())
    if (ch.isDigit()) digits += ch;
  // This has to come after PullAtolFields, which puts the masked text into the same field.
  // "(123)456-78-90" becomes "1234567890".
  c_.Electron.telNum = digits;
  c_.ComBoxID = ComBoxID->currentText();
}

void FormKkmAtol10::push() {
  PushAtolFields(*this, c_);
  CBoxINN->setChecked(c_.CBoxINN);
  CBoxNotVat->setChecked(c_.CBoxNotVat);
  EdFIO->setText(c_.EdFIO);
}

// A disabled button emits no click, so these cannot start a second operation if events are
// processed while the first one runs.
QList<QWidget*> FormKkmAtol10::switched() const {
  return {EdNal, EdMoney, EdPayment1, EdPayment2, EdPayment3, ButCloseCheckSale, ButCloseCheckReturn, ButOpenDay,
          ButRepZ, ButRepX, ButMoneyPlus, ButMoneyMinus, ButPrintDoc, ButLastCopy, SBut0, SBut1, SBut2,
          EdNalAvans, EdNotNalAvans, ButAvans, EdNalKredit, EdNotNalKredit, ButKredit};
}

void FormKkmAtol10::operation(const std::function<bool()>& op) {
  SetEnabledAll(switched(), false);
  pull();
  const bool close = op();
  // The window object outlives its closing and is reused, so the controls are enabled before
  // done(); otherwise the next receipt would open with them dead.
  SetEnabledAll(switched(), true);
  if (close) done(QDialog::Accepted);
}

}  // namespace lmw::kkm
