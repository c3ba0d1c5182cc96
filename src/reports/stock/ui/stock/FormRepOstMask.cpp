/*
 * Runs two stock reports, one by a name mask and one by a list of patterns, both for the account
 * in the current parameters and both shown as text. The constructors add their own input widgets
 * and hide the base's unused ones; Work copies the inputs into Rep, runs it and loads the file it
 * names. The mask report is run directly, while the pattern report goes through the stock storage.
 */
#include "reports/stock/ui/stock/FormRepOstMask.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "reports/stock/StockRepStorage.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

namespace {

// Only the account of the base's conditions is used here.
void accountOnly(TFormRepStandart* w) {
  // The casts give the braced list one element type, without which the loop would not compile. A
  // null pointer in the list is passed over.
  for (QWidget* c : {static_cast<QWidget*>(w->MEDataB), static_cast<QWidget*>(w->MEDataE),
                     static_cast<QWidget*>(w->SBSelDatBegin), static_cast<QWidget*>(w->SBSelDatEnd),
                     static_cast<QWidget*>(w->BKl), static_cast<QWidget*>(w->LabKl),
                     static_cast<QWidget*>(w->RGValRub)})
    if (c) c->hide();
}

}  // namespace

TFormRepOstMask::TFormRepOstMask(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepOstMask"));
  setWindowTitle(QStringLiteral("Остатки товаров по маске наименования"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Маска"), SheetOptions));
  EdMask = new QLineEdit(SheetOptions);
  EdMask->setObjectName(QStringLiteral("EdMask"));
  row->addWidget(EdMask, 1);
  OptionsBox->addLayout(row);
  accountOnly(this);
  PrintFN = QStringLiteral("ost_msk-") + objectName() + QStringLiteral(".txt");
  FormCreate();
}

void TFormRepOstMask::Work() {
  Rep.EdMask = EdMask->text();
  Rep.Sh = ParamRec().h;
  Rep.ComponentName = objectName();
  Rep.video = MakeDumaHooks(this).video;
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

TFormRepOstPattern::TFormRepOstPattern(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepOstPattern"));
  setWindowTitle(QStringLiteral("Остатки товаров по шаблону"));
  OptionsBox->addWidget(new QLabel(QStringLiteral("Шаблон"), SheetOptions));
  MemoPattern = new QPlainTextEdit(SheetOptions);
  MemoPattern->setObjectName(QStringLiteral("MemoPattern"));
  MemoPattern->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoPattern->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoPattern->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  OptionsBox->addWidget(MemoPattern, 1);
  CBoxNull = new QCheckBox(QStringLiteral("Кроме нулевых строк"), SheetOptions);
  CBoxNull->setObjectName(QStringLiteral("CBoxNull"));
  OptionsBox->addWidget(CBoxNull);
  accountOnly(this);
  PrintFN = QStringLiteral("pattern-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // The loaded lines are joined with the same character that Work splits on, so an unedited list
  // reaches the report line for line.
  MemoPattern->setPlainText(LoadPatternFile().join(QLatin1Char('\n')));
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepOstPattern::Work() {
  const QString text = MemoPattern->toPlainText();
  // Splitting an empty text would give a list with one empty string, so that case is turned into
  // an empty list. Two lines give two entries, and a line break after the second adds an empty
  // third.
  Rep.MemoPattern = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  Rep.CBoxNull = CBoxNull->isChecked();
  Rep.SelSh = ParamRec().h;
  Rep.ComponentName = objectName();
  Rep.video = MakeDumaHooks(this).video;
  stockRepStorage().Run(Rep);
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
