/*
 * Builds the SalesWorks window on top of the shared sales-force form, adding its own controls to
 * the form's existing layouts and a settings page to its tabs. Settings travel in two directions:
 * applyProfile puts the stored profile and the two merchandiser files into the controls, and
 * saveMore writes the controls back. A run does not read the controls itself: ExportAll and
 * ButLoadClick first call fillState, which copies them into the shared State, and then hand that
 * state to SwExport or SwImport. Both stop before touching the state when needExchangeDir refuses.
 */
#include "exchange/salesforce/salesworks/ui/FormSalesWorks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/dates/DateTime.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"

namespace lmw::sfa {

namespace {

// Returns the pointer it was given, so a control can be created, named and stored in its member
// within one expression.
template <class W>
W* swNamed(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// The files behind MemoOptions and MemoOptions2, in that order; applyProfile and saveMore must
// keep the same pairing, or the two texts change places.
const QString kSwConf = QStringLiteral("SWConf.txt"), kSwConf2 = QStringLiteral("SWConf2.txt");

}  // namespace

// The controls are built first and the profile is loaded after them, because applyProfile uses all
// of them as soon as EdImport is set. A new control that applyProfile fills has to be created
// above the LoadProfile call.
TFormSalesWorks::TFormSalesWorks(QWidget* owner)
    : TFormSfa(Member::SalesWorks, owner), State(std::make_unique<SwState>()) {
  Pages->setTabText(0, QStringLiteral("Отправка данных в систему \"SalesWorks\""));
  Pages->setTabText(1, QStringLiteral("Получение данных из системы \"SalesWorks\""));
  // Relies on the form's first layout item being a grid whose row 2 is free. The cast is
  // unchecked, so a change of the form's layout has to be matched here.
  auto* top = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
  top->addWidget(new QLabel(QStringLiteral("CUS2SW / Import"), this), 2, 0);
  top->addWidget(EdImport = swNamed(new QLineEdit(this), QStringLiteral("EdImport")), 2, 1);
  top->addWidget(new QLabel(QStringLiteral("SW2CUS / Export"), this), 2, 2);
  top->addWidget(EdExport = swNamed(new QLineEdit(this), QStringLiteral("EdExport")), 2, 3);

  auto* el = static_cast<QGridLayout*>(exportPage->layout());
  auto* prices = swNamed(new QGroupBox(QStringLiteral("Дополнительные прайс-листы"), exportPage),
                       QStringLiteral("GBoxDopPrice"));
  auto* pl = new QGridLayout(prices);
  QStringList names = {QStringLiteral("(нет)")};
  names << PriceListNames();  // creates the folder PRICE when missing
  for (int i = 0; i < kSwPriceSlots; ++i) {
    const QString n = QString::number(i + 1);
    QComboBox* c = ComBoxDopPrice[size_t(i)] = swNamed(new QComboBox(prices), QStringLiteral("ComBoxDopPrice") + n);
    EdDopPrice[size_t(i)] = swNamed(new QLineEdit(prices), QStringLiteral("EdDopPrice") + n);
    EdDopPrice[size_t(i)]->setMaximumWidth(90);
    // The item data is -1 for the "no list" entry and otherwise the item's index, so the first
    // real price list carries 1.
    for (int k = 0; k < names.size(); ++k) c->addItem(names[k], k == 0 ? -1 : k);
    c->setCurrentIndex(0);
    c->setMinimumContentsLength(10);
    // Sizes the box by the ten characters set above and not by its longest item, so a long price
    // list name does not widen the whole page.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Nine slots to a pair of columns, the box and its edit side by side: slot index 8 lands in
    // row 8, columns 0 and 1, index 9 in row 0, columns 2 and 3.
    const int row = i % 9, col = (i / 9) * 2;
    pl->addWidget(c, row, col);
    pl->addWidget(EdDopPrice[size_t(i)], row, col + 1);
  }
  el->addWidget(prices, 0, 3, 4, 1);

  auto* setup = swNamed(new QWidget(Pages), QStringLiteral("TabSettings"));
  auto* sl = new QGridLayout(setup);
  sl->addWidget(new QLabel(QStringLiteral("Код ТП;Код группы клиентов;Код уч.счета денег;ФИО"), setup), 0, 0);
  sl->addWidget(MemoOptions = swNamed(new QPlainTextEdit(setup), QStringLiteral("MemoOptions")), 1, 0);
  auto* codes = new QFormLayout;
  codes->addRow(QStringLiteral("Код ТП (по умолчанию)"),
                EdDefMerchID = swNamed(new QLineEdit(setup), QStringLiteral("EdDefMerchID")));
  codes->addRow(QStringLiteral("Код филиала"), EdWarehCode = swNamed(new QLineEdit(setup), QStringLiteral("EdWarehCode")));
  codes->addRow(QStringLiteral("Код основного прайс-листа"),
                EdMainPriceID = swNamed(new QLineEdit(setup), QStringLiteral("EdMainPriceID")));
  codes->addRow(QString(), CBoxMainPrice = swNamed(new QCheckBox(QStringLiteral("выгрузка основного прайс-листа"), setup),
                                                 QStringLiteral("CBoxMainPrice")));
  sl->addLayout(codes, 2, 0);
  sl->addWidget(new QLabel(QStringLiteral("Код ТП;Код клиента"), setup), 0, 1);
  sl->addWidget(MemoOptions2 = swNamed(new QPlainTextEdit(setup), QStringLiteral("MemoOptions2")), 1, 1);
  auto* control = new QGroupBox(setup);
  auto* cl = new QVBoxLayout(control);
  cl->addWidget(CBoxControlCen = swNamed(new QCheckBox(QStringLiteral("контроль цен ниже закупочных"), control),
                                       QStringLiteral("CBoxControlCen")));
  cl->addWidget(new QLabel(QStringLiteral("Кроме покупателей"), control));
  cl->addWidget(EdControlCen = swNamed(new QLineEdit(control), QStringLiteral("EdControlCen")));
  sl->addWidget(control, 2, 1);
  // Each line of these memos is one record of semicolon-separated fields, so lines are not wrapped
  // and a row on screen stays a row of the file.
  for (QPlainTextEdit* m : {MemoOptions, MemoOptions2}) m->setLineWrapMode(QPlainTextEdit::NoWrap);
  Pages->addTab(setup, QStringLiteral("Настройки"));

  LoadProfile();
  FlagAutoRep = false;
  // The callback holds a bare pointer to the window; the window owns State, so State must not be
  // moved out to something that outlives it.
  State->log = [this](const QString& l) { log(l); };
  Pages->setCurrentIndex(0);
  FormCreate();
}

// Defined here because the header only declares SwState, and unique_ptr needs the complete type to
// delete it.
TFormSalesWorks::~TFormSalesWorks() = default;

// The skeleton's keys come with the profile; the window's own keys and the
// two merchandiser files are read here.
void TFormSalesWorks::applyProfile(const SfaProfile& p) {
  TFormSfa::applyProfile(p);
  // A null EdImport means the window's own controls are not built yet; then just the form's part
  // of the profile is applied.
  if (!EdImport) return;
  const SwProfile w = SwProfile::Load(ini::IniFile(ProfilePath(member)));
  EdDefMerchID->setText(w.DefMerchID);
  EdWarehCode->setText(w.WarehCode);
  EdMainPriceID->setText(w.MainPriceID);
  CBoxMainPrice->setChecked(w.MainPriceFlag);
  CBoxControlCen->setChecked(w.ControlCen);
  EdControlCen->setText(w.EdControlCen);
  EdImport->setText(w.Import);
  EdExport->setText(w.Export);
  for (int i = 0; i < kSwPriceSlots; ++i) {
    QComboBox* c = ComBoxDopPrice[size_t(i)];
    // The saved price list is found by its trimmed name, not by its position, so added or removed
    // lists do not shift the choice. The first match wins; a name that is no longer in the list
    // leaves index 0, "no list".
    int at = 0;
    for (int k = 0; k < c->count(); ++k)
      if (c->itemText(k).trimmed() == w.DopPrice[size_t(i)].trimmed()) {
        at = k;
        break;
      }
    c->setCurrentIndex(at);
    EdDopPrice[size_t(i)]->setText(w.NameDopPrice[size_t(i)]);
  }
  MemoOptions->setPlainText(LoadSwConf(kSwConf));
  MemoOptions2->setPlainText(LoadSwConf(kSwConf2));
}

void TFormSalesWorks::saveMore() {
  SwProfile w;
  w.DefMerchID = EdDefMerchID->text().trimmed();
  w.WarehCode = EdWarehCode->text().trimmed();
  w.MainPriceID = EdMainPriceID->text();
  w.MainPriceFlag = CBoxMainPrice->isChecked();
  w.ControlCen = CBoxControlCen->isChecked();
  w.EdControlCen = EdControlCen->text().trimmed();
  w.Import = EdImport->text();
  w.Export = EdExport->text();
  for (int i = 0; i < kSwPriceSlots; ++i) {
    w.DopPrice[size_t(i)] = ComBoxDopPrice[size_t(i)]->currentText();
    w.NameDopPrice[size_t(i)] = EdDopPrice[size_t(i)]->text();
  }
  ini::IniFile ini(ProfilePath(member));
  // The profile goes first: when it cannot be saved, the exception leaves both merchandiser files
  // as they were.
  if (!w.Save(ini)) throw std::runtime_error(("Профиль не сохранен: " + ini.fileName()).toStdString());
  SaveSwConf(kSwConf, MemoOptions->toPlainText());
  SaveSwConf(kSwConf2, MemoOptions2->toPlainText());
}

// The folder is created on request, so a caller can use the returned path on a first run too.
QString TFormSalesWorks::sendDir() const {
  const QString d = exchangeDir() + QStringLiteral("/OUT");
  QDir().mkpath(d);
  return d;
}

QString TFormSalesWorks::receiveDir() const {
  const QString d = exchangeDir() + QStringLiteral("/IN");
  QDir().mkpath(d);
  return d;
}

// SalesWorks takes its tables in the server folder's "Import" and leaves
// its own in "Export".
QString TFormSalesWorks::serverFolder(bool sending) const {
  const QString base = EdSDir->text().trimmed();
  const QString sub = (sending ? EdImport : EdExport)->text().trimmed();
  // The slash is added only between two non-empty parts: "data" and "Import" give "data/Import",
  // an empty base gives "Import", and an empty subfolder gives the base alone.
  if (sub.isEmpty()) return base;
  return base.isEmpty() ? sub : base + QLatin1Char('/') + sub;
}

// Copies the window into State, which lives as long as the window and serves one run after
// another. Fields not assigned here are left as they were, so a new setting that a run needs must
// be added to this list.
void TFormSalesWorks::fillState() {
  SwState& s = *State;
  s.MobDir = exchangeDir();
  s.Sh = codeOf(ComBoxSh[0]);
  s.Org01 = codeOf(ComBoxOrg01[0]);
  s.Org02 = codeOf(ComBoxOrg02[0]);
  // Both collecting calls come before SetGr and SetGrK are copied, so the state receives the sets
  // as these calls leave them.
  CollectGoodsGroups();
  CollectClientGroups();
  s.SetGr = SetGr;
  s.SetGrK = SetGrK;
  s.DatBegin = fromQDate(DTPBegin->date());
  s.DatEnd = fromQDate(DTPEnd->date());
  s.DefMerchID = EdDefMerchID->text().trimmed();
  s.WarehCode = EdWarehCode->text().trimmed();
  s.MainPriceID = EdMainPriceID->text().trimmed();
  s.FlagMainPrice = CBoxMainPrice->isChecked();
  s.ControlCen = CBoxControlCen->isChecked();
  s.EdControlCen = EdControlCen->text();
  for (int i = 0; i < kSwPriceSlots; ++i) {
    s.DopPrice[size_t(i)] = ComBoxDopPrice[size_t(i)]->currentText();
    s.NameDopPrice[size_t(i)] = EdDopPrice[size_t(i)]->text();
  }
  // The maps as the memos stand: a run takes the window's current settings.
  s.ListMerch = AgentMerchList(MemoOptions->toPlainText());
  s.ListMerch2 = SwMerchList2(MemoOptions2->toPlainText());
  s.FlagAutoRep = FlagAutoRep;
}

void TFormSalesWorks::ExportAll() {
  if (!needExchangeDir()) return;
  fillState();
  // The state is filled before this call, and the exporter is created inside the callback, working
  // on the state that runStateExport passes to it.
  runStateExport(*State, 20, [](SwState& s) { SwExport(s).ExportAll(); });
}

void TFormSalesWorks::ButLoadClick() {
  if (!needExchangeDir()) return;
  fillState();
  // Cleared only after the folder check, so a refused start leaves the previous text on screen.
  MemoInf->clear();
  SwImport(*State).ProcessIncoming();
}

void registerSalesWorksWindow(shell::WindowRegistry& r) {
  // The factory ignores its argument list. An owner that is not a widget becomes null in
  // qobject_cast, and the window is then created without a parent.
  r.add(QStringLiteral("TFormSalesWorks"), 32, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormSalesWorks(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::sfa
