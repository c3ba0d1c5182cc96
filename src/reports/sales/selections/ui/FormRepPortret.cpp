/*
 * Runs two printed portraits, one of a client and one of a goods item, from windows built on the
 * common report form. Small local helpers create the check boxes and titled lists and read the
 * currency choice. Work copies the controls into Rep, runs it and loads the text file it names.
 * The goods window also keeps state in Rep between runs: the item picked in the goods dialog stays
 * there until the program shows the window again.
 */
#include "reports/sales/selections/ui/FormRepPortret.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "goods/ListBz.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

QCheckBox* check(QWidget* parent, QVBoxLayout* l, const char* name, const QString& text, bool on) {
  auto* b = new QCheckBox(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setChecked(on);
  l->addWidget(b);
  return b;
}

// Gives 1 when the second radio button in the box is checked, otherwise 0. A missing box or one
// with fewer than two buttons gives 0 too. The answer rests on the order in which findChildren
// returns the buttons, so adding one to the box can change it.
int rubOrCurrency(QGroupBox* box) {
  const QList<QRadioButton*> val = box ? box->findChildren<QRadioButton*>() : QList<QRadioButton*>{};
  return val.size() > 1 && val[1]->isChecked() ? 1 : 0;
}

void fillTypes(QListWidget* list) {
  for (int t = 1; t <= 200; ++t) {
    // Type codes start at 1 and the array at 0, so code 200 is read from index 199.
    const TGrupName& e = namedLists().ProvNames[size_t(t - 1)];
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name(), list);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // Unused types are skipped, so a row does not tell its code: with type 2 unused, type 3 stands
    // in row 1. The code therefore travels with the item.
    it->setData(Qt::UserRole, t);
  }
}

QListWidget* listBox(QWidget* parent, QVBoxLayout* l, const char* name, const QString& title) {
  auto* g = new QGroupBox(title, parent);
  auto* gl = new QVBoxLayout(g);
  auto* list = new QListWidget(g);
  list->setObjectName(QString::fromLatin1(name));
  gl->addWidget(list);
  l->addWidget(g);
  return list;
}

}  // namespace

// ---- The client portrait ----

TFormRepPortretKl::TFormRepPortretKl(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepPortretKl"));
  setWindowTitle(QStringLiteral("\"Портрет\" клиента"));
  PrintFN = QStringLiteral("port_kl-FormRepPortretKl.txt");
  auto* box = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(box);
  CBoxRN = check(box, l, "CBoxRN", QStringLiteral("Расходные накладные"), true);
  CBoxPN = check(box, l, "CBoxPN", QStringLiteral("Приходные накладные"), true);
  CBKolMP = check(box, l, "CBKolMP", QStringLiteral("Количество в МП"), false);
  CBoxCen = check(box, l, "CBoxCen", QStringLiteral("Средние цены"), true);
  CBSum = check(box, l, "CBSum", QStringLiteral("Суммы по строкам"), true);
  CLBoxSelGr = listBox(box, l, "CLBoxSelGr", QStringLiteral("Только выбр. товарные группы"));
  OptionsBox->addWidget(box);
  FormCreate();
  FillGroupList(CLBoxSelGr);
  // The list is filled in either case, but the user can tick groups only while DivGrup is on.
  CLBoxSelGr->setEnabled(globals().DivGrup);
}

void TFormRepPortretKl::Work() {
  Rep.ComponentName = objectName();
  Rep.StartTime = StartTime;
  Rep.CBoxRN = CBoxRN->isChecked();
  Rep.CBoxPN = CBoxPN->isChecked();
  Rep.CBKolMP = CBKolMP->isChecked();
  Rep.CBoxCen = CBoxCen->isChecked();
  Rep.CBSum = CBSum->isChecked();
  Rep.RGValRub = rubOrCurrency(RGValRub);
  // Rep outlives a run, so without this the groups unticked since the last run would still count.
  // The loop then lets code 207 in and leaves 208 out.
  Rep.SetSelGr.clear();
  for (int g : CheckedGroups(CLBoxSelGr))
    if (g <= 207) Rep.SetSelGr.insert(g);
  Rep.progress = RunProgress(this);
  Rep.Work();
  // The name is taken from Rep after the run and before the load, so the window follows the file
  // of this run.
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

// ---- The goods portrait ----

TFormRepPortretTov::TFormRepPortretTov(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepPortretTov"));
  setWindowTitle(QStringLiteral("\"Портрет\" товара"));
  PrintFN = QStringLiteral("port_tv-FormRepPortretTov.txt");
  auto* box = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(box);
  auto* row = new QHBoxLayout;
  ButTov = new QPushButton(QStringLiteral("Товар"), box);
  ButTov->setObjectName(QStringLiteral("ButTov"));
  LabTov = new QLabel(QStringLiteral("*****"), box);
  LabTov->setObjectName(QStringLiteral("LabTov"));
  row->addWidget(ButTov);
  row->addWidget(LabTov, 1);
  l->addLayout(row);
  connect(ButTov, &QPushButton::clicked, this, [this] { ButTovClick(); });
  CBoxOst = check(box, l, "CBoxOst", QStringLiteral("Остаток на начало"), false);
  CBoxVideoNkl = check(box, l, "CBoxVideoNkl", QStringLiteral("Детализация по накладным"), false);
  auto* gran = new QHBoxLayout;
  gran->addWidget(new QLabel(QStringLiteral("Граница детализации"), box));
  EdGran = new QLineEdit(QStringLiteral("0"), box);
  EdGran->setObjectName(QStringLiteral("EdGran"));
  gran->addWidget(EdGran);
  l->addLayout(gran);
  connect(EdGran, &QLineEdit::editingFinished, this, [this] { EdGranExit(); });
  CLBoxYes = listBox(box, l, "CLBoxYes", QStringLiteral("Только выбранный тип док."));
  CLBoxNot = listBox(box, l, "CLBoxNot", QStringLiteral("Кроме выбранного типа док."));
  OptionsBox->addWidget(box);
  FormCreate();
  fillTypes(CLBoxYes);
  fillTypes(CLBoxNot);
}

void TFormRepPortretTov::showEvent(QShowEvent* e) {
  // When the program shows the window, the item of an earlier run is dropped; a restore by the
  // window system keeps it.
  if (!e->spontaneous()) {
    Rep.Model = 0;
    Rep.ModelName = QStringLiteral(" ");
    Rep.BzMip = 1;
  }
  TFormRepStandart::showEvent(e);
}

void TFormRepPortretTov::ButTovClick() {
  // The dialog hands its choice back through shared state. It is cleared before the dialog opens
  // and read only after acceptance, so an earlier choice cannot pass for a new one.
  goods::ResetChosenBaz();
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormListBz"), 8, QString(), this, {}});
  // If the window cannot be created or the user cancels, the label and Rep keep the previous item.
  if (!w || shell::ShowWindowModal(w) != QDialog::Accepted) return;
  const Baz& b = goods::goodsChoice().ChosenBaz;
  // Only the label is cut to 50 characters; Rep gets the full name.
  LabTov->setText(b.name().left(50));
  Rep.Model = b.model();
  Rep.ModelName = b.name();
  // Zero or a negative value becomes 1, so Rep never gets a BzMip below 1 from here: 0 gives 1,
  // while 12 stays 12.
  Rep.BzMip = b.mip() > 0 ? b.mip() : 1;
}

bool TFormRepPortretTov::EdGranExit() {
  double v = 0;
  // On unreadable text the cursor goes back to the field and false is returned before Rep.Gran is
  // touched.
  if (!TryStrToFloat(EdGran->text().trimmed(), DefaultFormatSettings(), v)) {
    EdGran->setFocus();
    return false;
  }
  Rep.Gran = v;
  return true;
}

void TFormRepPortretTov::Work() {
  Rep.ComponentName = objectName();
  Rep.StartTime = StartTime;
  Rep.CBoxOst = CBoxOst->isChecked();
  Rep.CBoxVideoNkl = CBoxVideoNkl->isChecked();
  double g = 0;
  // The field is parsed again for the run, so its present text decides and not the value stored by
  // EdGranExit. Unreadable text counts as 0 here, which is also the field's starting value.
  Rep.Gran = TryStrToFloat(EdGran->text().trimmed(), DefaultFormatSettings(), g) ? g : 0;
  Rep.RGValRub = rubOrCurrency(RGValRub);
  // Returns a new set at each call, so nothing ticked for an earlier run is carried over. The
  // codes come from the item data that fillTypes stored, not from the row numbers.
  auto checked = [](QListWidget* list) {
    std::set<int> s;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked && list->item(i)->data(Qt::UserRole).toInt() <= 207)
        s.insert(list->item(i)->data(Qt::UserRole).toInt());
    return s;
  };
  Rep.TypesYes = checked(CLBoxYes);
  Rep.TypesNot = checked(CLBoxNot);
  Rep.progress = RunProgress(this);
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

void registerPortraitWindows(shell::WindowRegistry& r) {
  // An owner that is not a widget turns into a null parent through qobject_cast, and the window
  // then opens without a parent.
  r.add(QStringLiteral("TFormRepPortretKl"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepPortretKl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepPortretTov"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepPortretTov(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports
