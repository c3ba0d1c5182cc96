/*
 * Offers two windows on sales by markup: a list of sales within a percent range and a structure of
 * sales by band. Both turn a typed comma or point into the decimal separator and pass their bounds
 * to Rep as text. The first window takes the bounds back after the run. The second also parses
 * them during editing, and stores a bound in Rep only if it can be read. Work in each window
 * copies the remaining controls, runs Rep and shows the result.
 */
#include "reports/sales/selections/ui/FormRepSaleNac.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// A typed "," or "." becomes the program's decimal separator.
void decimalKeys(QLineEdit* e) {
  // The signal textEdited comes from the user's edits and not from setText, so the correction
  // below does not call this handler again. It still emits textChanged, to which TFormRepGPS
  // listens for its lower bound.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const QChar sep = DefaultFormatSettings().DecimalSeparator;
    QString n = t;
    for (QChar& c : n)
      if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
    if (n != t) {
      // Setting the text moves the cursor to the end, so its place is kept and restored. One
      // character replaces one, so the place stays valid: with a comma as separator "1.5" becomes
      // "1,5".
      const int at = e->cursorPosition();
      e->setText(n);
      e->setCursorPosition(at);
    }
  });
}

}  // namespace

TFormRepSaleNac::TFormRepSaleNac(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSaleNac"));
  setWindowTitle(QStringLiteral("Отчет о продажах по наценке"));
  PrintFN = QStringLiteral("movesale-FormRepSaleNac.txt");
  auto* box = new QGroupBox(SheetOptions);
  auto* f = new QFormLayout(box);
  EdMin = named(new QLineEdit(QStringLiteral("0"), box), "EdMin");
  EdMax = named(new QLineEdit(QStringLiteral("100"), box), "EdMax");
  decimalKeys(EdMin);
  decimalKeys(EdMax);
  f->addRow(QStringLiteral("Процент наценки  от"), EdMin);
  f->addRow(QStringLiteral("до"), EdMax);
  CBoxNotNDS = named(new QCheckBox(QStringLiteral("Использовать цены без НДС"), box), "CBoxNotNDS");
  f->addRow(CBoxNotNDS);
  CBoxComNDS = named(new QCheckBox(QStringLiteral("Использовать общий НДС (%)"), box), "CBoxComNDS");
  EdNDS = named(new QLineEdit(QStringLiteral("18"), box), "EdNDS");
  f->addRow(CBoxComNDS, EdNDS);
  ComBoxSort = named(new QComboBox(box), "ComBoxSort");
  ComBoxSort->addItems({QStringLiteral("по наименованию товара"), QStringLiteral("по дате и номеру документа")});
  f->addRow(QStringLiteral("Сортировка"), ComBoxSort);
  CBoxPst = named(new QCheckBox(QStringLiteral("Показать поставщика"), box), "CBoxPst");
  CBoxKl = named(new QCheckBox(QStringLiteral("Показать покупателя"), box), "CBoxKl");
  f->addRow(CBoxPst);
  f->addRow(CBoxKl);
  ComBoxType = named(new QComboBox(box), "ComBoxType");
  ComBoxOrg = named(new QComboBox(box), "ComBoxOrg");
  f->addRow(QStringLiteral("Тип документа"), ComBoxType);
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  OptionsBox->addWidget(box);
  FormCreate();
  // The item data of -1 stands for no restriction here and in the organisation list; Work passes
  // it on unchanged.
  ComBoxType->addItem(QStringLiteral("(все)"), -1);
  for (int t = 1; t <= 200; ++t) {
    const TGrupName& e = namedLists().ProvNames[size_t(t - 1)];
    // The code is stored with the item because skipped types make the row number differ from it.
    // The array is read one place lower, as codes start at 1.
    if (e.inUse()) ComBoxType->addItem(e.Name(), t);
  }
  ComBoxType->setCurrentIndex(0);
  ComBoxOrg->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  ComBoxSort->setCurrentIndex(0);
}

void TFormRepSaleNac::Work() {
  Rep.ComponentName = objectName();
  Rep.EdMin = EdMin->text();
  Rep.EdMax = EdMax->text();
  Rep.EdNDS = EdNDS->text();
  Rep.CBoxNotNDS = CBoxNotNDS->isChecked();
  Rep.CBoxComNDS = CBoxComNDS->isChecked();
  Rep.CBoxPst = CBoxPst->isChecked();
  Rep.CBoxKl = CBoxKl->isChecked();
  // Index 1 is the second sort line, by date and document number; index 0 sorts by the goods name.
  Rep.ByDocument = ComBoxSort->currentIndex() == 1;
  Rep.TypeCode = ComBoxType->currentData().toInt();
  Rep.OrgItem = ComBoxOrg->currentData().toInt();
  Rep.TypeText = ComBoxType->currentText();
  Rep.OrgText = ComBoxOrg->currentText();
  Rep.progress = RunProgress(this);
  // The run may change the texts of the bounds in Rep, so the fields are filled from it afterwards
  // and show the range that was used.
  Rep.Work();
  // An unreadable bound went back to its default.
  EdMin->setText(Rep.EdMin);
  EdMax->setText(Rep.EdMax);
  ShowRunResults(*this, Rep.PrintFN, Rep.StGrid, nullptr);
}

// ---- The sales structure by markup band ----

namespace {

QListWidget* groupList(QWidget* parent, QVBoxLayout* l, const char* name, const QString& title) {
  auto* g = new QGroupBox(title, parent);
  auto* gl = new QVBoxLayout(g);
  auto* list = named(new QListWidget(g), name);
  gl->addWidget(list);
  l->addWidget(g);
  FillGroupList(list);
  // With DivGrup off the list is shown filled but takes no ticks from the user.
  list->setEnabled(globals().DivGrup);
  return list;
}

// Writes to v only when the text is a number; otherwise v keeps its value, the field gets the
// focus and the result is false.
bool readBand(QLineEdit* e, double& v) {
  double x = 0;
  if (!TryStrToFloat(e->text().trimmed(), DefaultFormatSettings(), x)) {
    e->setFocus();
    return false;
  }
  v = x;
  return true;
}

}  // namespace

TFormRepGPS::TFormRepGPS(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepGPS"));
  setWindowTitle(QStringLiteral("Структура продаж по наценке"));
  PrintFN = QStringLiteral("rep_gps-FormRepGPS.txt");
  auto* box = new QGroupBox(QStringLiteral("Наценка (%)"), SheetOptions);
  auto* l = new QVBoxLayout(box);
  auto* f = new QFormLayout;
  EdMin = named(new QLineEdit(QStringLiteral("0"), box), "EdMin");
  EdMax = named(new QLineEdit(QStringLiteral("100"), box), "EdMax");
  decimalKeys(EdMin);
  decimalKeys(EdMax);
  // The lower bound is read at each change of the text, the upper one only when editing ends with
  // Enter or the loss of focus. Typing 15 over a selected 0 thus stores 1 first and then 15 in
  // Rep.PMin.
  connect(EdMin, &QLineEdit::textChanged, this, [this] { EdMinChange(); });
  connect(EdMax, &QLineEdit::editingFinished, this, [this] { EdMaxExit(); });
  f->addRow(QStringLiteral("от"), EdMin);
  f->addRow(QStringLiteral("до"), EdMax);
  l->addLayout(f);
  OptionsBox->addWidget(box);
  FormCreate();
  auto* groups = new QGroupBox(SheetOptions);
  auto* gl = new QVBoxLayout(groups);
  CLBoxSelGr = groupList(groups, gl, "CLBoxSelGr", QStringLiteral("Только выбр. товарные группы"));
  CLBoxNotSelGr = groupList(groups, gl, "CLBoxNotSelGr", QStringLiteral("Кроме выбр. товарных групп"));
  OptionsBox->addWidget(groups);
  setWindowTitle(ModeCaption(windowTitle()));
}

bool TFormRepGPS::EdMinChange() { return readBand(EdMin, Rep.PMin); }
bool TFormRepGPS::EdMaxExit() { return readBand(EdMax, Rep.PMax); }

void TFormRepGPS::Work() {
  Rep.ComponentName = objectName();
  Rep.StartTime = StartTime;
  // The run gets the texts as they stand now, besides the PMin and PMax that the edit handlers
  // have stored.
  Rep.EdMin = EdMin->text();
  Rep.EdMax = EdMax->text();
  // These two come from the form's own parameter record, not from a control built in this window.
  Rep.sh = ParamRec().h;
  Rep.h_set = ParamRec().h_set;
  // Both sets are replaced as a whole, so ticks of an earlier run do not linger.
  Rep.SetSelGr = CheckedGroups(CLBoxSelGr);
  Rep.SetNotSelGr = CheckedGroups(CLBoxNotSelGr);
  Rep.progress = RunProgress(this);
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

void registerSaleNacWindows(shell::WindowRegistry& r) {
  // The argument list of the registry call is ignored, so these windows open with their default
  // conditions whatever is passed.
  r.add(QStringLiteral("TFormRepGPS"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepGPS(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepSaleNac"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSaleNac(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports
