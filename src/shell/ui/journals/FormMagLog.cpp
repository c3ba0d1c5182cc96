#include "shell/ui/journals/FormMagLog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "shell/MagLog.h"
#include "shell/ShellStorage.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {
const QString kAllWindows = QStringLiteral("    (все окна)");

template <class R>
JournalRows<R> readRows(int oper, const QString& window, TDateTime b, TDateTime e,
                        const std::function<void(qint64, qint64)>& progress);
template <>
JournalRows<TLog> readRows<TLog>(int oper, const QString& window, TDateTime b, TDateTime e,
                                 const std::function<void(qint64, qint64)>& progress) {
  return ReadMagLog(oper, window, b, e, progress);
}
template <>
JournalRows<TLogRep> readRows<TLogRep>(int oper, const QString& window, TDateTime b, TDateTime e,
                                       const std::function<void(qint64, qint64)>& progress) {
  return ReadMagLogRep(oper, window, b, e, progress);
}

QString extraText(const TLog&, int) { return {}; }
QString extraText(const TLogRep& r, int col) { return col == 4 ? LogRepActionText(r.FWork()) : r.Info(); }
}  // namespace

template <class R>
TFormMagLogBase<R>::TFormMagLogBase(const QString& caption, bool reports, QWidget* parent)
    : TFormJournal(caption, true, -6, parent), reports_(reports) {
  Label4 = new QLabel(QStringLiteral("Окно"), Panel1);
  ComBoxWin = new QComboBox(Panel1);
  ComBoxWin->setMinimumWidth(220);
  ComBoxWin->addItem(kAllWindows);
  ButDel = new QPushButton(QStringLiteral("Удалить старые записи"), Panel1);
  LabInfo = new QLabel(Panel1);
  for (QWidget* w : std::initializer_list<QWidget*>{Label4, ComBoxWin, ButDel, LabInfo}) PanelLayout()->addWidget(w);
  QStringList titles = {QStringLiteral(" Дата"), QStringLiteral(" Оператор"), QStringLiteral(" Раб.место"),
                        QStringLiteral(" Наименование окна")};
  QList<int> widths = {130, 170, 70, 300};
  if (reports_) {
    titles << QStringLiteral(" Действие") << QStringLiteral(" Параметры отчета");
    widths << 120 << 300;
  }
  SetTitles(titles, widths);
  StG->template BindCompare<R>([](const R& a, const R& b) {
    if (a.DT() != b.DT()) return a.DT() > b.DT() ? 1 : -1;
    return a.OperCode() > b.OperCode() ? 1 : -1;
  });
  StG->template BindTexts<R>([](const R& r, int col, int) -> QString {
    switch (col) {
      case 0: return JournalDateTimeText(r.DT());
      case 1:
        return operList().StOperName(static_cast<uint8_t>(r.OperCode())) + QStringLiteral(" (") +
               QString::number(r.OperCode()) + QLatin1Char(')');
      case 2: return QString::number(r.WorkP());
      case 3: return r.Prim();
    }
    return extraText(r, col);
  });
  PMenuG = new QMenu(this);
  MenuExpotExcel = PMenuG->addAction(QStringLiteral("Экспорт в Excel"));
  MenuExpotCalc = PMenuG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  StG->setContextMenuPolicy(Qt::CustomContextMenu);
  this->connect(StG, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { PMenuG->popup(StG->viewport()->mapToGlobal(p)); });
  this->connect(MenuExpotExcel, &QAction::triggered, this, [this] { MenuExpotExcelClick(); });
  this->connect(MenuExpotCalc, &QAction::triggered, this, [this] { MenuExpotCalcClick(); });
  this->connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  this->connect(ComBoxWin, &QComboBox::activated, this, [this](int) { CBoxOperChange(); });
}

template <class R>
void TFormMagLogBase<R>::Fill() {
  StG->FreeAll();
  WCountIt = WCount = 0;
  TFormDuma progress(this);
  progress.show();
  if (!shellStorage().LogReadsRecordByRecord()) progress.SetGProc(10);
  const QString window = ComBoxWin->currentIndex() > 0 ? ComBoxWin->currentText() : QString();
  try {
    const JournalRows<R> res = readRows<R>(SelOper, window, BDt, EDt, [&](qint64 pos, qint64 size) {
      progress.SetGProcInt(static_cast<int>(pos), static_cast<int>(size), 1, 1);
    });
    if (!res.available) ShowMessCode(300);
    WCountIt = res.countRead;
    for (const R& r : res.rows) StG->Insert(std::make_unique<R>(r));
    WCount = static_cast<int>(res.rows.size());
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    progress.hide();
    MesError(QString::fromStdString(e.what()));
  }
  StG->GridRefresh();
  LabInfo->setText(QString::number(WCount) + QLatin1Char('/') + QString::number(WCountIt));
  // The window choice grows with the captions seen, each once.
  for (int i = 0; i < StG->Count(); ++i) {
    const QString prim = StG->template As<R>(i)->Prim();
    if (ComBoxWin->findText(prim, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) ComBoxWin->addItem(prim);
  }
  progress.hide();
}

template <class R>
void TFormMagLogBase<R>::ButDelClick() {
  if (!shellStorage().PurgesLogs()) {
    ShowMessCode(300);
    return;
  }
  if (!MesQuestionWarn(QStringLiteral("Удалить записи до ") + JournalDateText(BDt) + QStringLiteral("?"))) return;
  const auto& prompt = servicePasswordPrompt();
  if (!prompt || !prompt()) {
    ShowMessCode(201);
    return;
  }
  try {
    PurgeLog(reports_ ? LogKind::Reports : LogKind::Forms, BDt);
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
  }
}

template <class R>
void TFormMagLogBase<R>::MenuExpotExcelClick() {
  ExportStGToExcel(StG, this);
}

template <class R>
void TFormMagLogBase<R>::MenuExpotCalcClick() {
  ExportStGToCalc(StG, this);
}

template class TFormMagLogBase<TLog>;
template class TFormMagLogBase<TLogRep>;

TFormMagLog::TFormMagLog(QWidget* parent)
    : TFormMagLogBase<TLog>(QStringLiteral("Журнал работы с программой"), false, parent) {
  FormCreate();
}

TFormMagLogRep::TFormMagLogRep(QWidget* parent)
    : TFormMagLogBase<TLogRep>(QStringLiteral("Журнал работы с отчетами"), true, parent) {
  FormCreate();
}

}  // namespace lmw::shell
