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
#include "kkm/ui/KkmUi.h"

namespace lmw::kkm {

namespace {
const QString kCaption = QStringLiteral("Работа с фискальным регистратором \"Атол\" вер.8");

QPushButton* button(const QString& text, const char* name) { return NamedButton(text, name); }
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
  auto* pay = new QGridLayout;
  EdNal = AddPayField(pay, 0, QStringLiteral("Наличные"), "EdNal", "SBut0", &SBut0);
  EdPayment1 = AddPayField(pay, 1, QStringLiteral("Безналичные"), "EdPayment1", "SBut1", &SBut1);
  EdPayment2 = AddPayField(pay, 2, QStringLiteral("Аванс"), "EdPayment2", "SBut2", &SBut2);
  EdPayment3 = AddPayField(pay, 3, QStringLiteral("Кредит"), "EdPayment3", "SBut3", &SBut3);
  pc->addLayout(pay);
  CBoxPrepayment = check(QStringLiteral("чек аванса (предоплаты)"), "CBoxPrepayment");
  CBoxINN = check(QStringLiteral("печать наименования и ИНН покупателя"), "CBoxINN");
  CBoxPrintCopy = check(QStringLiteral("+ копия"), "CBoxPrintCopy");
  CBoxElectron = check(QStringLiteral("электронный чек"), "CBoxElectron");
  for (QCheckBox* c : {CBoxPrepayment, CBoxINN, CBoxPrintCopy, CBoxElectron}) pc->addWidget(c);
  PCElectron = new QTabWidget;
  PCElectron->setObjectName(QStringLiteral("PCElectron"));
  auto* tsMail = new QWidget;
  tsMail->setObjectName(QStringLiteral("TSEmail"));
  auto* ml = new QHBoxLayout(tsMail);
  EdMail1 = edit("EdMail1");
  ComBoxMail = new QComboBox;
  ComBoxMail->setObjectName(QStringLiteral("ComBoxMail"));
  ComBoxMail->setEditable(true);
  ComBoxMail->addItems({QStringLiteral("mail.ru"), QStringLiteral("yandex.ru"), QStringLiteral("gmail.com")});
  ml->addWidget(EdMail1, 1);
  ml->addWidget(new QLabel(QStringLiteral("@")));
  ml->addWidget(ComBoxMail, 1);
  PCElectron->addTab(tsMail, QStringLiteral("Электронная почта"));
  auto* tsTel = new QWidget;
  tsTel->setObjectName(QStringLiteral("TSTel"));
  auto* tl = new QHBoxLayout(tsTel);
  EdTelNum = edit("EdTelNum");
  EdTelNum->setMaxLength(10);
  SButTel = new QToolButton;
  SButTel->setObjectName(QStringLiteral("SButTel"));
  SButTel->setText(QStringLiteral("..."));
  tl->addWidget(new QLabel(QStringLiteral("+7")));
  tl->addWidget(EdTelNum, 1);
  tl->addWidget(SButTel);
  PCElectron->addTab(tsTel, QStringLiteral("Телефон"));
  pc->addWidget(PCElectron);
  auto* bl = new QHBoxLayout;
  ButCloseCheckSale = button(QStringLiteral("Печать чека (продажа)"), "ButCloseCheckSale");
  ButCloseCheckReturn = button(QStringLiteral("Печать чека (возврат)"), "ButCloseCheckReturn");
  ButCancelCheck = button(QStringLiteral("Аннулировать чек"), "ButCancelCheck");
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
  ButOpenDay = button(QStringLiteral("Открыть смену"), "ButOpenDay");
  ButRepZ = button(QStringLiteral("Закрыть смену"), "ButRepZ");
  ButRepX = button(QStringLiteral("Отчет без закрытия"), "ButRepX");
  ButRepInfo = button(QStringLiteral("Отчет о состоянии"), "ButRepInfo");
  ButOptions = button(QStringLiteral("Настройки драйвера"), "ButOptions");
  ButLastCopy = button(QStringLiteral("Копия последнего чека"), "ButLastCopy");
  for (QPushButton* b : {ButOpenDay, ButRepZ, ButRepX, ButRepInfo, ButOptions, ButLastCopy}) po->addWidget(b);
  auto* money = new QGroupBox(QStringLiteral("Внесение и выплата денег"));
  auto* mg = new QGridLayout(money);
  EdMoney = edit("EdMoney");
  mg->addWidget(EdMoney, 0, 0, 1, 2);
  ButMoneyPlus = button(QStringLiteral("Внести деньги"), "ButMoneyPlus");
  ButMoneyMinus = button(QStringLiteral("Выплатить деньги"), "ButMoneyMinus");
  mg->addWidget(ButMoneyPlus, 1, 0);
  mg->addWidget(ButMoneyMinus, 1, 1);
  po->addWidget(money);
  po->addStretch();
  PControl->addTab(pageOps, QStringLiteral("Доп. операции"));

  // Advance and credit.
  TSAvans = new QWidget;
  TSAvans->setObjectName(QStringLiteral("TSAvans"));
  auto* pa = new QGridLayout(TSAvans);
  EdNalAvans = edit("EdNalAvans");
  EdNotNalAvans = edit("EdNotNalAvans");
  EdNalKredit = edit("EdNalKredit");
  EdNotNalKredit = edit("EdNotNalKredit");
  ButAvans = button(QStringLiteral("Печать чека аванса"), "ButAvans");
  ButKredit = button(QStringLiteral("Печать чека оплаты кредита"), "ButKredit");
  pa->addWidget(new QLabel(QStringLiteral("Наличные")), 0, 1);
  pa->addWidget(new QLabel(QStringLiteral("Безналичные")), 0, 2);
  pa->addWidget(new QLabel(QStringLiteral("Аванс")), 1, 0);
  pa->addWidget(EdNalAvans, 1, 1);
  pa->addWidget(EdNotNalAvans, 1, 2);
  pa->addWidget(ButAvans, 1, 3);
  pa->addWidget(new QLabel(QStringLiteral("Кредит")), 2, 0);
  pa->addWidget(EdNalKredit, 2, 1);
  pa->addWidget(EdNotNalKredit, 2, 2);
  pa->addWidget(ButKredit, 2, 3);
  pa->setRowStretch(3, 1);
  PControl->addTab(TSAvans, QStringLiteral("Аванс/кредит"));

  w_.onLog = [this](const QString& l) { MemoInfo->appendPlainText(l); };

  w_.FormCreate();
  setWindowTitle(w_.Emulated() ? kCaption + QStringLiteral(" (эмулятор)") : kCaption);

  connect(ButCloseCheckSale, &QPushButton::clicked, this, [this] { operation([this] { return w_.SaleButton(); }); });
  connect(ButCloseCheckReturn, &QPushButton::clicked, this,
          [this] { operation([this] { return w_.PrintReturnCheck(); }); });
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
  connect(ButOptions, &QPushButton::clicked, this, [this] { w_.ShowProperties(); });
  const std::pair<QToolButton*, QLineEdit*> fills[] = {
      {SBut0, EdNal}, {SBut1, EdPayment1}, {SBut2, EdPayment2}, {SBut3, EdPayment3}};
  for (const auto& [b, ed] : fills) {
    QLineEdit* field = ed;
    connect(b, &QToolButton::clicked, this, [this, field] { field->setText(SumText(w_.SumItog)); });
  }
}

TFormKKM2017Atol::~TFormKKM2017Atol() = default;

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

void TFormKKM2017Atol::showEvent(QShowEvent* e) {
  for (QLineEdit* ed : {EdMail1, EdTelNum, EdNal, EdPayment1, EdPayment2, EdPayment3}) ed->clear();
  ComBoxMail->setCurrentIndex(0);
  CBoxElectron->setChecked(false);
  if (w_.FlagAutoP) EdNal->setText(SumText(w_.SumItog + 1));
  PControl->setCurrentIndex(0);
  PControl->setTabVisible(2, globals().UseAvans);
  const KkmSettings s = ReadKkmSettings();
  EdFIO->setText(s.FIO);
  CBoxINN->setChecked(s.PrintKlientINN);
  QDialog::showEvent(e);
}

void TFormKKM2017Atol::hideEvent(QHideEvent* e) {
  WriteKkmCashier(EdFIO->text(), CBoxINN->isChecked());
  QDialog::hideEvent(e);
}

void TFormKKM2017Atol::closeEvent(QCloseEvent* e) {
  if (!w_.CanClose()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void TFormKKM2017Atol::reject() {
  if (w_.CanClose()) QDialog::reject();
}

void TFormKKM2017Atol::pull() {
  w_.EdNal = EdNal->text();
  w_.EdPayment1 = EdPayment1->text();
  w_.EdPayment2 = EdPayment2->text();
  w_.EdPayment3 = EdPayment3->text();
  w_.EdMoney = EdMoney->text();
  w_.EdFIO = EdFIO->text();
  w_.EdNalAvans = EdNalAvans->text();
  w_.EdNotNalAvans = EdNotNalAvans->text();
  w_.EdNalKredit = EdNalKredit->text();
  w_.EdNotNalKredit = EdNotNalKredit->text();
  w_.CBoxPrepayment = CBoxPrepayment->isChecked();
  w_.CBoxINN = CBoxINN->isChecked();
  w_.CBoxPrintCopy = CBoxPrintCopy->isChecked();
  w_.Electron.electron = CBoxElectron->isChecked();
  w_.Electron.phonePage = PCElectron->currentIndex() == 1;
  w_.Electron.mailName = EdMail1->text();
  w_.Electron.mailDomain = ComBoxMail->currentText();
  w_.Electron.telNum = EdTelNum->text();
}

void TFormKKM2017Atol::push() {
  LabInfo->setText(w_.LabInfo);
  LabINN->setText(w_.LabINN.isEmpty() ? QStringLiteral("***") : w_.LabINN);
  LabName->setText(w_.LabName.isEmpty() ? QStringLiteral("***") : w_.LabName);
  CBoxPrepayment->setChecked(w_.CBoxPrepayment);
  CBoxPrintCopy->setChecked(w_.CBoxPrintCopy);
  EdPayment2->setText(w_.EdPayment2);
  EdPayment3->setText(w_.EdPayment3);
  for (QWidget* wd : QList<QWidget*>{EdPayment2, EdPayment3, SBut2, SBut3}) wd->setEnabled(w_.PaymentsEnabled);
}

QList<QWidget*> TFormKKM2017Atol::switched() const {
  return {EdNal, EdMoney, EdPayment1, EdPayment2, EdPayment3, ButCloseCheckSale, ButOpenDay, ButRepZ, ButRepX,
          ButMoneyPlus, ButMoneyMinus, ButCancelCheck, ButCloseCheckReturn, SBut0, SBut1, SBut2, EdNalAvans,
          EdNotNalAvans, ButAvans, EdNalKredit, EdNotNalKredit, ButKredit, ButLastCopy};
}

void TFormKKM2017Atol::operation(const std::function<bool()>& op) {
  SetEnabledAll(switched(), false);
  pull();
  const bool close = op();
  SetEnabledAll(switched(), true);
  if (close) done(QDialog::Accepted);
}

}  // namespace lmw::kkm
