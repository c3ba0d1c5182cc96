#pragma once
// The fields the ATOL register windows hand to their cores and back: the
// same names on the window and on the core, whatever the window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTabWidget>
#include <QToolButton>

#include "kkm/ui/KkmUi.h"

namespace lmw::kkm {

// The window's fields into the core before an operation.
template <class Form, class Core>
void PullAtolFields(const Form& f, Core& c) {
  c.EdNal = f.EdNal->text();
  c.EdPayment1 = f.EdPayment1->text();
  c.EdPayment2 = f.EdPayment2->text();
  c.EdPayment3 = f.EdPayment3->text();
  c.EdMoney = f.EdMoney->text();
  c.EdFIO = f.EdFIO->text();
  c.EdNalAvans = f.EdNalAvans->text();
  c.EdNotNalAvans = f.EdNotNalAvans->text();
  c.EdNalKredit = f.EdNalKredit->text();
  c.EdNotNalKredit = f.EdNotNalKredit->text();
  c.CBoxPrepayment = f.CBoxPrepayment->isChecked();
  c.CBoxINN = f.CBoxINN->isChecked();
  c.CBoxPrintCopy = f.CBoxPrintCopy->isChecked();
  c.Electron.electron = f.CBoxElectron->isChecked();
  c.Electron.phonePage = f.PCElectron->currentIndex() == 1;
  c.Electron.mailName = f.EdMail1->text();
  c.Electron.mailDomain = f.ComBoxMail->currentText();
  c.Electron.telNum = f.EdTelNum->text();
}

// The loaded receipt's labels and boxes onto the window.
template <class Form, class Core>
void PushAtolFields(Form& f, const Core& c) {
  f.LabInfo->setText(c.LabInfo);
  f.LabINN->setText(c.LabINN.isEmpty() ? QStringLiteral("***") : c.LabINN);
  f.LabName->setText(c.LabName.isEmpty() ? QStringLiteral("***") : c.LabName);
  f.CBoxPrepayment->setChecked(c.CBoxPrepayment);
  f.CBoxPrintCopy->setChecked(c.CBoxPrintCopy);
  f.EdPayment2->setText(c.EdPayment2);
  f.EdPayment3->setText(c.EdPayment3);
  for (QWidget* wd : QList<QWidget*>{f.EdPayment2, f.EdPayment3, f.SBut2, f.SBut3}) wd->setEnabled(c.PaymentsEnabled);
}

// The controls of the shared page builders into the window's fields.
template <class Form>
void TakePayFields(Form& f, const PayFields& p) {
  f.EdNal = p.nal;
  f.EdPayment1 = p.p1;
  f.EdPayment2 = p.p2;
  f.EdPayment3 = p.p3;
  f.SBut0 = p.b0;
  f.SBut1 = p.b1;
  f.SBut2 = p.b2;
  f.SBut3 = p.b3;
}
template <class Form>
void TakeElectronPages(Form& f, const ElectronPages& e) {
  f.PCElectron = e.pages;
  f.EdMail1 = e.mail;
  f.ComBoxMail = e.domain;
  f.EdTelNum = e.tel;
  f.SButTel = e.telButton;
}
template <class Form>
void TakeCashGroup(Form& f, const CashGroup& c) {
  f.EdMoney = c.money;
  f.ButMoneyPlus = c.plus;
  f.ButMoneyMinus = c.minus;
}
template <class Form>
void TakeAdvancePage(Form& f, const AdvancePage& a) {
  f.TSAvans = a.page;
  f.EdNalAvans = a.nalAvans;
  f.EdNotNalAvans = a.notNalAvans;
  f.EdNalKredit = a.nalKredit;
  f.EdNotNalKredit = a.notNalKredit;
  f.ButAvans = a.avans;
  f.ButKredit = a.kredit;
}

}  // namespace lmw::kkm
