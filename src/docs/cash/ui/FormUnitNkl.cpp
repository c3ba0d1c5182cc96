/*
 * Merges the invoices of a chosen day and shows and prints a report on it. The work is done by the
 * member Merge; the window passes it the date, shows its lines in two read-only memos and turns
 * exceptions into error messages. Both tabs use the date field of the first one.
 */
#include "docs/cash/ui/FormUnitNkl.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/TextViewFont.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"
#include "print/ui/FormSetPrn.h"

namespace lmw {

TFormUnitNkl::TFormUnitNkl(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormUnitNkl"));
  setWindowTitle(QStringLiteral("Объединение накладных"));
  auto* l = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  l->addWidget(Pages);
  auto* p1 = new QWidget(Pages);
  auto* v1 = new QVBoxLayout(p1);
  auto* bar = new QHBoxLayout;
  DTPDay = new QDateEdit(p1);
  DTPDay->setCalendarPopup(true);
  DTPDay->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  ButRun = new QPushButton(QStringLiteral("Выполнить"), p1);
  bar->addWidget(new QLabel(QStringLiteral("Дата"), p1));
  bar->addWidget(DTPDay);
  bar->addWidget(ButRun);
  bar->addStretch();
  v1->addLayout(bar);
  MemoInf = new QPlainTextEdit(p1);
  MemoInf->setReadOnly(true);
  MemoInf->setLineWrapMode(QPlainTextEdit::NoWrap);
  v1->addWidget(MemoInf);
  Pages->addTab(p1, QStringLiteral("Объединение накладных"));
  auto* p2 = new QWidget(Pages);
  auto* v2 = new QVBoxLayout(p2);
  auto* bar2 = new QHBoxLayout;
  ButRunRep = new QPushButton(QStringLiteral("Показать отчет"), p2);
  ButPrintRep = new QPushButton(QStringLiteral("Печать отчета"), p2);
  bar2->addWidget(ButRunRep);
  bar2->addWidget(ButPrintRep);
  bar2->addStretch();
  v2->addLayout(bar2);
  MemoRep = new QPlainTextEdit(p2);
  MemoRep->setReadOnly(true);
  // Without wrapping, and with the fixed-pitch font set below, columns made of spaces stay
  // aligned.
  MemoRep->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoRep->setFont(FixedPitchFont(QStringLiteral("Courier New"), 0));
  v2->addWidget(MemoRep);
  Pages->addTab(p2, QStringLiteral("Отчет"));
  // Tomorrow by default: the day's sales are merged once the day is over.
  DTPDay->setDate(sys::clock().now().addSecs(24 * 3600).date());
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButRunRep, &QPushButton::clicked, this, [this] { ButRunRepClick(); });
  connect(ButPrintRep, &QPushButton::clicked, this, [this] { ButPrintRepClick(); });
  // The filter is what gives the print button its right-click action; a left click goes to
  // ButPrintRepClick as usual.
  ButPrintRep->installEventFilter(this);
  FormCreate();
}

bool TFormUnitNkl::eventFilter(QObject* o, QEvent* e) {
  if (o == ButPrintRep && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // A right click opens the printer setup modally. The press is consumed, so the button itself
    // does not react to it.
    print::TFormSetPrn w(this);
    w.ShowModal();
    return true;
  }
  return TFormFundament::eventFilter(o, e);
}

void TFormUnitNkl::ButRunClick() {
  if (!MesQuestionWarn(QStringLiteral("Выполнить объединение накладных ?"))) return;
  // Stays false both when Run() returns false and when it throws, so the check below covers the
  // two cases.
  bool done = false;
  try {
    done = Merge.Run(fromQDate(DTPDay->date()));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Dates count whole days, with the time as the fraction, so the current moment is cut to its
  // day. At 101.6 today is 101: day 100 is older and gets the message, day 101 does not. Without
  // trunc, today itself would count as old. A failure for today or later brings no such message.
  if (!done && fromQDate(DTPDay->date()) < std::trunc(fromQDateTime(sys::clock().now())))
    ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Операция для старых документов запрещена."),
                 MsgIcon::Error});
  // Runs after a failure as well, so the memo shows the lines that Merge holds at that point.
  MemoInf->setPlainText(Merge.MemoInf.join(QLatin1Char('\n')));
}

void TFormUnitNkl::ButRunRepClick() {
  try {
    // If Report() throws, the memo is not touched and keeps the previous report.
    MemoRep->setPlainText(Merge.Report(fromQDate(DTPDay->date())).join(QLatin1Char('\n')));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormUnitNkl::ButPrintRepClick() {
  try {
    // Prints the file at ReportPath(), not the text of the memo, so what comes out depends on that
    // file's content at this moment.
    print::TFormPrint().PrintFile(TNaklMerge::ReportPath(), true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw
