/*
 * Lets the operator tick compactions of the store and runs them, one window for each store mode.
 * The base class builds the list and keeps the rules for ticks; each derived window fills the list
 * from the items of its core, connects the signals and starts that core. A click turns the ticks
 * into flags indexed by row, passes them to the core and then shows memo_, which is not cleared
 * between runs.
 */
#include "service/ui/FormDadezBD.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/Globals.h"
#include "common/ui/windows/FormDuma.h"
#include "service/DbCompact.h"
#include "service/StoreCompact.h"
#include "service/ui/FormServiceProcs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

TFormDadezBase::TFormDadezBase(QWidget* owner, const QString& title) : TFormFundament(owner) {
  const CheckListParts p = BuildCheckListWindow(this, title, QStringLiteral("Виды оптимизации"),
                                                QStringLiteral("Выполнить оптимизацию"));
  CLBox = p.box;
  ButRun = p.run;
  ButExit = p.exit;
  MInfo = p.memo;
  resize(680, 400);  // the longest caption whole
}

// Row i holds items[i], headings included, so a row number serves directly as the item number of
// the core.
void TFormDadezBase::addItems(const char* const* items, int count, const std::function<bool(int)>& heading) {
  for (int i = 0; i < count; ++i) {
    auto* it = new QListWidgetItem(QString::fromUtf8(items[i]), CLBox);
    if (heading(i)) {
      // Replacing the flags drops the checkable one, and no check state is set, so a heading has
      // no box and ticked() gives false for it.
      it->setFlags(Qt::ItemIsEnabled);
      QFont f = it->font();
      f.setBold(true);
      it->setFont(f);
      continue;
    }
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
}

void TFormDadezBase::untickOthers(QListWidgetItem* item, const std::function<bool(int)>& exclusive) {
  const int at = CLBox->row(item);
  // Unticking an exclusive item leaves the others alone, so the operator can end up with none
  // ticked.
  if (inClick_ || !exclusive(at) || item->checkState() != Qt::Checked) return;
  // setCheckState emits itemChanged at once, which re-enters this method; the flag makes those
  // inner calls return.
  inClick_ = true;
  for (int i = 0; i < CLBox->count(); ++i)
    if (i != at && exclusive(i) && (CLBox->item(i)->flags() & Qt::ItemIsEnabled))
      CLBox->item(i)->setCheckState(Qt::Unchecked);
  inClick_ = false;
}

std::vector<bool> TFormDadezBase::ticked() const {
  std::vector<bool> out;
  for (int i = 0; i < CLBox->count(); ++i) {
    const QListWidgetItem* it = CLBox->item(i);
    // The result has one entry per row, with false for headings and disabled rows, so positions
    // still match the core's numbering.
    out.push_back((it->flags() & Qt::ItemIsUserCheckable) && (it->flags() & Qt::ItemIsEnabled) &&
                  it->checkState() == Qt::Checked);
  }
  return out;
}

void TFormDadezBase::showProtocol() { MInfo->setPlainText(memo_.join(QLatin1Char('\n'))); }

TFormDadezBD::TFormDadezBD(QWidget* owner) : TFormDadezBase(owner, QStringLiteral("Оптимизация базы данных")) {
  const auto& items = TDadezBDCore::Items();
  addItems(items.data(), int(items.size()), [](int i) { return i == 0 || i == 5; });
  // Per supplier only where the firm keeps batches apart by supplier.
  if (!globals().DivPost) CLBox->item(3)->setFlags(CLBox->item(3)->flags() & ~Qt::ItemIsEnabled);
  // Connected after the rows are built and disabled, so filling the list does not call the
  // handler.
  connect(CLBox, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* it) { untickOthers(it, &TDadezBDCore::Exclusive); });
  connect(ButRun, &QPushButton::clicked, this, &TFormDadezBD::ButRunClick);
  FormCreate();
}

void TFormDadezBD::ButRunClick() {
  const std::vector<bool> t = ticked();
  std::array<bool, 9> checked{};
  // The core takes exactly nine flags; both bounds are tested, and rows absent from the list stay
  // false.
  for (size_t i = 0; i < checked.size() && i < t.size(); ++i) checked[i] = t[i];
  TDadezBDCore core(memo_);
  TFormDuma duma(this);
  // The lambda refers to the local progress window, so the core must not call it after this method
  // ends.
  core.Progress = [&duma](int stage, int stages, int percent) { duma.SetGProcInt(percent, 100, stage, stages); };
  ButRun->setEnabled(false);
  duma.show();
  // A cancelled store lock ends the run without a message, other exceptions are reported; either
  // way the lines below restore the button and show the protocol.
  try {
    core.Run(checked);
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
  duma.hide();
  ButRun->setEnabled(true);
  showProtocol();
}

TFormDadezBDSQL::TFormDadezBDSQL(QWidget* owner)
    : TFormDadezBase(owner, QStringLiteral("Оптимизация базы данных (SQL)")) {
  const auto& items = TDadezBDSQLCore::Items();
  addItems(items.data(), int(items.size()), [](int i) { return i == 0; });
  for (int i = 1; i < CLBox->count(); ++i)
    if (!TDadezBDSQLCore::Offered(i)) CLBox->item(i)->setFlags(CLBox->item(i)->flags() & ~Qt::ItemIsEnabled);
  // Every row after the heading is exclusive here: with row 1 ticked, ticking row 3 clears row 1.
  connect(CLBox, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* it) { untickOthers(it, [](int i) { return i >= 1; }); });
  connect(ButRun, &QPushButton::clicked, this, &TFormDadezBDSQL::ButRunClick);
  FormCreate();
}

void TFormDadezBDSQL::ButRunClick() {
  const std::vector<bool> t = ticked();
  std::array<bool, 7> checked{};
  for (size_t i = 0; i < checked.size() && i < t.size(); ++i) checked[i] = t[i];
  TDadezBDSQLCore core(memo_);
  ButRun->setEnabled(false);
  try {
    core.Run(checked);
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
  ButRun->setEnabled(true);
  showProtocol();
}

}  // namespace lmw
