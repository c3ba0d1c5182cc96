/*
 * Runs the payment confirmation dialogs: a common base with the fields and the closing rules, a
 * currency dialog and one with types and commission. Open() fills the fields from an argument
 * structure, done() parses them into Values, and Result() copies Values back and returns the
 * amount paid. The order is therefore Open(), the modal run, then Result(). The base creates the
 * shared widgets, while each derived constructor places them in the form.
 */
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "common/ui/fields/NamedListFill.h"
#include "docs/cash/ui/CashWindows.h"
#include "store/NamedLists.h"

namespace lmw {

TFormPlatDial::TFormPlatDial(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Подтверждение оплаты"));
  Form = new QFormLayout(this);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  EdSumDoc = edit("EdSumDoc");
  EdSumDoc->setEnabled(false);
  EdSumFind = edit("EdSumFind");
  EdSumFind->setEnabled(false);
  EdPlata = edit("EdPlata");
  EdFine = edit("EdFine");
  MEDat = edit("MEDat");
  // "/" of the mask is the settings' date separator, as in the date shown.
  MEDat->setInputMask(QStringLiteral("99/99/00;_").replace(QLatin1Char('/'), DefaultFormatSettings().DateSeparator));
  EdPrim = edit("EdPrim");
  EdPrim->setMaxLength(255);
  EdDopPlata = edit("EdDopPlata");
  ComBoxMoney = new QComboBox(this);
  BSave = new QPushButton(QStringLiteral("Оплатить"), this);
  for (QLineEdit* e : {EdPlata, EdFine, EdPrim, EdDopPlata}) decimalKeys(e);
  for (const auto& [code, name] : PlatDialMoneyAccounts()) ComBoxMoney->addItem(name, code);
  // Taken once, when the dialog is built; a later change of the global setting does not reach an
  // open dialog.
  CodeTerm = globals().CodeTerm;
  connect(BSave, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TFormPlatDial::decimalKeys(QLineEdit* e) { e->installEventFilter(this); }

bool TFormPlatDial::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if ((t == QLatin1String(",") || t == QLatin1String(".")) && qobject_cast<QLineEdit*>(o)) {
      // Comma and point both become what PlatDialDecimalKey gives, put in at the cursor. Returning
      // true stops the line edit from adding the typed character too.
      qobject_cast<QLineEdit*>(o)->insert(PlatDialDecimalKey(t));
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

TPlatDialFields TFormPlatDial::fields() const {
  TPlatDialFields f;
  f.Plata = EdPlata->text();
  // A field hidden on purpose counts as "0", whatever text it holds. This matters in the currency
  // dialog, where Open() still writes a fine into the hidden EdFine.
  f.Fine = EdFine->isVisible() || !EdFine->isHidden() ? EdFine->text() : QStringLiteral("0");
  // The parser gets the date with points even if the settings show slashes: dd/MM/yy becomes
  // dd.MM.yy. Other separators pass unchanged.
  f.Dat = MEDat->text().replace(QLatin1Char('/'), QLatin1Char('.'));
  // -1 stands for no account chosen.
  f.Money = ComBoxMoney->currentIndex() >= 0 ? ComBoxMoney->currentData().toInt() : -1;
  f.DopPlata = EdDopPlata->text();
  f.Prim = EdPrim->text();
  return f;
}

void TFormPlatDial::done(int r) {
  // Every closing reads the fields; one that does not read keeps it open.
  TPlatDialValues v;
  // The call to fields() is virtual, so a derived dialog has its extra fields checked here too.
  // Values changes only after a successful reading.
  if (!PlatDialRead(fields(), v)) return;
  Values = v;
  Readable = true;
  TFormFundament::done(r);
}

void TFormPlatDial::closeEvent(QCloseEvent* e) {
  // The values read here are dropped, since the reading only decides whether the window may close.
  // Values itself is set in done().
  TPlatDialValues v;
  if (!PlatDialRead(fields(), v)) {
    e->ignore();
    return;
  }
  TFormFundament::closeEvent(e);
}

namespace {
void selectDefault(QComboBox* box) {
  // If the default account is not in the list, findData gives -1 and the box is left without a
  // choice, which fields() reports as -1.
  box->setCurrentIndex(box->findData(globals().DefShMoney));
}
// "/" is the date separator of the settings, as in every date the program shows.
QString datText(TDateTime t) { return FormatDateTimeSettings(QStringLiteral("dd/MM/yy"), t, DefaultFormatSettings()); }
}  // namespace

// ---- Currency ----

TFormPlatDialVal::TFormPlatDialVal(QWidget* parent) : TFormPlatDial(parent) {
  EdKurs = new QLineEdit(this);
  EdKurs->setObjectName(QStringLiteral("EdKurs"));
  decimalKeys(EdKurs);
  auto button = [this] {
    auto* b = new QToolButton(this);
    // Without focus of its own, the button leaves the cursor in the field being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QStringLiteral("="));  // works the field out from the other two
    return b;
  };
  But01 = button();
  But02 = button();
  But03 = button();
  auto row = [this](const QString& label, QWidget* w, QWidget* b = nullptr) {
    if (!b) return Form->addRow(label, w);
    // A form row takes a single field widget, so the edit and its button are wrapped in a box
    // without margins.
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(w);
    h->addWidget(b);
    Form->addRow(label, box);
  };
  row(QStringLiteral("Сумма накладной"), EdSumDoc);
  row(QStringLiteral("Оплачено ранее"), EdSumFind);
  row(QStringLiteral("Сумма к оплате ($)"), EdPlata, But01);
  row(QStringLiteral("Курс (руб./$)"), EdKurs, But02);
  row(QStringLiteral("Сумма к оплате (руб.)"), EdDopPlata, But03);
  row(QStringLiteral("Дата оплаты"), MEDat);
  row(QStringLiteral("Примечание"), EdPrim);
  row(QStringLiteral("Касса (р/счет)"), ComBoxMoney);
  Form->addRow(BSave);
  // EdFine has no row in this form. Hiding it keeps it off the window and makes fields() read the
  // fine as "0".
  EdFine->hide();
  // Each of the three buttons works out its field from the texts of the other two. If the
  // calculation reports failure, the field keeps its old text.
  connect(But01, &QToolButton::clicked, this, [this] {
    QString v;
    if (PlatDialBut01(EdDopPlata->text(), EdKurs->text(), v)) EdPlata->setText(v);
  });
  connect(But02, &QToolButton::clicked, this, [this] {
    QString v;
    if (PlatDialBut02(EdDopPlata->text(), EdPlata->text(), v)) EdKurs->setText(v);
  });
  connect(But03, &QToolButton::clicked, this, [this] {
    QString v;
    if (PlatDialBut03(EdPlata->text(), EdKurs->text(), v)) EdDopPlata->setText(v);
  });
  // The base constructor does not call FormCreate(), so each derived one does, as its last step,
  // when all its widgets exist.
  FormCreate();
}

void TFormPlatDialVal::Open(const TPlatDialValArgs& a) {
  EdSumDoc->setText(PlatDialSumText(a.SumDoc));
  EdSumFind->setText(PlatDialSumText(a.SumFind));
  // Suggests the unpaid rest: for an invoice of 1000 with 300 already paid the field shows 700.
  EdPlata->setText(PlatDialSumText(a.SumDoc - a.SumFind));
  MEDat->setText(datText(a.Dat));
  EdDopPlata->setText(PlatDialSumText(a.DopPlata));
  EdPrim->setText(a.Prim);
  // The arguments carry no rate, so it starts at zero and is typed in or worked out with But02.
  EdKurs->setText(PlatDialSumText(0));
  selectDefault(ComBoxMoney);
  setWindowTitle(QStringLiteral("Подтверждение оплаты"));
  EdFine->setText(PlatDialSumText(PlatDialFine(a.Days, a.SumDoc, a.SumFind)));
}

double TFormPlatDialVal::Result(TPlatDialValArgs& a) const {
  // Both tests are needed: Readable only says that some closing has read the fields, and a
  // rejected dialog can pass that too. Without acceptance PlatDialCancelled handles the arguments
  // and the amount is 0.
  if (result() != QDialog::Accepted || !Readable) {
    PlatDialCancelled(a);
    return 0;
  }
  a.Fine = 0;
  a.Dat = Values.Dat;
  a.Money = Values.Money;
  a.DopPlata = Values.DopPlata;
  // Cuts the note to the length the caller can take: with PrimLen 50, a note of 80 characters
  // keeps its first 50.
  a.Prim = Values.Prim.left(a.PrimLen);
  return Values.Plata;
}

// ---- Types and commission ----

TFormPlatDialPlus::TFormPlatDialPlus(QWidget* parent) : TFormPlatDial(parent) {
  EdFee = new QLineEdit(this);
  EdFee->setObjectName(QStringLiteral("EdFee"));
  decimalKeys(EdFee);
  SBProc = new QPushButton(QStringLiteral("%"), this);
  ComBoxT1 = new QComboBox(this);
  ComBoxT2 = new QComboBox(this);
  FillComboGrup(ComBoxT1, namedLists().ActNames, QString());
  FillComboGrup(ComBoxT2, namedLists().ActNames, QString());
  auto* feeBox = new QWidget(this);
  auto* h = new QHBoxLayout(feeBox);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(EdFee);
  h->addWidget(SBProc);
  Form->addRow(QStringLiteral("Сумма накладной"), EdSumDoc);
  Form->addRow(QStringLiteral("Оплачено ранее"), EdSumFind);
  Form->addRow(QStringLiteral("Сумма к оплате"), EdPlata);
  Form->addRow(QStringLiteral("Штрафные санкции"), EdFine);
  Form->addRow(QStringLiteral("Комиссия за платеж"), feeBox);
  Form->addRow(QStringLiteral("Дата оплаты"), MEDat);
  Form->addRow(QStringLiteral("Примечание"), EdPrim);
  Form->addRow(QStringLiteral("Доп.сумма"), EdDopPlata);
  Form->addRow(QStringLiteral("Касса (р/счет)"), ComBoxMoney);
  Form->addRow(QStringLiteral("Тип оплаты"), ComBoxT1);
  Form->addRow(QStringLiteral("Тип штрафных санкций"), ComBoxT2);
  Form->addRow(BSave);
  // An amount that cannot be read counts as 0 for the commission, so the button raises no error.
  auto fee = [this] {
    double p = 0;
    if (!PlatDialNumber(EdPlata->text(), p)) p = 0;
    EdFee->setText(PlatDialSumText(PlatDialFee(p)));
  };
  connect(SBProc, &QPushButton::clicked, this, fee);
  connect(ComBoxMoney, &QComboBox::currentIndexChanged, this, [this, fee](int i) {
    // Only the account equal to CodeTerm triggers the filling. With CodeTerm 5, choosing account 5
    // sets the commission and copies the payment to the extra sum, while account 4 changes
    // nothing. A negative CodeTerm turns this off.
    if (CodeTerm < 0 || i < 0 || ComBoxMoney->itemData(i).toInt() != CodeTerm) return;
    fee();
    EdDopPlata->setText(EdPlata->text());
  });
  FormCreate();
}

TPlatDialFields TFormPlatDialPlus::fields() const {
  TPlatDialFields f = TFormPlatDial::fields();
  // Takes the text of the fine directly, replacing the visibility rule of the base, because this
  // form has a row for it.
  f.Fine = EdFine->text();
  f.HasFee = true;
  f.Fee = EdFee->text();
  f.HasTypes = true;
  // A list without a choice gives the type code 0.
  f.T1 = ComBoxT1->currentIndex() >= 0 ? GetComboKod(ComBoxT1) : 0;
  f.T2 = ComBoxT2->currentIndex() >= 0 ? GetComboKod(ComBoxT2) : 0;
  return f;
}

void TFormPlatDialPlus::Open(const TPlatDialPlusArgs& a) {
  EdSumDoc->setText(PlatDialSumText(a.SumDoc));
  EdSumFind->setText(PlatDialSumText(a.SumFind));
  EdPlata->setText(PlatDialSumText(a.SumDoc - a.SumFind));
  EdFee->setText(PlatDialSumText(a.Fee));
  MEDat->setText(datText(a.Dat));
  EdDopPlata->setText(PlatDialSumText(a.DopPlata));
  EdPrim->setText(a.Prim);
  for (QComboBox* b : {ComBoxT1, ComBoxT2}) {
    const int code = b == ComBoxT1 ? a.T1 : a.T2;
    const int i = b->findData(code);
    // A code missing from the list falls back to the first item, and an empty list to no choice.
    // The saved type can therefore differ from the one passed in.
    b->setCurrentIndex(i >= 0 ? i : (b->count() > 0 ? 0 : -1));
  }
  // Signals are blocked because choosing the default account could run the handler from the
  // constructor, which would overwrite the commission and extra sum just filled in.
  ComBoxMoney->blockSignals(true);
  selectDefault(ComBoxMoney);
  ComBoxMoney->blockSignals(false);
  setWindowTitle(a.Plan ? QStringLiteral("Планирование оплаты") : QStringLiteral("Подтверждение оплаты"));
  EdFine->setText(PlatDialSumText(PlatDialFine(a.Days, a.SumDoc, a.SumFind)));
}

double TFormPlatDialPlus::Result(TPlatDialPlusArgs& a) const {
  // The same rule as in the currency dialog: values go back to the caller only after acceptance
  // with readable fields.
  if (result() != QDialog::Accepted || !Readable) {
    PlatDialCancelled(a);
    return 0;
  }
  a.Fine = Values.Fine;
  a.Fee = Values.Fee;
  a.Dat = Values.Dat;
  a.Money = Values.Money;
  a.DopPlata = Values.DopPlata;
  a.Prim = Values.Prim.left(a.PrimLen);
  a.T1 = Values.T1;
  a.T2 = Values.T2;
  return Values.Plata;
}

}  // namespace lmw
