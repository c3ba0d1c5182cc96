/*
 * Shows one record's rights, goods groups and hours as three lists of check boxes and saves the
 * ticks. Each row carries a number under kBindRole that ties it to its right or to its place in a
 * flag array. FormShow reads the two arrays and fills the lists; ButSaveClick gathers the ticks
 * back into them and closes the window only when the save succeeds.
 */
#include "shell/ui/operators/FormEditRight.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "platform/fs/IoError.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {
constexpr int kBindRole = Qt::UserRole + 1;

// N comes from the array passed, so one function serves both pages. Rows numbered outside 0..N-1
// are passed over, and flags that no row stands for keep the value they were read with.
template <size_t N>
void collect(QListWidget* list, std::array<uint8_t, N>& flags) {
  for (int i = 0; i < list->count(); ++i) {
    const int bind = list->item(i)->data(kBindRole).toInt();
    if (bind >= 0 && bind < int(N)) flags[size_t(bind)] = list->item(i)->checkState() == Qt::Checked ? 1 : 0;
  }
}
}  // namespace

TFormEditRight::TFormEditRight(TProt* rec, QWidget* parent) : TFormFundament(parent), Rec(rec) {
  setWindowTitle(QStringLiteral("Права доступа"));
  Pages = new QTabWidget(this);
  ListRights = new QListWidget(this);
  ListGroups = new QListWidget(this);
  ListHours = new QListWidget(this);
  Pages->addTab(ListRights, QStringLiteral("Общие права"));
  Pages->addTab(ListGroups, QStringLiteral("Товарные группы"));
  Pages->addTab(ListHours, QStringLiteral("Время доступа"));
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(Pages);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(ButSave);
  b->addWidget(ButExit);
  l->addLayout(b);
  resize(720, 560);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });
  // Must follow the creation of the lists and ButSave, which it fills and switches. Rec is only
  // pointed to, so the record has to outlive the window's use of it.
  FormShow();
  FormCreate();
}

void TFormEditRight::fill(QListWidget* list, const QList<EditItem>& items, const std::function<bool(int)>& ticked,
                          bool enabled) {
  list->clear();
  for (const EditItem& e : items) {
    auto* it = new QListWidgetItem(e.text, list);
    it->setData(kBindRole, e.bind);
    if (e.header()) {
      QFont f = it->font();
      f.setBold(true);
      it->setFont(f);
      // No check state is set on a header, so it gets no check box, and ticked is not asked about
      // its number.
      it->setFlags(Qt::ItemIsEnabled);
      continue;
    }
    // Without ItemIsEnabled the tick still shows, but the user cannot change it.
    it->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
    it->setCheckState(ticked(e.bind) ? Qt::Checked : Qt::Unchecked);
  }
}

void TFormEditRight::FormShow() {
  setWindowTitle(EditRightCaption(*Rec));
  const bool editable = RecordEditable(*Rec);
  // Filled before the files are read, so this page shows even when the reading below fails.
  fill(ListRights, RightsPageItems(), [this](int code) { return RightTicked(*Rec, code); }, editable);
  ButSave->setEnabled(editable && !globals().FlagCD);
  try {
    RecUserRGT = ReadUserRGT(Rec->Kod(), Rec->Gr());
    RecUserRTime = ReadUserRTime(Rec->Kod(), Rec->Gr());
  } catch (const fs::IoError& e) {
    MesError(e.text());
    // The arrays may not hold what is stored, and saving them would overwrite the real flags.
    ButSave->setEnabled(false);
  } catch (const StoreLockCancelled&) {
    // A cancelled wait for the lock gets no message, unlike a read error.
    ButSave->setEnabled(false);
  }
  // The row's number indexes the array unchecked, so the page's items must stay within its size.
  fill(ListGroups, GoodsGroupPageItems(), [this](int n) { return RecUserRGT[size_t(n)] != 0; }, editable);
  fill(ListHours, HoursPageItems(), [this](int n) { return RecUserRTime[size_t(n)] != 0; }, editable);
  ListGroups->setEnabled(editable);
  ListHours->setEnabled(editable);
}

void TFormEditRight::ButSaveClick() {
  QList<QPair<QString, bool>> ticks;
  for (int i = 0; i < ListRights->count(); ++i) {
    const QListWidgetItem* it = ListRights->item(i);
    // Rights are handed over by their text, not their number, with headers left out by their
    // negative number.
    if (it->data(kBindRole).toInt() >= 0) ticks.push_back({it->text(), it->checkState() == Qt::Checked});
  }
  collect(ListGroups, RecUserRGT);
  collect(ListHours, RecUserRTime);
  try {
    SaveEditedRights(*Rec, ticks, RecUserRGT, RecUserRTime);
  } catch (const fs::IoError& e) {
    MesError(e.text());
    // The window stays open with its ticks, so the user can try again.
    return;
  } catch (const StoreLockCancelled&) {
    return;
  }
  accept();
}

}  // namespace lmw::shell
