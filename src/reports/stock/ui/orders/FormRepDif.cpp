/*
 * Serves several kinds of the unfulfilled-order report with one window: the constructor builds
 * just the controls its kind uses and leaves the other pointers null. Work turns the controls into
 * core settings, runs the core and shows text and table. The chosen accounts live in the core's sh
 * and h_set, not in the shared parameters, while ShowRepDif5ForDay passes the client and period
 * through the shared parameters.
 */
#include "reports/stock/ui/orders/FormRepDif.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <cmath>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/SmallProcs.h"
#include "base/Globals.h"
#include "clients/KlientView.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "store/NamedLists.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

TFormRepDif::TFormRepDif(QWidget* parent, int kind) : TFormRepStandart(parent), Rep(std::make_unique<TRepDif>(kind)) {
  setObjectName(Rep->ComponentName);
  setWindowTitle(kind == 1 ? QStringLiteral("Отчет по невыполненным заказам (1)")
                           : QStringLiteral("Отчет по невыполненным заказам (%1)").arg(kind));
  // The account and client buttons stay visible for kind 3 alone. Kind 5 hides them too, so its
  // client comes from the shared parameters, as ShowRepDif5ForDay sets it.
  if (kind != 3)
    for (QWidget* w : {static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabSh), static_cast<QWidget*>(BKl),
                       static_cast<QWidget*>(LabKl)})
      if (w) w->setVisible(false);
  if (kind == 1 || kind == 3) {
    CBoxDopCode = new QCheckBox(QStringLiteral("показывать дополнительные коды"), SheetOptions);
    CBoxDopCode->setObjectName(QStringLiteral("CBoxDopCode"));
    OptionsBox->addWidget(CBoxDopCode);
  }
  if (kind == 5) {
    auto* g1 = new QGroupBox(QStringLiteral("Товарные группы"), SheetOptions);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto* l1 = new QVBoxLayout(g1);
    CLBoxGr = new QListWidget(g1);
    CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
    FillCheckListGrup(CLBoxGr, namedLists().GrupNames);
    AttachClusterMenu(CLBoxGr);
    l1->addWidget(CLBoxGr);
    OptionsBox->addWidget(g1);
    auto* g2 = new QGroupBox(SheetOptions);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto* l2 = new QVBoxLayout(g2);
    CBoxItogT = new QCheckBox(QStringLiteral("только итоги по товарам"), g2);
    CBoxItogT->setObjectName(QStringLiteral("CBoxItogT"));
    CBoxNotCode = new QCheckBox(QStringLiteral("показывать позиции без кодов"), g2);
    CBoxNotCode->setObjectName(QStringLiteral("CBoxNotCode"));
    l2->addWidget(CBoxItogT);
    l2->addWidget(CBoxNotCode);
    OptionsBox->addWidget(g2);
  }
  if (kind == 3 || kind == 5) {
    CBoxNotSh = new QCheckBox(QStringLiteral("кроме выбранного"), SheetOptions);
    CBoxNotSh->setObjectName(QStringLiteral("CBoxNotSh"));
    OptionsBox->addWidget(CBoxNotSh);
    // The window chooses its own accounts and leaves the shared choice of
    // the other reports as it is.
    disconnect(BSh, &QPushButton::clicked, this, nullptr);
    connect(BSh, &QPushButton::clicked, this, [this] { BShClick(); });
  }
  if (kind == 5) PrintFN = QStringLiteral("repdif5-") + objectName() + QStringLiteral(".txt");
  else PrintFN = (kind == 2 ? QStringLiteral("repdif2-") : kind == 3 ? QStringLiteral("repdif3-") : QStringLiteral("repdif-")) +
            objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepDif::ChooseAccounts(int32_t sh, const Set100& set) {
  Rep->sh = sh;
  Rep->h_set = set;
  if (!LabSh) return;
  const bool any = std::any_of(set.begin(), set.end(), [](uint8_t b) { return b != 0; });
  // A marked set wins over the single account: any nonzero byte shows "Выборка", otherwise -1
  // shows "Все", and another code shows its name cut to 40 characters.
  LabSh->setText(any ? QStringLiteral("Выборка")
                     : sh == -1 ? QStringLiteral("Все")
                                : (klientSource() ? klientSource()->NameKS(sh).left(40) : QString()));
}

void TFormRepDif::BShClick() {
  Rep->h_set = {};
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t code = dir->ChooseCode(1);
  // -1 is a valid answer here and stands for all accounts. Codes below it or above KSMax end the
  // choice without touching sh or the label.
  if (code < -1 || code > globals().KSMax) return;
  ChooseAccounts(code, MarkedShSet().bits);
}

void TFormRepDif::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // (3) starts from all accounts, whatever the shared account is.
  if ((Rep->Kind == 3 || Rep->Kind == 5) && LabSh && Rep->sh == -1) LabSh->setText(QStringLiteral("Все"));
}

void TFormRepDif::Work() {
  // A switch that this kind does not have is null and counts as off.
  Rep->CBoxDopCode = CBoxDopCode && CBoxDopCode->isChecked();
  Rep->CBoxNotSh = CBoxNotSh && CBoxNotSh->isChecked();
  Rep->CBoxItogT = CBoxItogT && CBoxItogT->isChecked();
  Rep->CBoxNotCode = CBoxNotCode && CBoxNotCode->isChecked();
  Rep->SetGr.clear();
  if (CLBoxGr)
    for (int i = 0; i < CLBoxGr->count(); ++i)
      if (CLBoxGr->item(i)->checkState() == Qt::Checked && CheckListKod(CLBoxGr, i) < 208)
        Rep->SetGr.insert(CheckListKod(CLBoxGr, i));
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  StGridData = Rep->StGrid;
  ShowStGrid();
}

int ShowRepDif5ForDay(QWidget* owner, int32_t klCode, TDateTime dt, TFormRepDif** shown) {
  TParamRec& p = ParamRec();
  p.k = klCode;
  // floor drops the time of day, so 18:00 and 09:00 give the same date. The end is the next
  // calendar day, with month and year carried over: 31.12.2024 gives 31.12.24 to 01.01.25, the
  // years being kept as two digits.
  const QDate b = toQDate(std::floor(dt)), e = b.addDays(1);
  p.db = uint16_t(b.day()), p.mb = uint16_t(b.month()), p.gb = uint16_t(b.year() % 100);
  p.de = uint16_t(e.day()), p.me = uint16_t(e.month()), p.ge = uint16_t(e.year() % 100);
  // The shared parameters are filled before the window is built and keep these values after it
  // closes.
  auto* w = new TFormRepDif(owner, 5);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The pointer is handed out before ShowModal blocks, so the caller can reach the open window.
  // Since the window deletes itself on closing, the pointer must not be used afterwards.
  if (shown) *shown = w;
  return w->ShowModal();
}

}  // namespace lmw::reports
