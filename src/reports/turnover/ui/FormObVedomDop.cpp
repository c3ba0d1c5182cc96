/*
 * Lays out the many extra conditions of this statement and hands them to the TObVedomDop core. The
 * constructor builds the controls, lets the remembered conditions return, and only then fills the
 * group list and applies what the network setting demands. take() copies the controls into the
 * core, while the excluded client goes there directly from its button. Work() lets the base window
 * run and then shows the core's heading lines.
 */
#include "reports/turnover/ui/FormObVedomDop.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// One chooser is shared by all windows of this class. It is returned by reference so that it can
// be assigned from outside, and it is empty until then.
std::function<int32_t(QWidget*)>& TFormRepObVedomDop::ChooseExcludedClient() {
  static std::function<int32_t(QWidget*)> f;
  return f;
}

TFormRepObVedomDop::TFormRepObVedomDop(QWidget* parent)
    : TFormRepObVedom(parent, std::make_unique<TObVedomDop>(), QStringLiteral("FormRepObVedomDop"),
                      QStringLiteral("Оборотно-сальдовая ведомость без цен с дополнительной выборкой"), false) {
  CBoxZC->setChecked(true);
  if (BKl) BKl->setVisible(false);
  if (LabKl) LabKl->setVisible(false);
  CBoxDopKol->setText(QStringLiteral("Количество в доп. единицах (МП)"));
  // The object name is what callers find the box by, so renaming one breaks them even though the
  // code still compiles.
  auto box = [&](const char* name, const QString& text) {
    auto* c = new QCheckBox(text, SheetOptions);
    c->setObjectName(QString::fromLatin1(name));
    OptionsBox->addWidget(c);
    return c;
  };
  // With a row the edit joins that row and the caption is ignored, as for EdDay; without one it
  // gets a label of its own above it.
  auto edit = [&](const char* name, const QString& caption, QHBoxLayout* row = nullptr) {
    auto* e = new QLineEdit(SheetOptions);
    e->setObjectName(QString::fromLatin1(name));
    if (row) {
      row->addWidget(e);
    } else {
      OptionsBox->addWidget(new QLabel(caption, SheetOptions));
      OptionsBox->addWidget(e);
    }
    return e;
  };
  CBoxDopM = box("CBoxDopM", QStringLiteral("Вес товаров"));
  CBoxReplaceCount = box("CBoxReplaceCount", QStringLiteral("Вес вместо количества"));
  CBoxGrup = box("CBoxGrup", QStringLiteral("Товарные группы"));
  CBoxMera = box("CBoxMera", QStringLiteral("Единицы измерения"));
  CBoxDopCode = box("CBoxDopCode", QStringLiteral("Дополнительные коды"));
  CBoxUseDopCode = box("CBoxUseDopCode", QStringLiteral("Использовать дополнительные коды вместо основных"));
  CBoxCodePr = box("CBoxCodePr", QStringLiteral("Коды производителя 1"));
  CBoxCodePr2 = box("CBoxCodePr2", QStringLiteral("Коды производителя 2"));
  CBoxNDS = box("CBoxNDS", QStringLiteral("Суммы продажи с НДС/без НДС"));
  CBoxVD = box("CBoxVD", QStringLiteral("Расход без учета вн. накладных"));
  CBoxDopGr = box("CBoxDopGr", QStringLiteral("Доп. товарные группы"));
  CBoxNet = box("CBoxNet", QStringLiteral("Выделять товары для сетей"));
  CBoxDifInfo = box("CBoxDifInfo", QStringLiteral("Информация о невыполненных заказах"));
  auto* zakaz = new QHBoxLayout;
  CBoxZakaz = new QCheckBox(QStringLiteral("Рекомендованный заказ на "), SheetOptions);
  CBoxZakaz->setObjectName(QStringLiteral("CBoxZakaz"));
  zakaz->addWidget(CBoxZakaz);
  OptionsBox->addLayout(zakaz);
  EdDay = edit("EdDay", QString(), zakaz);
  // Seven days is the default, set before finishCreate so that a remembered number can replace it.
  EdDay->setText(QStringLiteral("7"));
  zakaz->addWidget(new QLabel(QStringLiteral("дней"), SheetOptions));
  CBoxDopInfo = box("CBoxDopInfo", QStringLiteral("Дополнительная информация"));
  OptionsBox->addWidget(new QLabel(QStringLiteral("Только выбранные тов.группы"), SheetOptions));
  CLBoxSelGr = new QListWidget(SheetOptions);
  CLBoxSelGr->setObjectName(QStringLiteral("CLBoxSelGr"));
  OptionsBox->addWidget(CLBoxSelGr);
  AttachClusterMenu(CLBoxSelGr);
  EdName = edit("EdName", QStringLiteral("Только выбранное наименование"));
  EdCodeF = edit("EdCodeF", QStringLiteral("Коды филиалов"));
  EdCodePost = edit("EdCodePost", QStringLiteral("Коды поставщика"));
  auto* kl = new QHBoxLayout;
  ButSelKl = new QPushButton(QStringLiteral("Кроме клиентов"), SheetOptions);
  ButSelKl->setObjectName(QStringLiteral("ButSelKl"));
  LabKlNot = new QLabel(QStringLiteral("*****"), SheetOptions);
  LabKlNot->setObjectName(QStringLiteral("LabKlNot"));
  kl->addWidget(ButSelKl);
  kl->addWidget(LabKlNot);
  OptionsBox->addLayout(kl);
  connect(ButSelKl, &QPushButton::clicked, this, &TFormRepObVedomDop::ButSelKlClick);
  // The signal is clicked and not toggled: setChecked does not raise it, so the two handlers
  // cannot set each other off. Code that ticks boxes by setChecked has to keep CBoxDopKol and
  // CBoxDopM apart itself.
  connect(CBoxDopKol, &QCheckBox::clicked, this, &TFormRepObVedomDop::CBoxDopKolClick);
  for (QCheckBox* c : {CBoxDopM, CBoxCodePr, CBoxDopCode, CBoxUseDopCode, CBoxReplaceCount, CBoxGrup, CBoxMera,
                       CBoxCodePr2, CBoxNDS, CBoxDopGr})
    connect(c, &QCheckBox::clicked, this, &TFormRepObVedomDop::CBoxDopMClick);

  finishCreate();  // the remembered conditions come back here
  // The rows are added after the conditions have come back, and take() later reads the group code
  // from each row's user data.
  FillCheckListGrup(CLBoxSelGr, namedLists().GrupNames);
  // Cleared after finishCreate, so nothing restored into this set is carried into the new window.
  ParamRec().k_set.clear();
  const bool varnet = TObVedomDop::Varnet();
  CBoxDopGr->setVisible(varnet);
  CBoxNet->setVisible(varnet);
  CBoxDopInfo->setVisible(varnet);
  // Hiding a box does not untick it and take() reads hidden boxes too, so a remembered tick has to
  // be removed here.
  if (!varnet) CBoxDopGr->setChecked(false);
}

void TFormRepObVedomDop::showEvent(QShowEvent* e) {
  // A spontaneous event comes from the window system, for instance when a minimised window is
  // restored. Skipping it keeps the end date the operator has entered meanwhile.
  if (!e->spontaneous()) {
    // The statement ends tomorrow unless the operator says otherwise.
    const QDate d = sys::clock().now().addSecs(24 * 3600).date();
    TParamRec& p = ParamRec();
    // The year is kept as two digits: opened on 31 December 2024, the window gets de 1, me 1, ge
    // 25.
    p.de = uint16_t(d.day()), p.me = uint16_t(d.month()), p.ge = uint16_t(d.year() % 100);
  }
  // The base handler comes last, so it already finds the new end date.
  TFormRepObVedom::showEvent(e);
}

void TFormRepObVedomDop::Work() {
  TFormRepObVedom::Work();
  // Read after the base run, so that the heading shows the lines the core holds at its end.
  MemoTop->setPlainText(Dop().MemoTop.join(QLatin1Char('\n')));
}

void TFormRepObVedomDop::SetFlagL3() {
  FlagL3 = true;
  ReportCode = 3;
  // take() passes the chosen models on to the core, so an earlier choice must not linger when this
  // mode is switched on.
  Models.clear();
}

void TFormRepObVedomDop::ButSelKlClick() {
  if (!ChooseExcludedClient()) return;
  // The code goes straight into the core and take() does not touch it, so it stays in force for
  // later runs until the button is used again.
  Dop().SelKlNot = ChooseExcludedClient()(this);
  // A non-empty exclusion list wins over the single client in the label. Otherwise the client's
  // name is shown, or nothing when there is no client source.
  if (!ExcludedKlList().empty())
    LabKlNot->setText(QStringLiteral("Выборка"));
  else
    LabKlNot->setText(klientSource() ? klientSource()->NameKS(Dop().SelKlNot) : QString());
}

// Additional units and weight exclude each other: ticking this box unticks CBoxDopM, and
// CBoxDopMClick does the reverse.
void TFormRepObVedomDop::CBoxDopKolClick() {
  if (CBoxDopKol->isChecked()) CBoxDopM->setChecked(false);
}

// Shared by several boxes but looks only at CBoxDopM, so a click on any of the others changes
// nothing while that one is unticked.
void TFormRepObVedomDop::CBoxDopMClick() {
  if (CBoxDopM->isChecked()) CBoxDopKol->setChecked(false);
}

void TFormRepObVedomDop::take() {
  TFormRepObVedom::take();
  TObVedomDop& d = Dop();
  d.CBoxDopM = CBoxDopM->isChecked();
  d.CBoxReplaceCount = CBoxReplaceCount->isChecked();
  d.CBoxGrup = CBoxGrup->isChecked();
  d.CBoxMera = CBoxMera->isChecked();
  d.CBoxDopCode = CBoxDopCode->isChecked();
  d.CBoxUseDopCode = CBoxUseDopCode->isChecked();
  d.CBoxCodePr = CBoxCodePr->isChecked();
  d.CBoxCodePr2 = CBoxCodePr2->isChecked();
  d.CBoxNDS = CBoxNDS->isChecked();
  d.CBoxVD = CBoxVD->isChecked();
  d.CBoxDopGr = CBoxDopGr->isChecked();
  d.CBoxNet = CBoxNet->isChecked();
  d.CBoxDifInfo = CBoxDifInfo->isChecked();
  d.CBoxZakaz = CBoxZakaz->isChecked();
  d.CBoxDopInfo = CBoxDopInfo->isChecked();
  d.EdName = EdName->text();
  d.EdCodeF = EdCodeF->text();
  d.EdCodePost = EdCodePost->text();
  d.EdDay = EdDay->text();
  d.StSelModel = Models.StSelModel;
  // Emptied first, because the core outlives a run: with groups 3 and 5 ticked, a second run would
  // otherwise hold 3, 5, 3, 5.
  d.CheckedGroups.clear();
  for (int i = 0; i < CLBoxSelGr->count(); ++i)
    if (CLBoxSelGr->item(i)->checkState() == Qt::Checked)
      d.CheckedGroups.push_back(CLBoxSelGr->item(i)->data(Qt::UserRole).toInt());
}

}  // namespace lmw::reports
