/*
 * Shows a text report on the journal it is given and lets the operator rebuild, print or save it.
 * Printing and saving both take the text from MemoRep, so they give what is on the screen and not
 * a fresh report. A double click on an invoice number opens that invoice's note for editing, after
 * which the report is made again.
 */
#include "logistics/ui/journal/FormNStepReport.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <exception>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/TextViewFont.h"
#include "logistics/NStepReport.h"
#include "print/text/TextPrint.h"

namespace lmw {

TFormNStepReport::TFormNStepReport(QWidget* parent, const TNStep& journal) : TFormFundament(parent), journal_(journal) {
  setObjectName(QStringLiteral("FormNStepReport"));
  setWindowTitle(QStringLiteral("Итоговый отчет"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // shown modally by its caller, which owns it
  auto* vl = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ButRef = new QPushButton(QStringLiteral("Обновить отчет"), this);
  ButPrintReport = new QPushButton(QStringLiteral("Печать отчета"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить отчет в файле"), this);
  CBoxNotSelf = new QCheckBox(QStringLiteral("не показывать самовывоз и без указания машины"), this);
  for (QWidget* w : {static_cast<QWidget*>(ButRef), static_cast<QWidget*>(ButPrintReport),
                     static_cast<QWidget*>(ButSave), static_cast<QWidget*>(CBoxNotSelf)})
    top->addWidget(w);
  top->addStretch();
  vl->addLayout(top);
  MemoRep = new QPlainTextEdit(this);
  MemoRep->setReadOnly(true);
  MemoRep->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoRep->setFont(VideoFont());
  // Mouse events of a text view arrive at its viewport, so a filter on MemoRep itself would miss
  // the double click.
  MemoRep->viewport()->installEventFilter(this);
  vl->addWidget(MemoRep, 1);
  connect(ButRef, &QPushButton::clicked, this, [this] { MakeReport(); });
  connect(ButPrintReport, &QPushButton::clicked, this, [this] { ButPrintReportClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  // Needs both the text view and the box, so it comes after they are made.
  MakeReport();
  resize(760, 520);
  FormCreate();
}

bool TFormNStepReport::eventFilter(QObject* o, QEvent* e) {
  // The base filters events from its construction on: the text view may not be made yet.
  if (MemoRep && o == MemoRep->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    const bool r = TFormFundament::eventFilter(o, e);  // the word under the mouse is selected first
    MemoRepDblClick();
    return r;
  }
  return TFormFundament::eventFilter(o, e);
}

// Builds the whole text anew with the present state of the box. The box has no handler of its own,
// so a change in it shows only after the next rebuild.
void TFormNStepReport::MakeReport() {
  MemoRep->setPlainText(MakeNStepReport(journal_, CBoxNotSelf->isChecked()).join(QLatin1Char('\n')));
}

void TFormNStepReport::ButPrintReportClick() {
  // The lines on view are written to a file, and the path returned is what gets printed.
  const QString path = WriteNStepReport(MemoRep->toPlainText().split(QLatin1Char('\n')));
  try {
    print::TextPrint().PrintFile(path, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormNStepReport::ButSaveClick() {
  const QString file = AskSaveFileName(this, QStringLiteral("Сохранить отчет"), NStepReportFileName(),
                                       QStringLiteral("Текст (*.txt)"), QStringLiteral("txt"));
  // An empty name means that the dialog was cancelled.
  if (file.isEmpty()) return;
  QFile f(file);
  // If opening fails, the write is not tried, and both failures lead to the same message. Lines
  // are joined with CR LF and the last one is closed too, so a and b become "a\r\nb\r\n", in code
  // page 1251.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(cp::toCp1251(MemoRep->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n")) +
                           QStringLiteral("\r\n"))) < 0)
    MesError(QStringLiteral("Не удалось записать файл ") + file);
}

void TFormNStepReport::MemoRepDblClick() {
  const QString sel = MemoRep->textCursor().selectedText().trimmed();
  bool ok = false;
  // The whole selected word has to be a number above 0: "1052" goes on, while "12kg", "0" or an
  // empty selection does nothing.
  const int n = sel.toInt(&ok);
  if (!ok || n <= 0) return;
  const QString text = QInputDialog::getText(this, QStringLiteral("Редактирование примечания для накладной"),
                                             QStringLiteral("Примечание для накладной № ") + sel, QLineEdit::Normal,
                                             InvoiceNote(n), &ok);
  // Here ok tells whether the dialog was accepted, no longer whether the number was read. An empty
  // text that was accepted is passed on as the note.
  if (!ok) return;
  if (!SetInvoiceNote(n, text))
    MesError(QStringLiteral("Примечание накладной %1 не записано: примечания хранятся только в базе данных").arg(n));
  // Rebuilt after a failed write as well, so the report shows the note as it is stored.
  MakeReport();
}

}  // namespace lmw
