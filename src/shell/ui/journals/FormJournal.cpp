#include "shell/ui/journals/FormJournal.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"

namespace lmw::shell {

bool ParseJournalDate(const QString& text, TDateTime& out) {
  const QStringList p = text.trimmed().split(QLatin1Char('.'));
  if (p.size() != 3) return false;
  bool okD = false, okM = false, okY = false;
  const int d = p[0].trimmed().toInt(&okD), m = p[1].trimmed().toInt(&okM);
  int y = p[2].trimmed().toInt(&okY);
  if (!okD || !okM || !okY) return false;
  if (y < 100) y += y <= 90 ? 2000 : 1900;
  const QDate q(y, m, d);
  if (!q.isValid()) return false;
  out = fromQDate(q);
  return true;
}

QString JournalDateText(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yy")); }

QString JournalDateTimeText(TDateTime t) {
  const Globals& g = globals();
  return toQDateTime(t).toString(g.ShortDateFormat + QLatin1Char(' ') + g.LongTimeFormat);
}

namespace {
// Calls Fn when the edit loses the focus.
class FocusOut : public QObject {
 public:
  FocusOut(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) fn_();
    return false;
  }

 private:
  std::function<void()> fn_;
};
}  // namespace

TFormJournal::TFormJournal(const QString& caption, bool withAll, int daysBack, QWidget* parent)
    : TFormFundament(parent), withAll_(withAll), daysBack_(daysBack) {
  setWindowTitle(caption);
  resize(860, 520);
  Panel1 = new QWidget(this);
  panelLayout_ = new QHBoxLayout(Panel1);
  Label1 = new QLabel(QStringLiteral("Период с"), Panel1);
  Label2 = new QLabel(QStringLiteral("по"), Panel1);
  Label3 = new QLabel(QStringLiteral("Оператор"), Panel1);
  MEBegin = new QLineEdit(Panel1);
  MEEnd = new QLineEdit(Panel1);
  for (QLineEdit* e : {MEBegin, MEEnd}) {
    e->setInputMask(QStringLiteral("99.99.99;_"));
    e->setFixedWidth(80);
  }
  CBoxOper = new QComboBox(Panel1);
  CBoxOper->setMinimumWidth(180);
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, MEBegin, Label2, MEEnd, Label3, CBoxOper})
    panelLayout_->addWidget(w);
  panelLayout_->addStretch();
  StG = new TStGGrid(this);
  StG->SetRowSelect(true);
  auto* l = new QVBoxLayout(this);
  l->addWidget(Panel1);
  l->addWidget(StG, 1);
  MEBegin->installEventFilter(new FocusOut(this, [this] { MEBeginExit(); }));
  MEEnd->installEventFilter(new FocusOut(this, [this] { MEEndExit(); }));

  const TOperList& ops = operList();
  if (withAll_) CBoxOper->addItem(QStringLiteral("(Все)"));
  for (int i = 1; i < ops.Count(); ++i) CBoxOper->addItem(ops.Items(i).Oper.Name());
  if (CBoxOper->count() == 0) {
    CBoxOper->setEnabled(false);
    SelOper = 0;
  } else {
    CBoxOper->setCurrentIndex(0);
    SelOper = withAll_ ? 0 : 1;
  }
  connect(CBoxOper, &QComboBox::activated, this, [this](int) { CBoxOperChange(); });
}

void TFormJournal::SetTitles(const QStringList& titles, const QList<int>& widths) {
  StG->SetColCount(static_cast<int>(titles.size()));
  StG->SetFixedCols(0);
  for (int c = 0; c < titles.size(); ++c) {
    StG->SetCells(c, 0, titles[c]);
    if (c < widths.size()) StG->SetColWidth(c, widths[c]);
  }
}

void TFormJournal::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (shown_) return;
  shown_ = true;
  const TDateTime today = fromQDate(sys::clock().today());
  BDt = today + daysBack_;
  EDt = today + 1;
  MEBegin->setText(JournalDateText(BDt));
  MEEnd->setText(JournalDateText(EDt));
  Refresh(false);
}

void TFormJournal::Refresh(bool ask) {
  if (ask && ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Обновить журнал ?"), MsgIcon::Question,
                          MsgButtons::YesNo, MsgResult::Yes}) != MsgResult::Yes)
    return;
  Fill();
}

void TFormJournal::CBoxOperChange() {
  const int i = CBoxOper->currentIndex();
  SelOper = i < 0 ? 0 : (withAll_ ? i : i + 1);
  Refresh(true);
}

void TFormJournal::DateExit(QLineEdit* edit, TDateTime& value) {
  TDateTime t = 0;
  if (!ParseJournalDate(edit->text(), t)) {
    edit->setText(JournalDateText(value));
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    return;
  }
  if (t == value) return;
  value = t;
  Refresh(true);
}

}  // namespace lmw::shell
