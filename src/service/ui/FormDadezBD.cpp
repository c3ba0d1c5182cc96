#include "service/ui/FormDadezBD.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/Globals.h"
#include "common/ui/FormDuma.h"
#include "service/StoreCompact.h"
#include "service/ui/FormServiceProcs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

TFormDadezBD::TFormDadezBD(QWidget* owner) : TFormFundament(owner) {
  const CheckListParts p = BuildCheckListWindow(this, QStringLiteral("Оптимизация базы данных"),
                                                QStringLiteral("Виды оптимизации"), QStringLiteral("Выполнить оптимизацию"));
  CLBox = p.box;
  ButRun = p.run;
  ButExit = p.exit;
  MInfo = p.memo;
  const auto& items = TDadezBDCore::Items();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* it = new QListWidgetItem(QString::fromUtf8(items[i]), CLBox);
    if (i == 0 || i == 5) {
      // A heading: not checkable, shown bold.
      it->setFlags(Qt::ItemIsEnabled);
      QFont f = it->font();
      f.setBold(true);
      it->setFont(f);
      continue;
    }
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  // Per supplier only where the firm keeps batches apart by supplier.
  if (!globals().DivPost) CLBox->item(3)->setFlags(CLBox->item(3)->flags() & ~Qt::ItemIsEnabled);
  connect(CLBox, &QListWidget::itemChanged, this, &TFormDadezBD::CLBoxClickCheck);
  connect(ButRun, &QPushButton::clicked, this, &TFormDadezBD::ButRunClick);
  FormCreate();
}

void TFormDadezBD::CLBoxClickCheck(QListWidgetItem* item) {
  const int at = CLBox->row(item);
  if (inClick_ || !TDadezBDCore::Exclusive(at) || item->checkState() != Qt::Checked) return;
  inClick_ = true;
  for (int i = 1; i <= 4; ++i)
    if (i != at && (CLBox->item(i)->flags() & Qt::ItemIsEnabled)) CLBox->item(i)->setCheckState(Qt::Unchecked);
  inClick_ = false;
}

void TFormDadezBD::ButRunClick() {
  std::array<bool, 9> checked{};
  for (int i = 0; i < CLBox->count(); ++i)
    checked[size_t(i)] = (CLBox->item(i)->flags() & Qt::ItemIsUserCheckable) &&
                         (CLBox->item(i)->flags() & Qt::ItemIsEnabled) && CLBox->item(i)->checkState() == Qt::Checked;
  TDadezBDCore core(memo_);
  TFormDuma duma(this);
  core.Progress = [&duma](int stage, int stages, int percent) { duma.SetGProcInt(percent, 100, stage, stages); };
  ButRun->setEnabled(false);
  duma.show();
  try {
    core.Run(checked);
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
  duma.hide();
  ButRun->setEnabled(true);
  // The protocol grows over several runs.
  MInfo->setPlainText(memo_.join(QLatin1Char('\n')));
}

}  // namespace lmw
