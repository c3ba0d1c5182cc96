/*
 * Edits one route sheet in a modal dialog and turns the widgets back into a record. The
 * constructor builds the widgets and fills the lists, then SetParam selects entries by text, code
 * or index. While the dialog is open, the direction list and the calculator menu rewrite only the
 * cost edit. Save works on a copy of Rec and replaces Rec, closing the dialog, only after
 * ApplyNewPathNumbers has accepted the number texts.
 */
#include "logistics/ui/routes/FormNewPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/NewPath.h"
#include "logistics/routes/PathArchive.h"
#include "logistics/routes/RouteLists.h"
#include "print/ui/EditForm.h"
#include "store/FileTable.h"
#include "logistics/routes/RouteForming.h"

namespace lmw {

namespace {

// Pads to ten characters and writes a decimal point whatever the locale: 12.5 becomes five spaces
// and "12.50". Code that parses such text has to cope with the leading spaces, as CalcEntry does
// by trimming.
QString f2(double v) { return QString::asprintf("%10.2f", v); }
QString f0(double v) { return QString::asprintf("%10.0f", v); }

// A code that is not in the list falls back to the first entry; an empty list gets index -1, which
// Save reads as code 0.
void selectData(QComboBox* b, int code) {
  const int i = b->findData(code);
  b->setCurrentIndex(i >= 0 ? i : (b->count() > 0 ? 0 : -1));
}

}  // namespace

TFormNewPath::TFormNewPath(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNewPath"));
  setWindowTitle(QStringLiteral("Маршрутный лист"));
  auto* vl = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  vl->addLayout(form);
  DTPDat = new QDateEdit(this);
  DTPDat->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPDat->setCalendarPopup(true);
  form->addRow(QStringLiteral("Дата"), DTPDat);
  EdSumZ = new QLineEdit(this);
  EdSum = new QLineEdit(this);
  form->addRow(QStringLiteral("Сумма (закуп.)"), EdSumZ);
  form->addRow(QStringLiteral("Сумма (прод.)"), EdSum);
  auto* pathRow = new QHBoxLayout;
  EdPath = new QLineEdit(this);
  CBoxTrend = new QComboBox(this);
  pathRow->addWidget(EdPath);
  pathRow->addWidget(CBoxTrend, 1);
  form->addRow(QStringLiteral("Пробег"), pathRow);
  auto* costRow = new QHBoxLayout;
  EdCost = new QLineEdit(this);
  ButCalc = new QPushButton(QStringLiteral("..."), this);
  ButCalc->setToolTip(QStringLiteral("Калькулятор затрат"));
  ButIni = new QPushButton(QStringLiteral("Настройка"), this);
  CheckByPath = new QCheckBox(QStringLiteral("по пробегу (за км) "), this);
  costRow->addWidget(EdCost);
  costRow->addWidget(ButCalc);
  costRow->addWidget(ButIni);
  costRow->addWidget(CheckByPath);
  form->addRow(QStringLiteral("Затраты"), costRow);
  EdCost2 = new QLineEdit(this);
  form->addRow(QStringLiteral("Затраты 2"), EdCost2);
  CBoxCarNum = new QComboBox(this);
  form->addRow(QStringLiteral("Машина/водитель"), CBoxCarNum);
  CBoxCar = new QComboBox(this);
  form->addRow(QStringLiteral("Машина"), CBoxCar);
  CBoxGZ = new QComboBox(this);
  CBoxGZ->addItem(QStringLiteral("(все)"));
  // "(все)" holds index 0, so the combo index equals the geozone code 0..4. SetParam and Save use
  // the index as the code, so an entry inserted before or between these would shift the stored
  // codes.
  for (int g = 1; g <= 4; ++g) CBoxGZ->addItem(GeozoneName(g));
  form->addRow(QStringLiteral("Геозона"), CBoxGZ);
  CBoxCarT = new QComboBox(this);
  for (int t = 0; t <= 4; ++t) CBoxCarT->addItem(CarTypeName(t));
  form->addRow(QStringLiteral("Тип машины"), CBoxCarT);
  CBoxTeam = new QComboBox(this);
  form->addRow(QStringLiteral("Команда продаж"), CBoxTeam);
  auto* bar = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButCancel = new QPushButton(QStringLiteral("Не сохранять"), this);
  bar->addStretch();
  bar->addWidget(ButSave);
  bar->addWidget(ButCancel);
  vl->addLayout(bar);

  // The lists.
  for (const auto& [code, name] : TRouteForming::Cars()) CBoxCar->addItem(name, code);
  CBoxTeam->addItem(QStringLiteral("(нет)"), 0);
  for (const auto& [code, name] : TRouteForming::Teams()) CBoxTeam->addItem(name, code);
  // Trends and CBoxTrend must keep the same order and length, because TrendChanged uses the combo
  // index as an index into Trends. The placeholder with zero rates keeps position 0 in both.
  Trends.push_back(TRecTrend::Create02(QStringLiteral("(нет)"), 0, 0, 0));
  for (const TRecTrend& t : logisticsStorage().loadTrends(false)) Trends.push_back(t);
  for (const TRecTrend& t : Trends) CBoxTrend->addItem(t.Name);
  QStringList cars{QStringLiteral("(нет)")};
  for (const TRecTrend& t : logisticsStorage().loadTrends(true)) cars << t.Name;
  cars.sort();
  CBoxCarNum->addItems(cars);
  CalcMenu = new QMenu(this);
  for (const auto& [section, caption] : CalculatorEntries()) {
    QAction* a = CalcMenu->addAction(caption);
    // The section is copied into s because a lambda cannot portably capture a structured binding
    // before C++20.
    connect(a, &QAction::triggered, this, [this, s = section] { CalcEntry(s); });
  }

  // activated fires on the user's choice, not on setCurrentIndex. SetParam can therefore select
  // the direction without the saved cost being replaced by the direction's rate.
  connect(CBoxTrend, &QComboBox::activated, this, [this] { TrendChanged(); });
  connect(CheckByPath, &QCheckBox::toggled, this, [this](bool on) { EdCost->setEnabled(!on); });
  connect(ButCalc, &QPushButton::clicked, this,
          [this] { CalcMenu->popup(ButCalc->mapToGlobal(QPoint(0, ButCalc->height()))); });
  connect(ButIni, &QPushButton::clicked, this, [this] { OpenIni(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNewPath::SetParam(const TRecPath& rec) {
  // The whole record is kept, so fields without a widget here pass through Save unchanged.
  Rec = rec;
  DTPDat->setDate(toQDate(rec.Dat()));
  const int t = CBoxTrend->findText(rec.TrendName(), Qt::MatchExactly);
  CBoxTrend->setCurrentIndex(t >= 0 ? t : 0);
  EdSum->setText(f2(rec.Sum()));
  EdSumZ->setText(f2(rec.SumZ()));
  EdCost->setText(f2(rec.Cost()));
  EdCost2->setText(f2(rec.Cost2()));
  EdPath->setText(f0(rec.Path()));
  const int c = CBoxCarNum->findText(rec.CarNum(), Qt::MatchExactly);
  CBoxCarNum->setCurrentIndex(c >= 0 ? c : (CBoxCarNum->count() > 0 ? 0 : -1));
  selectData(CBoxCar, rec.CodeCar());
  // The code is used as the index only within 0..4; a code of 7, for example, shows entry 0. The
  // car type below follows the same rule.
  CBoxGZ->setCurrentIndex(rec.CodeGZ() >= 0 && rec.CodeGZ() <= 4 ? rec.CodeGZ() : 0);
  CBoxCarT->setCurrentIndex(rec.CodeCarT() >= 0 && rec.CodeCarT() <= 4 ? rec.CodeCarT() : 0);
  selectData(CBoxTeam, rec.CodeTeam());
}

void TFormNewPath::TrendChanged() {
  const int i = CBoxTrend->currentIndex();
  const int type = CBoxCarT->currentIndex();
  // Rates exist for car types 0, 1 and 2 only; with type 3 or 4 the cost edit keeps its text. Type
  // 1 with SCost2 = 850 puts "850.00" into the edit.
  if (i < 0 || i >= static_cast<int>(Trends.size()) || type < 0 || type > 2) return;
  const TRecTrend& t = Trends[size_t(i)];
  EdCost->setText(f2(type == 0 ? t.SCost1 : type == 1 ? t.SCost2 : t.SCost3));
}

void TFormNewPath::CalcEntry(int section) {
  double p = 0;
  // The mileage is required: if it does not read, the cost stays as it is. The cost below is
  // optional input, so its result is not checked. As the outcome goes back into the same edit, a
  // second click passes the first result in as the cost.
  if (!TryStrToFloat(EdPath->text().trimmed(), FmtSetPoint(), p)) return;
  double cost = 0;
  TryStrToFloat(EdCost->text().trimmed(), FmtSetPoint(), cost);
  EdCost->setText(f2(TariffCost(ReadTariff(QString::number(section)), p, cost)));
}

void TFormNewPath::OpenIni() {
  const QString path = fileTable().iniPath.path;
  // A missing settings file is created empty, so the editor has a file to load. The QFile is local
  // to this block and closes at its end, before LoadFile runs.
  if (!QFile::exists(path)) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
  }
  auto* ed = new print::TEditForm(this);
  // show() returns at once, so the editor cannot be a local object; this attribute makes it delete
  // itself on closing.
  ed->setAttribute(Qt::WA_DeleteOnClose, true);
  ed->setWindowModality(Qt::ApplicationModal);
  ed->LoadFile(path);
  ed->show();
}

bool TFormNewPath::Save() {
  // Changes go into a copy, so a failed number check leaves Rec as it was. Names are cut to 50
  // characters, and a car or team list without a selection gives code 0.
  TRecPath r = Rec;
  r.setDat(fromQDate(DTPDat->date()));
  r.setCarNum(CBoxCarNum->currentText().trimmed().left(50));
  r.setCodeCar(CBoxCar->currentIndex() >= 0 ? CBoxCar->currentData().toInt() : 0);
  r.setCodeGZ(CBoxGZ->currentIndex());
  r.setCodeCarT(CBoxCarT->currentIndex());
  r.setCodeTeam(CBoxTeam->currentIndex() >= 0 ? CBoxTeam->currentData().toInt() : 0);
  r.setTrendName(CBoxTrend->currentText().left(50));
  NewPathTexts t{EdSum->text(), EdSumZ->text(), EdPath->text(), EdCost->text(), EdCost2->text(), CheckByPath->isChecked()};
  if (!ApplyNewPathNumbers(r, t)) return false;
  // Rec must be assigned before accept(), since the caller reads it once the dialog has closed.
  Rec = r;
  accept();
  return true;
}

}  // namespace lmw
