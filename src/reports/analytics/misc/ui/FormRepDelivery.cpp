/*
 * Holds two windows over the calculators in their Rep members: a delivery table with exports, and
 * a text result that measures inflation between two months. In both, a button copies the dates
 * into Rep, a RunDuma shows progress while Rep runs, and the result goes on screen after a true
 * return. A false return or an error leaves the previous result on display. The date fields come
 * from dayEdit, which picks the month editor by the display format.
 */
#include "reports/analytics/misc/ui/FormRepDelivery.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "common/ui/windows/FormDuma.h"

namespace lmw::reports {

namespace {
// The progress window over a run; gone with the run, an error too.
struct RunDuma {
  TFormDuma duma;
  std::function<void(int, int, int, int)>& progress;
  // The callback captures this, so the object must stay where it was built; a copy or a move would
  // leave the callback pointing at the old one.
  RunDuma(QWidget* owner, std::function<void(int, int, int, int)>& p) : duma(owner), progress(p) {
    duma.show();
    progress = [this](int pos, int max, int stage, int stages) { duma.SetGProcInt(pos, max, stage, stages); };
  }
  // The destructor body runs before the members are destroyed, so the callback is cleared while
  // duma is still alive.
  ~RunDuma() { progress = nullptr; }
};

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A month picker that names the month as a calendar does ("Январь 2024"),
// not in the form a day's date takes ("января").
class MonthEdit : public QDateEdit {
 public:
  explicit MonthEdit(QWidget* parent) : QDateEdit(parent) {}

 protected:
  QString textFromDateTime(const QDateTime& dt) const override {
    const QString m = DateLocale().standaloneMonthName(dt.date().month(), QLocale::LongFormat);
    return m.left(1).toUpper() + m.mid(1) + QLatin1Char(' ') + QString::number(dt.date().year());
  }
  // The inverse of textFromDateTime: "Январь 2024" matches month 1 without regard to case and
  // gives 1 January 2024, at midnight because the time passed is null. A change to the order of
  // month and year must be made in both methods.
  QDateTime dateTimeFromText(const QString& text) const override {
    const QString name = text.section(QLatin1Char(' '), 0, 0).toLower();
    for (int m = 1; m <= 12; ++m)
      if (DateLocale().standaloneMonthName(m, QLocale::LongFormat).toLower() == name)
        return QDateTime(QDate(text.section(QLatin1Char(' '), 1, 1).toInt(), m, 1), QTime());
    // A month name that is not recognised keeps the current value.
    return dateTime();
  }
  QValidator::State validate(QString& text, int&) const override {
    // A known month without a year is Intermediate: toInt gives 0, and QDate has no year 0, so the
    // user can go on typing.
    return dateTimeFromText(text).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
  }
};

QDateEdit* dayEdit(QWidget* parent, const char* name, const QString& format) {
  // The format decides the class: "MMMM yyyy" starts with M and gets the month editor,
  // "dd.MM.yyyy" gets the plain one.
  auto* e = format.startsWith(QLatin1Char('M')) ? new MonthEdit(parent) : new QDateEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setCalendarPopup(true);
  e->setDisplayFormat(format);
  e->setLocale(DateLocale());
  return e;
}
}  // namespace

TFormRepDelivery::TFormRepDelivery(QWidget* owner, int CodeProv) : TFormFundament(owner), Rep(CodeProv) {
  setObjectName(QStringLiteral("FormRepDelivery"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Дата с "), this));
  top->addWidget(DTPBegin = dayEdit(this, "DTPBegin", QStringLiteral("dd.MM.yyyy")));
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd = dayEdit(this, "DTPEnd", QStringLiteral("dd.MM.yyyy")));
  top->addWidget(ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef"));
  top->addStretch();
  QStringList heads;
  // Row 0 of Rep.Grid holds the headings, so the grid must have its columns and heading row as
  // soon as Rep is constructed. The arguments of cell are column, then row.
  for (int c = 0; c < Rep.Grid.cols; ++c) heads << Rep.Grid.cell(c, 0);
  SGRep = named(NewPlanGrid(heads, Rep.Grid.widthsPx, this), "SGRep");
  PMenuG = new QMenu(SGRep);
  PMenuG->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { MenuExpotExcelClick(); });
  PMenuG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] { MenuExpotCalcClick(); });
  connect(SGRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuG->popup(SGRep->viewport()->mapToGlobal(p)); });
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(SGRep, 1);
  resize(900, 500);
  connect(ButRef, &QPushButton::clicked, this, &TFormRepDelivery::ButRefClick);
  FormCreate();
}

// Called at the end of the constructor, when the date fields it fills exist.
void TFormRepDelivery::FormCreate() {
  TFormFundament::FormCreate();
  setWindowTitle(Rep.Caption());
  const QDate today = sys::clock().today();
  DTPBegin->setDate(QDate(today.year(), today.month(), 1));
  // The period runs to the first day of the next month: on 15 March it is 1 March to 1 April, and
  // in December addMonths carries into the next year.
  DTPEnd->setDate(DTPBegin->date().addMonths(1));
}

void TFormRepDelivery::showGrid(const RepGrid& g) {
  // The heading row is left out: table row 0 takes grid row 1, and the callback swaps row and
  // column for cell.
  FillPlanGrid(SGRep, g.rows - 1, [&g](int r, int c) { return g.cell(c, r + 1); });
}

void TFormRepDelivery::ButRefClick() {
  Rep.DatB = DTPBegin->date();
  Rep.DatE = DTPEnd->date();
  try {
    // Declared inside the try, so the progress window is gone before the handler shows its
    // message.
    RunDuma duma(this, Rep.progress);
    if (!Rep.CalcDelivery()) return;
  } catch (const std::exception& e) {
    MesError(QStringLiteral("Отчет не построен: ") + QString::fromUtf8(e.what()));
    return;
  }
  showGrid(Rep.Grid);
}

void TFormRepDelivery::MenuExpotExcelClick() {
  try {
    // Exports Rep.Grid, not the texts in the table widget.
    LastExport = ExportGridExcel(Rep.Grid, GridWidthFactor(this));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormRepDelivery::MenuExpotCalcClick() {
  // The heading row and column 0 trimmed only; the figures lose their
  // blanks, so "1 234" goes over as a number.
  RepGrid g = Rep.Grid;
  for (int r = 1; r < g.rows; ++r)
    for (int c = 1; c < g.cols; ++c) g.cell(c, r) = DelSpacesStr(g.cell(c, r));
  try {
    LastExport = ExportGridCalc(g, GridWidthFactor(this), QString());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

TFormMeraInflation::TFormMeraInflation(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormMeraInflation"));
  setWindowTitle(QStringLiteral("Измеритель инфляции"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Начальный месяц"), this));
  top->addWidget(DTPBegin = dayEdit(this, "DTPBegin", QStringLiteral("MMMM yyyy")));
  top->addWidget(new QLabel(QStringLiteral("Конечный месяц"), this));
  top->addWidget(DTPEnd = dayEdit(this, "DTPEnd", QStringLiteral("MMMM yyyy")));
  top->addWidget(BRefFakt = named(new QPushButton(QStringLiteral("Измерить инфляцию"), this), "BRefFakt"));
  top->addStretch();
  MemoInf = named(new QPlainTextEdit(this), "MemoInf");
  MemoInf->setReadOnly(true);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(MemoInf, 1);
  resize(700, 400);
  connect(BRefFakt, &QPushButton::clicked, this, &TFormMeraInflation::BRefFaktClick);
  // The dates are set after this call, so they hold whatever the base does in it.
  TFormFundament::FormCreate();
  const QDate today = sys::clock().today();
  DTPEnd->setDate(QDate(today.year(), today.month(), 1));
  // Derived from the end month, which must be set first: in March the pair is February and March,
  // in January it is December of the last year and January.
  DTPBegin->setDate(DTPEnd->date().addMonths(-1));
  MemoInf->clear();
}

void TFormMeraInflation::BRefFaktClick() {
  Rep.DTPBegin = DTPBegin->date();
  Rep.DTPEnd = DTPEnd->date();
  try {
    RunDuma duma(this, Rep.progress);
    if (!Rep.MeasureInflation()) return;
  } catch (const std::exception& e) {
    MesError(QStringLiteral("Измерение не выполнено: ") + QString::fromUtf8(e.what()));
    return;
  }
  // The two MemoInf differ: Rep's is a list of lines, the form's is the widget that shows them.
  MemoInf->setPlainText(Rep.MemoInf.join(QLatin1Char('\n')));
}

}  // namespace lmw::reports
