/*
 * Builds a window of selection conditions and runs a report from them, with a second window that
 * reuses all of it for purchases. The constructor lays out the controls, wires those that depend
 * on each other, then fills the lists. Work copies the state of the controls into the conditions
 * of Rep, runs it and shows its text and grid. The purchases window hands its own report object to
 * the shared constructor, then switches off the controls that have no use there.
 */
#include "reports/sales/selections/ui/FormRepSelectSale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

// Takes ownership of the report given; with null it makes a plain TSelectSale, so Rep is never
// null once the window is built.
TFormRepSelectSale::TFormRepSelectSale(QWidget* parent, std::unique_ptr<TSelectSale> rep)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<TSelectSale>()) {
  setObjectName(QStringLiteral("FormRepSelectSale"));
  setWindowTitle(QStringLiteral("Выборка продаж"));
  RGValRub->setVisible(false);
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  // The member pointer comes in by reference, so one call both creates the box and stores it in
  // its field.
  auto box = [&](QCheckBox*& b, const char* name, const char* text, int row, int col) {
    b = named(new QCheckBox(QString::fromUtf8(text), own), name);
    g->addWidget(b, row, col);
  };
  box(CBoxSelGT, "CBoxSelGT", "Только выбр. группы товаров", 0, 0);
  box(CBoxNotGT, "CBoxNotGT", "Кроме выбр. групп товаров", 0, 1);
  CLBoxGr = named(new QListWidget(own), "CLBoxGr");
  CLBoxNotGr = named(new QListWidget(own), "CLBoxNotGr");
  CLBoxGr->setEnabled(false);
  CLBoxNotGr->setEnabled(false);
  g->addWidget(CLBoxGr, 1, 0);
  g->addWidget(CLBoxNotGr, 1, 1);
  box(CBoxVideoMP, "CBoxVideoMP", "Кол-во и цены в МП", 2, 0);
  box(CBoxVol, "CBoxVol", "Объем в декалитрах", 2, 1);
  box(CBoxSortKl, "CBoxSortKl", "Сортировка по клиентам", 3, 0);
  box(CBoxPost1, "CBoxPost1", "Наименование поставщика", 3, 1);
  box(CBoxPost2, "CBoxPost2", "Наименование производителя", 4, 0);
  box(CBoxDatReal, "CBoxDatReal", "Даты реализации (фикс.)", 4, 1);
  box(CBoxTypeOnly, "CBoxTypeOnly", "Только выбр. тип док-тов", 5, 0);
  ComBoxTOnly = named(new QComboBox(own), "ComBoxTOnly");
  ComBoxTOnly->setEnabled(false);
  g->addWidget(ComBoxTOnly, 5, 1);
  g->addWidget(new QLabel(QStringLiteral("Организация"), own), 6, 0);
  ComBoxOrg = named(new QComboBox(own), "ComBoxOrg");
  g->addWidget(ComBoxOrg, 6, 1);
  box(CBoxGroupKl, "CBoxGroupKl", "Группировка по клиентам", 7, 0);
  box(CBoxGroupGK, "CBoxGroupGK", "Группировка по группам клиентов", 7, 1);
  box(CBoxGroupT, "CBoxGroupT", "Группировка по товарам", 8, 0);
  box(CBoxXML, "CBoxXML", "сформировать XML файл в папке", 9, 0);
  auto* dir = new QWidget(own);
  auto* dl = new QHBoxLayout(dir);
  dl->setContentsMargins(0, 0, 0, 0);
  EdExpDir = named(new QLineEdit(dir), "EdExpDir");
  ButExpDir = named(new QPushButton(QStringLiteral("Обзор"), dir), "ButExpDir");
  dl->addWidget(EdExpDir);
  dl->addWidget(ButExpDir);
  g->addWidget(dir, 9, 1);
  OptionsBox->addWidget(own);

  EnableWhileChecked(CBoxSelGT, {CLBoxGr});
  EnableWhileChecked(CBoxNotGT, {CLBoxNotGr});
  // The document types are loaded at the first tick and only while the list is empty, so ticking
  // again keeps the user's choice. Until then the list has no current item and take() passes -1.
  connect(CBoxTypeOnly, &QCheckBox::toggled, this, [this](bool on) {
    ComBoxTOnly->setEnabled(on);
    if (on && ComBoxTOnly->count() == 0) {
      FillDocTypes(ComBoxTOnly);
      if (ComBoxTOnly->count() > 0) ComBoxTOnly->setCurrentIndex(0);
    }
  });
  // The two client groupings exclude each other, though both may be off. Unticking the other box
  // fires its own handler with false, which does nothing, so the pair cannot loop.
  connect(CBoxGroupKl, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CBoxGroupGK->setChecked(false);
  });
  connect(CBoxGroupGK, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CBoxGroupKl->setChecked(false);
  });
  connect(ButExpDir, &QPushButton::clicked, this, [this] {
    const QString d = AskFolder(this, QStringLiteral("Папка"), EdExpDir->text());
    // An empty answer keeps the folder already entered.
    if (!d.isEmpty()) EdExpDir->setText(d);
  });
  AttachClusterMenu(CLBoxGr);

  PrintFN = QStringLiteral("selsale-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  FillGroupList(CLBoxGr);
  FillGroupList(CLBoxNotGr);
  // Sets both lists by the state their boxes have at this point, whether or not a toggle was
  // signalled.
  CLBoxGr->setEnabled(CBoxSelGT->isChecked());
  CLBoxNotGr->setEnabled(CBoxNotGT->isChecked());
  // Code 1000 stands for all organizations; take() falls back to the same number when nothing is
  // selected.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  // The XML box stays available under this one configuration code only.
  if (globals().ConfigCode != QLatin1String("Tarin")) {
    CBoxXML->setChecked(false);
    CBoxXML->setEnabled(false);
  }
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepSelectSale::SetFlagL3() {
  FlagL3 = true;
  ReportCode = 25;
  Models.clear();
}

// Work() calls this before each run, so the conditions follow the controls as they stand at that
// moment.
void TFormRepSelectSale::take() {
  TSelectSale::Cond& c = Rep->C;
  c.CBoxSelGT = CBoxSelGT->isChecked();
  c.CBoxNotGT = CBoxNotGT->isChecked();
  c.CBoxVideoMP = CBoxVideoMP->isChecked();
  c.CBoxVol = CBoxVol->isChecked();
  c.CBoxSortKl = CBoxSortKl->isChecked();
  c.CBoxPost1 = CBoxPost1->isChecked();
  c.CBoxPost2 = CBoxPost2->isChecked();
  c.CBoxDatReal = CBoxDatReal->isChecked();
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  // A disabled box counts as off even if ticked; the purchases window disables this one.
  c.CBoxGroupKl = CBoxGroupKl->isEnabled() && CBoxGroupKl->isChecked();
  c.CBoxGroupGK = CBoxGroupGK->isChecked();
  c.CBoxGroupT = CBoxGroupT->isChecked();
  c.CBoxXML = CBoxXML->isEnabled() && CBoxXML->isChecked();
  c.GrChecked = CheckedGroups(CLBoxGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotGr);
  // The chosen type is passed even when CBoxTypeOnly is off; that flag travels separately.
  c.TypeChosen = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.OrgObj = ComBoxOrg->currentIndex() < 0 ? 1000 : ComBoxOrg->currentData().toInt();
  c.OrgText = ComBoxOrg->currentText();
  c.EdExpDir = EdExpDir->text();
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  Rep->ComponentName = objectName();
}

void TFormRepSelectSale::Work() {
  take();
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, nullptr);
}

// The shared constructor has already run under the sales name, so the object name, caption and
// print file are all set again here.
TFormRepSelectPk::TFormRepSelectPk(QWidget* parent) : TFormRepSelectSale(parent, std::make_unique<TSelectPk>()) {
  setObjectName(QStringLiteral("FormRepSelectPk"));
  setWindowTitle(ModeCaption(QStringLiteral("Выборка покупок")));
  CBoxGroupKl->setChecked(false);
  CBoxGroupKl->setEnabled(false);
  // No declaration from the purchases: its folder controls do nothing here.
  ButExpDir->disconnect(this);
  // The casts give the three pointers one common type, which the braced list needs for the loop to
  // compile.
  for (QWidget* c : {static_cast<QWidget*>(CBoxXML), static_cast<QWidget*>(EdExpDir), static_cast<QWidget*>(ButExpDir)})
    c->setEnabled(false);
  CBoxXML->setChecked(false);
  // Built after the new object name is set, giving selpk-FormRepSelectPk.txt instead of the sales
  // window's selsale-FormRepSelectSale.txt.
  PrintFN = QStringLiteral("selpk-") + objectName() + QStringLiteral(".txt");
}

void TFormRepSelectPk::SetFlagL3() {
  // The base call sets the flag, clears the models and puts 25 in ReportCode, so 26 must be
  // assigned after it.
  TFormRepSelectSale::SetFlagL3();
  ReportCode = 26;
}

}  // namespace lmw::reports
