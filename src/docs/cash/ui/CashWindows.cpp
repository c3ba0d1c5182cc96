/*
 * Builds two small settings dialogs and connects the cash windows to the rest of the program. Core
 * code reaches its dialogs through global hooks, which registerCashWindows fills with functions
 * that open a modal window and hand back its result. Other windows are created by name through
 * factories given to the registry. The hooks and factories must be in place before anything calls
 * them, so registration comes first.
 */
#include "docs/cash/ui/CashWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "docs/cash/DesignSale.h"
#include "docs/cash/NomSF.h"
#include "docs/money/MoneySettle.h"
#include "docs/cash/ui/FormMagNkl.h"
#include "docs/cash/ui/MagNklMWindows.h"
#include "docs/cash/ui/FormNaklRet.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/cash/ui/FormNaklNal02.h"
#include "model/clients/KlientLookup.h"
#include "platform/net/HttpClient.h"
#include "shell/WindowRegistry.h"

namespace lmw {

// ---- Invoice-factura counters ----

TFormEdNomSF::TFormEdNomSF(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Номера счет-фактур"));
  auto* f = new QFormLayout(this);
  ComBoxOrg = new QComboBox(this);
  EdNom = new QLineEdit(this);
  // At most seven digits can be typed, so the largest number, 9999999, fits an int. Empty text is
  // allowed too and is dealt with on saving.
  EdNom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), EdNom));
  BNotSave = new QPushButton(QStringLiteral("Выход"), this);
  BSave = new QPushButton(QStringLiteral("Сохранить"), this);
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  f->addRow(QStringLiteral("Номер счет-фактуры"), EdNom);
  f->addRow(BNotSave, BSave);
  for (int32_t n = 0; n < 100; ++n) {
    const QString name = NameOrg(n);
    // Stopping at the first blank name keeps the list without gaps, so a position in the box
    // equals the organisation's index. The load and save below rely on this and pass the position
    // itself; skipping blanks instead would shift the counters.
    if (name.trimmed().isEmpty()) break;
    ComBoxOrg->addItem(name, n);
  }
  // With no named organisation the placeholder keeps position 0 valid, so the window still edits
  // counter 0.
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), 0);
  ComBoxOrg->setCurrentIndex(0);
  EdNom->setText(QString::number(GetLastNomSF(0)));
  // Connected after the first fill, which therefore sets the number itself. Choosing another
  // organisation replaces the text with its stored number, and a number typed but not saved is
  // dropped. Position -1, which the box reports when nothing is selected, is read as 0.
  connect(ComBoxOrg, &QComboBox::currentIndexChanged, this,
          [this](int i) { EdNom->setText(QString::number(GetLastNomSF(i < 0 ? 0 : i))); });
  connect(BSave, &QPushButton::clicked, this, &TFormEdNomSF::BSaveClick);
  connect(BNotSave, &QPushButton::clicked, this, &QDialog::close);
  FormCreate();
}

void TFormEdNomSF::BSaveClick() {
  bool ok = false;
  const int v = EdNom->text().trimmed().toInt(&ok);
  // An empty field fails the conversion and leaves the counter as it was. The window stays open,
  // so several organisations can be set one after another.
  if (ok) SetLastNomSF(ComBoxOrg->currentIndex(), v);
}

// ---- Designer discount ----

TFormDesignSale::TFormDesignSale(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Скидки для дизайнеров"));
  auto* f = new QFormLayout(this);
  EdProcSale = new QLineEdit(this);
  EdProcBonus = new QLineEdit(this);
  EdCode = new QLineEdit(this);
  ButExit = new QPushButton(QStringLiteral("Выйти без сохранения"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  f->addRow(QStringLiteral("Скидка (%)"), EdProcSale);
  f->addRow(QStringLiteral("Бонусы (%)"), EdProcBonus);
  f->addRow(QStringLiteral("Код группы клиентов"), EdCode);
  f->addRow(ButExit, ButSave);
  const TDesignSale d = LoadDesignSale();
  // The loaded values are kept beside the edit fields, because saving needs both the earlier
  // numbers and the new texts.
  ProcSale = d.ProcSale;
  ProcBonus = d.ProcBonus;
  Code = d.Code;
  EdProcSale->setText(FmtKolType(1, 0, QStringLiteral("f"), ProcSale).trimmed());
  EdProcBonus->setText(FmtKolType(1, 0, QStringLiteral("f"), ProcBonus).trimmed());
  EdCode->setText(QString::number(Code));
  connect(ButSave, &QPushButton::clicked, this, &TFormDesignSale::ButSaveClick);
  connect(ButExit, &QPushButton::clicked, this, &QDialog::close);
  FormCreate();
}

void TFormDesignSale::ButSaveClick() {
  // The window closes only when the save reports success; otherwise it stays open with the typed
  // texts.
  if (SaveDesignSale({ProcSale, ProcBonus, Code}, EdProcSale->text(), EdProcBonus->text(), EdCode->text())) close();
}

// ---- Registration and the dialogs behind the core ----

namespace {
double execVal(TPlatDialValArgs& a) {
  TFormPlatDialVal w(QApplication::activeWindow());
  // The window is a local object, so closing it must not delete it: the result is still read from
  // it after exec, and it is destroyed at the end of the function.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.Open(a);
  w.exec();
  return w.Result(a);
}
double execPlus(TPlatDialPlusArgs& a) {
  TFormPlatDialPlus w(QApplication::activeWindow());
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.Open(a);
  w.exec();
  return w.Result(a);
}
}  // namespace

void registerCashWindows(shell::WindowRegistry& r) {
  platDialHooks().val = execVal;
  platDialHooks().plus = execPlus;
  // The settlements journal and the receipt pay through the same dialogs.
  money::payDialogHook() = PayThroughPlatDial;
  CardUiHooks& c = cardUiHooks();
  c.entry = [](bool showFio, QString& text, bool& admin) {
    // Declared before the dialog that uses it, so it is destroyed after the dialog. The caller's
    // text and admin flag are written only when the dialog was accepted.
    net::HttpClient http;
    TFormDisDlg d(QApplication::activeWindow(), showFio, http);
    if (d.exec() != QDialog::Accepted) return false;
    text = d.ResultText.trimmed();
    admin = d.Admin();
    return true;
  };
  c.selSale = [](const QString& caption, int& mode, int& value) {
    TFormSelSale d(QApplication::activeWindow());
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.setWindowTitle(caption);
    // On a cancel the mode and value keep what the caller had in them.
    if (d.exec() != QDialog::Accepted) return false;
    mode = d.Mode();
    value = d.Value();
    return true;
  };
  c.ownerWindow = [](const QString& card, bool byTel, int kind, int status) {
    // The window gets the card through this shared state and not through its arguments, so the
    // state is filled before the window is built. The kind is recoded on the way: kCardNumber
    // becomes 2 and any other kind 1.
    DisCardState& s = disCardState();
    s.DisCardNumber = card;
    s.DisCardByTel = byTel;
    s.DisCardKind = kind == kCardNumber ? 2 : 1;
    s.DisCardStatus = status;
    s.DisCardSaveOn = false;
    net::HttpClient http;
    TFormDisCard w(QApplication::activeWindow(), http);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // When Prepare returns false no window is shown, and the caller gets no sign of it, as this
    // hook returns nothing.
    if (w.Prepare()) w.exec();
  };
  // Several invoice windows may be open at once, each with its own name.
  r.add(QStringLiteral("TFormNaklNal"), 12,
        [](QObject* owner, const QVariantList& args) -> QObject* {
          auto* w = new TFormNaklNal(qobject_cast<QWidget*>(owner));
          // A first argument above zero is looked up in the new window and the grids are then
          // refreshed to show what was found. With no argument, or with zero, the window opens
          // without a search.
          if (!args.isEmpty() && args.front().toInt() > 0) {
            w->Nal().Find(3, args.front().toInt());
            w->RefreshGrids();
          }
          return w;
        });
  r.add(QStringLiteral("TFormEdNomSF"), 12,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormEdNomSF(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormDesignSale"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormDesignSale(qobject_cast<QWidget*>(owner));
  });
  // The sales invoice journals and returns from buyers.
  r.add(QStringLiteral("TFormMagNkl"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    // An owner that is not a widget casts to null, and the journal then opens without a parent.
    // Created with new and set to delete itself on closing, it must not be used through a kept
    // pointer after that.
    auto* w = new TFormMagNkl(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  registerReturnWindows(r);
  // The packs, currency and consignment variants of the cash-mode invoice.
  registerNalVariantWindows(r);
  // The journal (M), the return editor of file mode, merging and the lists.
  registerCashJournalWindows(r);
}

}  // namespace lmw
