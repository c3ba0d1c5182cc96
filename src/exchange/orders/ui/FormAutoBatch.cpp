/*
 * Builds two batch windows and adds them, together with the regular report, marketplace and
 * supplier report windows, to the window registry. In both batch windows a button copies the
 * controls into an options struct, gives it a log callback that writes to the window's memo, and
 * passes it to the free function of the same name inside ShowErrorsOf. The windows keep no state
 * besides their controls, so each run takes what is on screen at the click. The registry entries
 * written here first ask orderStorage() whether it serves the window and return null if it does
 * not.
 */
#include "exchange/orders/ui/FormAutoBatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/orders/OrderStorage.h"
#include "exchange/orders/batch/AutoBatch.h"
#include "exchange/orders/ui/FormOzon.h"
#include "exchange/orders/ui/FormRegularRep.h"
#include "exchange/orders/ui/FormSendPst.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::orders {

namespace {

// The print forms of sales invoices: the name shown, the file kept.
void fillBlanks(QComboBox* box) {
  try {
    for (const print::TBlankRec& e : print::LoadBlankEntries(kBlankNkl))
      box->addItem(e.BRec.BName.trimmed(), e.BRec.FName);
  } catch (...) {
    // An unreadable register lists no form.
  }
  // With no forms listed the index stays -1, so currentData().toString() later gives an empty
  // blankFile.
  if (box->count() > 0) box->setCurrentIndex(0);
}

QDateEdit* dateEdit(const QDate& d, QWidget* parent) {
  auto* e = new QDateEdit(d, parent);
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  return e;
}

ProgressLine into(QPlainTextEdit* memo) {
  // The callback holds the bare memo pointer, so it must not be called once the window is gone.
  // Here it lives in an options struct local to one run.
  return [memo](const QString& line) { memo->appendPlainText(line); };
}

// W must be constructible from a QWidget pointer. The check comes before construction, so a
// refused window is never built and the caller gets null after message 300.
template <class W>
QObject* fileOnly(QObject* owner) {
  if (!orderStorage().ServesFileBatches()) {
    ShowMessCode(300);
    return nullptr;
  }
  // An owner that is not a widget casts to null, and the window then has no parent.
  auto* w = new W(qobject_cast<QWidget*>(owner));
  // Closing the window deletes it, so a pointer kept by the caller is valid only while the window
  // is open.
  w->setAttribute(Qt::WA_DeleteOnClose, true);
  return w;
}

}  // namespace

TFormAutoZ::TFormAutoZ(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormAutoZ"));
  setWindowTitle(QStringLiteral("Автоматическая обработка заказов"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  DTPicker = dateEdit(sys::clock().now().date(), this);
  f->addRow(QStringLiteral("Дата"), DTPicker);
  CBoxBlank = new QComboBox(this);
  fillBlanks(CBoxBlank);
  f->addRow(QStringLiteral("Бланк для печати"), CBoxBlank);
  CBoxPrint = new QCheckBox(QStringLiteral("печать документов"), this);
  f->addRow(QString(), CBoxPrint);
  l->addLayout(f);
  auto* b = new QHBoxLayout;
  ButRun = new QPushButton(QStringLiteral("Обработать все"), this);
  ButRun2 = new QPushButton(QStringLiteral("Продолжить обработку"), this);
  b->addWidget(ButRun);
  b->addWidget(ButRun2);
  l->addLayout(b);
  MemoInf = new QPlainTextEdit(this);
  MemoInf->setReadOnly(true);
  l->addWidget(MemoInf);
  connect(ButRun, &QPushButton::clicked, this, [this] { RunOrders(true); });
  connect(ButRun2, &QPushButton::clicked, this, [this] { RunOrders(false); });
  resize(520, 420);
  FormCreate();
}

// The inner call needs the orders:: prefix because this method hides the free function of the same
// name. Both buttons pass through here and differ only in the restart flag.
void TFormAutoZ::RunOrders(bool restart) {
  AutoOrderOptions o;
  o.day = DTPicker->date();
  o.print = CBoxPrint->isChecked();
  o.blankFile = CBoxBlank->currentData().toString();
  o.log = into(MemoInf);
  // Both buttons are off during the call, so a click handled meanwhile cannot start a second run.
  ButRun->setEnabled(false);
  ButRun2->setEnabled(false);
  ShowErrorsOf([&] { orders::RunOrders(o, restart); });
  ButRun->setEnabled(true);
  ButRun2->setEnabled(true);
}

TFormAutoPrint::TFormAutoPrint(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormAutoPrint"));
  setWindowTitle(QStringLiteral("Пакетная печать документов"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  const QDate today = sys::clock().now().date();
  // The period runs from the first of this month to the first of the next: on 17.05.2024 it is
  // 01.05.2024 to 01.06.2024. In December addMonths carries into January of the next year.
  const QDate first(today.year(), today.month(), 1);
  DTPickerB = dateEdit(first, this);
  DTPickerE = dateEdit(first.addMonths(1), this);
  f->addRow(QStringLiteral("Начальная дата"), DTPickerB);
  f->addRow(QStringLiteral("Конечная дата дата"), DTPickerE);
  CBoxBlank = new QComboBox(this);
  fillBlanks(CBoxBlank);
  f->addRow(QStringLiteral("Бланк для печати"), CBoxBlank);
  ComBoxTOnly = new QComboBox(this);
  // The data value 0 stands for all types. The entries below carry their own Kod, which
  // PrintDocuments reads back with toInt().
  ComBoxTOnly->addItem(QStringLiteral("(все)"), 0);
  for (const TGrupName& e : namedLists().ProvNames)
    if (e.Nom() > 0) ComBoxTOnly->addItem(e.Name().trimmed(), int(e.Kod()));
  ComBoxTOnly->setCurrentIndex(0);
  f->addRow(QStringLiteral("Тип документов"), ComBoxTOnly);
  l->addLayout(f);
  ButRun = new QPushButton(QStringLiteral("Печать"), this);
  l->addWidget(ButRun);
  MemoInf = new QPlainTextEdit(this);
  MemoInf->setReadOnly(true);
  l->addWidget(MemoInf);
  connect(ButRun, &QPushButton::clicked, this, [this] { PrintDocuments(); });
  resize(520, 420);
  FormCreate();
}

// The two dates are passed on as entered, with no check of their order. As in TFormAutoZ, the
// prefix reaches the free function behind the method's own name.
void TFormAutoPrint::PrintDocuments() {
  AutoPrintOptions o;
  o.first = DTPickerB->date();
  o.last = DTPickerE->date();
  o.type = ComBoxTOnly->currentData().toInt();
  o.blankFile = CBoxBlank->currentData().toString();
  o.log = into(MemoInf);
  ButRun->setEnabled(false);
  ShowErrorsOf([&] { orders::PrintDocuments(o); });
  ButRun->setEnabled(true);
}

void registerBatchWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormAutoZ"), 33,
        [](QObject* owner, const QVariantList&) -> QObject* { return fileOnly<TFormAutoZ>(owner); });
  r.add(QStringLiteral("TFormAutoPrint"), 33,
        [](QObject* owner, const QVariantList&) -> QObject* { return fileOnly<TFormAutoPrint>(owner); });
  registerRegularReportWindows(r);
  // The marketplace list is a table of the database.
  r.add(QStringLiteral("TFormOzon"), 33, [](QObject* owner, const QVariantList&) -> QObject* {
    if (!orderStorage().ServesMarketplace()) {
      ShowMessCode(300);
      return nullptr;
    }
    auto* w = new TFormOzon(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  // The supplier report reads the data folder.
  r.add(QStringLiteral("TFormSendPst"), 33,
        [](QObject* owner, const QVariantList&) -> QObject* { return fileOnly<TFormSendPst>(owner); });
}

}  // namespace lmw::orders
