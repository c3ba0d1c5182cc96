/*
 * Sets up four reports on turnovers and overdue debts and runs them. Client and account choices go
 * through the shared ParamRec(), and the click handlers adjust them before a run, for example by
 * replacing a single client with its group. Work() then copies the controls into Core; the
 * turnover dynamics window shows a file and a grid, the other three load a text file after a
 * successful run.
 */
#include "reports/settlements/cards/ui/FormTurnovers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/ui/FormFind.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/ui/BuyerUi.h"
#include "reports/settlements/ui/SettleUi.h"

namespace lmw::reports {

namespace {

QCheckBox* checkBox(TFormRepStandart& w, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, w.SheetOptions);
  c->setObjectName(QLatin1String(name));
  w.OptionsBox->addWidget(c);
  return c;
}

}  // namespace

TFormRDinOb::TFormRDinOb(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRDinOb"));
  setWindowTitle(ModeCaption(QStringLiteral("Динамика расходных  и доходных оборотов")));
  PrintFN = QStringLiteral("dinam_ob-FormRDinOb.txt");
  CBoxType = ConditionCombo(*this, "CBoxType", QStringLiteral("Интервал"));
  CBoxType->addItems(TRDinOb::TypeTexts());
  ComBoxVid = ConditionCombo(*this, "ComBoxVid", QStringLiteral("Вид отчета"));
  ComBoxVid->addItems(TRDinOb::VidTexts());
  CBoxDif = checkBox(*this, "CBoxDif", QStringLiteral("Изменение по сумме"));
  CBoxDifProc = checkBox(*this, "CBoxDifProc", QStringLiteral("Изменение в процентах"));
  CBoxGr = checkBox(*this, "CBoxGr", QStringLiteral("Только итоги по группам"));
  if (BKl) {
    BKl->setText(QStringLiteral("Группа клиентов"));
    // BKlClickGr calls the base handler itself, so leaving the base connection in place would open
    // the choice twice for one click. The account button below is rewired for the same reason.
    disconnect(BKl, nullptr, this, nullptr);
    connect(BKl, &QPushButton::clicked, this, &TFormRDinOb::BKlClickGr);
  }
  if (BSh) {
    disconnect(BSh, nullptr, this, nullptr);
    connect(BSh, &QPushButton::clicked, this, &TFormRDinOb::BShClickSet);
  }
  RunOnLeavingConditions(*this);
  FormCreate();
  // The run's end follows from the interval type.
  MEDataE->setEnabled(false);
  if (SBSelDatEnd) SBSelDatEnd->setEnabled(false);
  if (RGValRub) RGValRub->setVisible(globals().FlagUseVal);
  CBoxType->setCurrentIndex(1);
  ComBoxVid->setCurrentIndex(0);
}

void TFormRDinOb::BKlClickGr() {
  BKlClick();
  TParamRec& p = ParamRec();
  // Codes up to 1000, including -1 for no choice, are left as the base handler set them. A single
  // client such as 1205 is replaced by its group, and the label is rewritten to match.
  if (p.k > 1000 && !IsGrupKl(p.k)) {
    p.k = KlientDir().GrupKl(p.k);
    LabKl->setText(KlientDir().NameKS(p.k));
  }
}

void TFormRDinOb::BShClickSet() {
  BShClick();
  const TParamRec& p = ParamRec();
  // An account outside -1 to KSMax leaves Core with the account and set it had before.
  if (p.h >= -1 && p.h <= globals().KSMax) {
    Core.sh = p.h;
    Core.h_set = p.h_set;
    if (Core.sh == -1) LabSh->setText(QStringLiteral("Все"));
    // Tested after the -1 case on purpose: with a set of accounts chosen, "Выборка" has to replace
    // "Все".
    if (HasAccountSet(p)) LabSh->setText(QStringLiteral("Выборка"));
  }
}

// The account is not copied here, because BShClickSet has already put the account and the set into
// Core.
void TFormRDinOb::Work() {
  TRDinOb& c = Core;
  c.ComponentName = objectName();
  c.CBoxType = CBoxType->currentIndex();
  c.ComBoxVid = ComBoxVid->currentIndex();
  c.CBoxDif = CBoxDif->isChecked();
  c.CBoxDifProc = CBoxDifProc->isChecked();
  c.CBoxGr = CBoxGr->isChecked();
  c.progress = SettleProgress(this);
  c.Work();
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

TFormRepOldDolg::TFormRepOldDolg(QWidget* parent) : TFormRepStB(parent) {
  setObjectName(QStringLiteral("FormRepOldDolg"));
  setWindowTitle(QStringLiteral("Просроченная задолженность покупателей"));
  PrintFN = QStringLiteral("OldDolg-FormRepOldDolg.txt");
  TParamRec& p = ParamRec();
  p.h = -1;
  // The report works by client group, so the shared record is brought to a group code before the
  // label below is built from it: -1 becomes 101, and a code above 1000 becomes its group.
  if (p.k == -1) p.k = 101;
  if (p.k > 1000) p.k = KlientDir().GrupKl(p.k);
  auto* period = new QGroupBox(QStringLiteral("Период"), SheetOptions);
  auto* pl = new QHBoxLayout(period);
  DTPic = new QDateEdit(period);
  DTPic->setObjectName(QStringLiteral("DTPic"));
  DTPic->setDisplayFormat(QStringLiteral("MMMM yyyy года"));
  DTPic->setLocale(QLocale(QLocale::Russian));
  DTPic->setCalendarPopup(true);
  const TParamRec& start = ParamRecStart();
  // Only the year is taken from DateOfDMY; the day is fixed at 1 because the field stands for a
  // whole month.
  DTPic->setDate(QDate(DateOfDMY(1, start.mb, start.gb).year(), start.mb, 1));
  pl->addWidget(DTPic);
  OptionsBox->addWidget(period);
  auto* kl = new QHBoxLayout;
  BKl = new QPushButton(QStringLiteral("Группа клиентов"), SheetOptions);
  BKl->setObjectName(QStringLiteral("BKl"));
  LabKl = new QLabel(KlientDir().NameKS(p.k), SheetOptions);
  LabKl->setObjectName(QStringLiteral("LabKl"));
  kl->addWidget(BKl);
  kl->addWidget(LabKl, 1);
  OptionsBox->addLayout(kl);
  EdDay = ConditionEdit(*this, "EdDay", QStringLiteral("Кол-во дней отсрочки"), QStringLiteral("0"));
  EdDayAdd = ConditionEdit(*this, "EdDayAdd", QStringLiteral("Кол-во дней дополнительной отсрочки"), QStringLiteral("0"));
  connect(BKl, &QPushButton::clicked, this, &TFormRepOldDolg::BKlClick);
  // Connected after the initial setDate(), so setting up the field does not trigger the handler.
  connect(DTPic, &QDateEdit::dateChanged, this, &TFormRepOldDolg::DTPicChange);
  RunOnLeavingConditions(this, *this, [this] { ButtonWorkClick(); });
  FormCreate();
}

void TFormRepOldDolg::DTPicChange() {
  const QDate d = DTPic->date();
  // Moves any picked day to the first of its month. setDate() emits dateChanged again, and the day
  // test ends that second pass: the 17th becomes the 1st, and the 1st changes nothing.
  if (d.day() != 1) DTPic->setDate(QDate(d.year(), d.month(), 1));
}

void TFormRepOldDolg::BKlClick() {
  TParamRec& p = ParamRec();
  // Without a directory the choice is skipped, but the label is still brought in line with the
  // record.
  if (TFindCounterparties* dir = FindCounterparties()) {
    const int32_t code = dir->ChooseCode(3);
    if (code >= 0) p.k = code;
  }
  // A set of clients takes precedence, so p.k is then left unconverted and may still be a single
  // client.
  if (!p.k_set.isEmpty()) {
    LabKl->setText(QStringLiteral("Выборка"));
    return;
  }
  if (!IsGrupKl(p.k)) p.k = KlientDir().GrupKl(p.k);
  LabKl->setText(KlientDir().NameKS(p.k));
}

void TFormRepOldDolg::Work() {
  TOldDolg& c = Core;
  c.ComponentName = objectName();
  c.DTPic = DTPic->date();
  // Both day counts are passed as typed; this window does not check that they are numbers.
  c.EdDay = EdDay->text();
  c.EdDayAdd = EdDayAdd->text();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepObVdAc::TFormRepObVdAc(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepObVdAc"));
  setWindowTitle(QStringLiteral("Оборотно-сальдовая ведомость (деньги)"));
  PrintFN = QStringLiteral("oth-FormRepObVdAc.txt");
  // This sheet offers neither a client nor an account choice. The list type is written out because
  // the buttons and labels have different pointer types, from which a common one would not be
  // deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{BKl, BSh, LabKl, LabSh})
    if (w) {
      w->setVisible(false);
      w->setEnabled(false);
    }
  RunOnLeavingConditions(*this);
  FormCreate();
}

void TFormRepObVdAc::Work() {
  Core.ComponentName = objectName();
  if (!Core.Work()) return;
  PrintFN = Core.PrintFN;
  LoadPrintFile();
}

TFormRepKlients::TFormRepKlients(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepKlients"));
  setWindowTitle(QStringLiteral("Отчет по оборотам с клиентами"));
  PrintFN = QStringLiteral("oborot-FormRepKlients.txt");
  if (BKl) {
    BKl->setVisible(false);
    BKl->setEnabled(false);
  }
  if (LabKl) LabKl->setVisible(false);
  // One index ties together the object name, the caption and the flag in Core.Chosen, so the
  // orders must agree: index 3 is CBoxPD, "приход денег" and Chosen[3].
  const char* names[8] = {"CBoxPTK", "CBoxPTZ", "CBoxPTR", "CBoxPD", "CBoxRTK", "CBoxRTZ", "CBoxRTR", "CBoxRD"};
  const char* captions[8] = {"приход товаров количество", "приход товаров зак.сумма", "приход товаров учет.сумма",
                             "приход денег",              "расход товаров количество", "расход товаров зак.сумма",
                             "расход товаров розн.сумма", "расход денег"};
  for (int i = 0; i < 8; ++i) Boxes[size_t(i)] = checkBox(*this, names[i], QString::fromUtf8(captions[i]));
  RunOnLeavingConditions(*this);
  FormCreate();
  if (RGValRub) RGValRub->setVisible(true);
  SetRadioIndex(RGValRub, 0);
  // Ticks all columns after FormCreate(), so the report starts complete whatever state the boxes
  // had by then.
  for (QCheckBox* b : Boxes) b->setChecked(true);
}

void TFormRepKlients::Work() {
  TKlients& c = Core;
  c.ComponentName = objectName();
  for (int i = 0; i < 8; ++i) c.Chosen[size_t(i)] = Boxes[size_t(i)]->isChecked();
  c.RGValRub = RadioIndex(RGValRub);
  c.progress = SettleProgress(this);
  // After a false result the file loaded by an earlier run stays on the page.
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
