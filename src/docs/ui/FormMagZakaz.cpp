/*
 * Shows the journal of orders as a table and edits, marks, prints and exports its records.
 * TFormMagZakaz owns the Journal object: Reload passes the period and payment marks to it, loads
 * it, and video draws Journal.Items so that table row r is Items[r]. New and edited orders pass
 * through runEditor, which works on a copy in TFormNewPosZakaz, and are stored and reloaded after
 * acceptance. Quick changes from the popup menu, the courier cell and deletion go through
 * ChangeSelected, which saves the current record directly. The editor can also print a delivery
 * form built as report XML.
 */
#include "docs/ui/FormMagZakaz.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "common/ui/grids/GridExport.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/money/ui/MoneyUiParts.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

TDateTime now() { return fromQDateTime(sys::clock().now()); }

// The code is kept as item data beside each text, so the record gets the code and not the position
// in the box.
QComboBox* codeBox(QWidget* parent, std::initializer_list<std::pair<const char*, int>> items) {
  auto* c = new QComboBox(parent);
  for (const auto& [text, code] : items) c->addItem(QString::fromUtf8(text), code);
  return c;
}

// A code that is not in the box selects the first entry; an empty box gets no selection, which
// codeOf reads back as 0.
void selectCode(QComboBox* c, int code) {
  const int i = c->findData(code);
  c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
}

int codeOf(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

// The delivery form: a title and a framed table of fourteen rows.
QByteArray deliveryFormXml() {
  // Each pair is a printed label and the field name that the report asks TZakazJournal::FormValue
  // for, so a name changed here must be one that function knows.
  const char* rows[][2] = {{"Заказ", "Name"},          {"Заказчик", "ZName"},
                           {"Телефон заказчика", "ZTel"}, {"Получатель", "PName"},
                           {"Телефон получателя", "PTel"}, {"Дата доставки", "TransDat"},
                           {"Время доставки", "TransTime"}, {"Адрес доставки", "TransAdres"},
                           {"Предварительный звонок", "TransCall"}, {"Оплата", "PayS"},
                           {"Карточка", "CodeCard"},       {"Отчет о доставке", "TransFlag"},
                           {"Комментарий", "Prim2"},       {"Доп.товары", "Prim1"}};
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report title=\"Заказ\">\n"
                 "  <Page name=\"Page1\" width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\">\n"
                 "    <Band kind=\"MasterData\" name=\"Order\" dataset=\"FRDataSetZakaz\" height=\"160\">\n"
                 "      <Memo name=\"Title\" left=\"10\" top=\"0\" width=\"174\" height=\"10\" font=\"Arial\" size=\"14\" "
                 "align=\"center\">Заказ</Memo>\n";
  // The count has to agree with the table above, and the band height with both: the rows start at
  // 20 and are 10 high, so row 0 lies at 20, row 13 at 150, and the last one ends at 160, the
  // height of the band. Another row needs a larger count and a higher band.
  for (int i = 0; i < 14; ++i) {
    const QByteArray top = QByteArray::number(20 + i * 10);
    x += "      <Memo left=\"10\" top=\"" + top + "\" width=\"65\" height=\"10\" font=\"Arial\" size=\"14\" frame=\"15\">" +
         QByteArray(rows[i][0]) + "</Memo>\n";
    // The value cell starts at 75, where the label cell ends (10 + 65). The text becomes a field
    // reference such as [FRDataSetZakaz."ZName"], and its first part must match the data set name
    // given in PrintTrans.
    x += "      <Memo left=\"75\" top=\"" + top + "\" width=\"110\" height=\"10\" font=\"Arial\" size=\"14\" frame=\"15\">" +
         "[FRDataSetZakaz.\"" + QByteArray(rows[i][1]) + "\"]</Memo>\n";
  }
  x += "    </Band>\n  </Page>\n</Report>\n";
  return x;
}

}  // namespace

// Builds the controls empty; the caller then sets CurZakaz and calls SetParam before running the
// dialog.
TFormNewPosZakaz::TFormNewPosZakaz(QWidget* owner) : TFormFundament(owner) {
  setWindowTitle(QStringLiteral("Заказ"));
  auto* form = new QFormLayout(this);
  auto date = [&](const char* name) {
    auto* d = new QDateEdit(this);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
  };
  auto edit = [&](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  DTPicDat = date("DTPicDat");
  EdSum = edit("EdSum");
  EdName = edit("EdName");
  ComBoxPayT = new QComboBox(this);
  const TGrupNameList& pays = namedLists().ActNames;
  // A payment kind is stored as its slot number plus one: slot 0 gives code 1, slot 4 gives code
  // 5. Slots without a positive Nom() are skipped, so box positions and codes can differ. The
  // journal's popup menu uses the same numbering and must stay in step.
  for (int i = 0; i < 200; ++i)
    if (pays[size_t(i)].Nom() > 0) ComBoxPayT->addItem(pays[size_t(i)].Name(), i + 1);
  ComBoxPayS = codeBox(this, {{"не оплачено", 0}, {"оплачено", 1}, {"частично", 2}});
  ComBoxCard = codeBox(this, {{"(нет)", 0}, {"карточка", 1}, {"открытка", 2}});
  ComBoxTransT = codeBox(this, {{"курьер", 0}, {"самовывоз", 1}});
  EdTransName = edit("EdTransName");
  EdPrim1 = edit("EdPrim1");
  EdPrim2 = edit("EdPrim2");
  EdZName = edit("EdZName");
  EdZTel = edit("EdZTel");
  EdPName = edit("EdPName");
  EdPTel = edit("EdPTel");
  EdTransAdres = edit("EdTransAdres");
  DTPicTransDat = date("DTPicTransDat");
  DTPicTransTime = new QTimeEdit(this);
  DTPicTransTime->setDisplayFormat(QStringLiteral("HH:mm"));
  ComBoxTransCall = codeBox(this, {{"нет", 0}, {"да", 1}});
  ComBoxTransFlag = codeBox(this, {{"SMS", 0}, {"звонок", 1}, {"фото", 2}});
  const std::pair<const char*, QWidget*> rows[] = {
      {"Дата", DTPicDat},           {"Сумма", EdSum},                 {"Товар/услуга", EdName},
      {"Вид платежа", ComBoxPayT},  {"Факт платежа", ComBoxPayS},     {"Карточка/открытка", ComBoxCard},
      {"Способ доставки", ComBoxTransT}, {"Курьер", EdTransName},     {"Доп.товары", EdPrim1},
      {"Комментарий", EdPrim2},     {"Заказчик", EdZName},            {"Телефон заказчика", EdZTel},
      {"Получатель", EdPName},      {"Телефон получателя", EdPTel},   {"Адрес доставки", EdTransAdres},
      {"Дата доставки", DTPicTransDat}, {"Время доставки", DTPicTransTime},
      {"Предварительный звонок", ComBoxTransCall}, {"Отчет о доставке", ComBoxTransFlag}};
  for (const auto& [label, w] : rows) form->addRow(QString::fromUtf8(label), w);
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  ButPrint = new QPushButton(QStringLiteral("Печать"), this);
  for (QPushButton* b : {ButSave, ButNotSave, ButPrint}) buttons->addWidget(b);
  form->addRow(buttons);
  // A sum that cannot be read makes GetParam return false, and the window stays open with nothing
  // accepted.
  connect(ButSave, &QPushButton::clicked, this, [this] {
    if (!GetParam()) return;
    AddSave();
    accept();
  });
  connect(ButNotSave, &QPushButton::clicked, this, &QDialog::reject);
  // The fields are read into CurZakaz first, so the form shows what is typed now, even before
  // saving. The journal's record is not touched by this, as runEditor takes CurZakaz back only
  // after acceptance.
  connect(ButPrint, &QPushButton::clicked, this, [this] {
    if (!GetParam()) return;
    std::unique_ptr<report::Report> r = PrintTrans();
    if (!r) return;
    report::showPreviewDialog(this, r.get(), QStringLiteral("Заказ"));
  });
  FormCreate();
}

// Fills the controls from CurZakaz; GetParam is the way back, and a field added to one needs its
// counterpart in the other.
void TFormNewPosZakaz::SetParam() {
  const TRecZakaz& z = CurZakaz;
  DTPicDat->setDate(toQDate(z.DocDat()));
  // The sum is padded on the left to ten characters, so 12.5 shows as five spaces and 12.50;
  // GetParam trims the spaces before converting.
  EdSum->setText(QString::number(z.Sum(), 'f', 2).rightJustified(10));
  EdName->setText(z.Name());
  selectCode(ComBoxPayT, z.PayT());
  selectCode(ComBoxPayS, z.PayS());
  selectCode(ComBoxCard, z.CodeCard());
  selectCode(ComBoxTransT, z.TransT());
  EdTransName->setText(z.TransName());
  EdPrim1->setText(z.Prim1());
  EdPrim2->setText(z.Prim2());
  EdZName->setText(z.ZName());
  EdZTel->setText(z.ZTel());
  EdPName->setText(z.PName());
  EdPTel->setText(z.PTel());
  EdTransAdres->setText(z.TransAdres());
  // Date and time of delivery are two separate values: the date keeps its whole days, and the time
  // below keeps just the fraction of a day, so 0.75 shows as 18:00.
  DTPicTransDat->setDate(toQDate(std::trunc(z.TransDat())));
  DTPicTransTime->setTime(toQDateTime(z.TransTime() - std::trunc(z.TransTime())).time());
  selectCode(ComBoxTransCall, z.TransCall());
  selectCode(ComBoxTransFlag, z.TransFlag());
}

// Copies the controls into CurZakaz and returns false when the sum is not a number. The sum comes
// last, so the other fields have been written by then even on a refusal. Texts are trimmed before
// they are cut, so outer spaces do not use up the permitted length.
bool TFormNewPosZakaz::GetParam() {
  TRecZakaz& z = CurZakaz;
  z.setDocDat(fromQDate(DTPicDat->date()));
  z.setName(EdName->text().trimmed().left(120));
  z.setPayT(codeOf(ComBoxPayT));
  z.setPayS(codeOf(ComBoxPayS));
  z.setCodeCard(codeOf(ComBoxCard));
  z.setTransT(codeOf(ComBoxTransT));
  z.setTransName(EdTransName->text().trimmed().left(50));
  z.setPrim1(EdPrim1->text().trimmed().left(200));
  z.setPrim2(EdPrim2->text().trimmed().left(200));
  z.setZName(EdZName->text().trimmed().left(70));
  z.setZTel(EdZTel->text().trimmed().left(70));
  z.setPName(EdPName->text().trimmed().left(70));
  z.setPTel(EdPTel->text().trimmed().left(70));
  z.setTransAdres(EdTransAdres->text().trimmed().left(200));
  z.setTransDat(fromQDate(DTPicTransDat->date()));
  // The time is stored as a fraction of the day's 86400000 milliseconds: 18:00 is 64800000 of
  // them, which gives 0.75.
  z.setTransTime(DTPicTransTime->time().msecsSinceStartOfDay() / 86400000.0);
  z.setTransCall(codeOf(ComBoxTransCall));
  z.setTransFlag(codeOf(ComBoxTransFlag));
  bool ok = false;
  const double sum = EdSum->text().trimmed().toDouble(&ok);
  if (!ok) return false;
  z.setSum(Round2(sum));
  return true;
}

// Returns a prepared report that the caller owns, or null after showing the error. The form has to
// be loaded and its data set added before prepare, which fills the form from them.
std::unique_ptr<report::Report> TFormNewPosZakaz::PrintTrans() {
  auto r = std::make_unique<report::Report>();
  try {
    r->loadFromXml(deliveryFormXml());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return nullptr;
  }
  // The record is copied and captured by value, because the returned report keeps the callback
  // after this function has ended. The data set has a single row, so the callback ignores the row
  // number.
  const TRecZakaz z = CurZakaz;
  r->addDataSet({QStringLiteral("FRDataSetZakaz"), 1,
                 [z](int, const QString& f, QVariant& v) { v = TZakazJournal::FormValue(z, f); }});
  if (!r->prepare()) {
    MesError(r->lastError());
    return nullptr;
  }
  return r;
}

// Opens the cash invoice window for the order with index ind. The window is created by name
// through the registry, and IndZakaz has to be set before ShowWindow, since the showing is what
// reads it.
void TFormMagZakaz::OpenNaklNal(int32_t ind) {
  QObject* o = shell::windowRegistry().create({QStringLiteral("TFormNaklNal"), 12, QString(), this, {}});
  // Given the order, the invoice window starts a new invoice on its showing.
  if (auto* w = dynamic_cast<TFormNaklNal*>(o)) w->IndZakaz = ind;
  shell::ShowWindow(o);
}

// Builds the journal window, then sets the default period and loads the list. The controls must
// exist before Reload, which reads the dates and payment marks from them.
TFormMagZakaz::TFormMagZakaz(QWidget* owner, int SelIndMag) : TFormFundament(owner), Journal(SelIndMag) {
  setObjectName(QStringLiteral("FormMagZakaz"));
  setModal(false);
  resize(900, 520);
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  DTPicBegin = new QDateEdit(this);
  DTPicEnd = new QDateEdit(this);
  for (QDateEdit* d : {DTPicBegin, DTPicEnd}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    bar->addWidget(d);
  }
  CLBoxPay = new QListWidget(this);
  // The order of the rows matters: Reload reads row 0, 1 and 2 into the same places of PayFilter,
  // and they follow the payment codes 0, 1 and 2 of the editor.
  for (const char* t : {"не оплачено", "оплачено", "частично"}) {
    auto* it = new QListWidgetItem(QString::fromUtf8(t), CLBoxPay);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  CLBoxPay->setMaximumHeight(70);
  bar->addWidget(CLBoxPay);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  bar->addWidget(ButRef);
  top->addLayout(bar);
  StGList = new QTableWidget(0, 12, this);
  StGList->setHorizontalHeaderLabels({QString(), "Дата", "Наименование товара/услуги", "Сумма", "Вид платежа",
                                      "Факт платежа", "Время выполнения", "Карточка/открытка", "Способ доставки",
                                      "Курьер", "Доп.товары", "Комментарий"});
  StGList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGList->verticalHeader()->hide();
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  top->addWidget(StGList, 1);
  auto* buttons = new QHBoxLayout;
  ButIns = new QPushButton(QStringLiteral("Добавить запись"), this);
  ButEdit = new QPushButton(QStringLiteral("Изменить запись"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить запись"), this);
  for (QPushButton* b : {ButIns, ButEdit, ButDel}) buttons->addWidget(b);
  top->addLayout(buttons);

  auto* menu = new QMenu(this);
  QMenu* payT = menu->addMenu(QStringLiteral("Вид платежа"));
  const TGrupNameList& pays = namedLists().ActNames;
  for (int i = 0; i < 200; ++i)
    if (pays[size_t(i)].Nom() > 0)
      connect(payT->addAction(pays[size_t(i)].Name()), &QAction::triggered, this,
              [this, i] { ChangeSelected([i](TRecZakaz& z) { z.setPayT(i + 1); }); });
  auto sub = [&](const char* title, std::initializer_list<std::pair<const char*, std::function<void(TRecZakaz&)>>> items) {
    QMenu* m = menu->addMenu(QString::fromUtf8(title));
    for (const auto& [text, change] : items) {
      // The handler needs its own copy of the function: the initializer list lives only for the
      // duration of the call to sub, while the menu command runs much later.
      auto f = change;
      connect(m->addAction(QString::fromUtf8(text)), &QAction::triggered, this, [this, f] { ChangeSelected(f); });
    }
  };
  sub("Факт платежа", {{"не оплачено", [](TRecZakaz& z) { z.setPayS(0); }},
                       {"оплачено", [](TRecZakaz& z) { z.setPayS(1); }},
                       {"частично", [](TRecZakaz& z) { z.setPayS(2); }}});
  sub("Карточка/открытка", {{"(нет)", [](TRecZakaz& z) { z.setCodeCard(0); }},
                            {"карточка", [](TRecZakaz& z) { z.setCodeCard(1); }},
                            {"открытка", [](TRecZakaz& z) { z.setCodeCard(2); }}});
  // The flag and the time of completion change together: marking an order done stamps the current
  // time, and taking the mark back clears it to 0.
  sub("Исполнение заказа", {{"не исполнен",
                             [](TRecZakaz& z) {
                               z.setOkFlag(0);
                               z.setOkDat(0);
                             }},
                            {"исполнен", [](TRecZakaz& z) {
                               z.setOkFlag(1);
                               z.setOkDat(now());
                             }}});
  connect(menu->addAction(QStringLiteral("Экспорт в CSV")), &QAction::triggered, this, [this] {
    const QString f = AskSaveFile(this, QStringLiteral("Журнал заказов.csv"));
    if (!f.isEmpty()) ExportCsv(f);
  });
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGList->viewport()->mapToGlobal(p)); });
  connect(ButRef, &QPushButton::clicked, this, [this] { Reload(); });
  connect(ButIns, &QPushButton::clicked, this, [this] { InsZakaz(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { EditZakaz(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DelZakaz(); });
  // A double click opens an invoice for an order that is not yet marked done, and does so only
  // where UseNal is set; otherwise it does nothing.
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] {
    const int row = currentRow();
    if (row < 0 || Journal.Items[size_t(row)].OkFlag() != 0 || !globals().UseNal) return;
    OpenNaklNal(Journal.Items[size_t(row)].Ind());
  });
  // Only the courier is edited in place: it stores the courier.
  connect(StGList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // Column 9 is the courier. Changes reach this handler from editing in the table, since video
    // blocks the table's signals while it fills the cells.
    if (it->column() != 9 || size_t(it->row()) >= Journal.Items.size()) return;
    // The text is taken out of the item first, because ChangeSelected redraws the table and
    // replaces its items.
    const QString text = it->text().left(50);
    ChangeSelected([text](TRecZakaz& z) { z.setTransName(text); });
  });

  // The journal's files are seen to before the first load. An error is shown, and the window still
  // opens.
  try {
    TZakazJournal::EnsureFiles();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // The default period goes into the date controls as well, because Reload takes the period from
  // them and would otherwise overwrite it with their initial dates.
  Journal.SetDefaultPeriod(now());
  DTPicBegin->setDate(toQDate(Journal.DatB));
  DTPicEnd->setDate(toQDate(Journal.DatE));
  setWindowTitle(QStringLiteral("Журнал заказов %1").arg(Journal.Index));
  // The saved sizes are kept per operator: operator code 7 uses the name FormMagZakaz_7.
  money::LoadListSize(QStringLiteral("FormMagZakaz_%1").arg(globals().CurOperCode), this, StGList, 12);
  Reload();
  FormCreate();
}

// Returns the path of the text file it writes. The name carries the journal's index, so journal 2
// writes mzakaz2.txt in DirTemp and does not overwrite the file of journal 1.
QString TFormMagZakaz::MakeZakazText() {
  // The journal's printed view: its heading and period.
  const QString path = globals().DirTemp + QStringLiteral("/mzakaz%1.txt").arg(Journal.Index);
  TextReportFile f;
  f.assign(path);
  f.rewrite();
  f.writeLine(LogStampOperator(0));
  f.writeLine();
  f.writeLine(QStringLiteral(" Журнал заказов %1").arg(Journal.Index));
  f.writeLine(QStringLiteral(" с ") + DTPicBegin->date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" по ") +
              DTPicEnd->date().toString(QStringLiteral("dd.MM.yyyy")));
  f.writeLine();
  f.writeLine();
  f.writeLine();
  f.close();
  return path;
}

// Gives -1 both when no row is selected and when the row has no record in Journal.Items, so
// callers can index Items after the single test for a negative value.
int TFormMagZakaz::currentRow() const {
  const int r = StGList->currentRow();
  return r >= 0 && size_t(r) < Journal.Items.size() ? r : -1;
}

// Redraws the table from Journal.Items without loading anything. Row r must stay Items[r], as
// currentRow uses the row number as the index of the record; sorting the table by itself would
// break this.
void TFormMagZakaz::video() {
  // Setting an item emits itemChanged. Without the block, filling the courier column would call
  // ChangeSelected, which saves a record and calls video again.
  const QSignalBlocker block(StGList);
  StGList->setRowCount(int(Journal.Items.size()));
  for (size_t r = 0; r < Journal.Items.size(); ++r)
    for (int c = 0; c < 12; ++c) {
      auto* it = new QTableWidgetItem(Journal.CellText(r, c));
      // The courier column keeps its editable flag; the handler of itemChanged relies on the same
      // column number.
      if (c != 9) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      StGList->setItem(int(r), c, it);
    }
}

// Takes the period and the payment marks from the controls, loads the journal and redraws it. The
// redraw also follows a failed load, so the table agrees with what Items holds then.
void TFormMagZakaz::Reload() {
  Journal.DatB = fromQDate(DTPicBegin->date());
  Journal.DatE = fromQDate(DTPicEnd->date());
  for (int i = 0; i < 3; ++i) Journal.PayFilter[size_t(i)] = CLBoxPay->item(i)->checkState() == Qt::Checked;
  try {
    // Giving up the wait for the store's lock is the user's own choice and passes without a
    // message; other errors are shown.
    Journal.Load();
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  video();
}

// Lets the order be edited and returns true when it was accepted. A handler in Edit takes the
// place of the dialog. With the dialog, z is written only after acceptance, so a cancelled edit
// leaves the caller's record as it was.
bool TFormMagZakaz::runEditor(TRecZakaz& z) {
  if (Edit) return Edit(z);
  TFormNewPosZakaz d(this);
  d.CurZakaz = z;
  d.SetParam();
  if (d.exec() != QDialog::Accepted) return false;
  z = d.CurZakaz;
  return true;
}

// A cancelled editor stores nothing. After storing, the list is loaded anew under the current
// period and marks, and the cursor goes to the last row if there is one.
void TFormMagZakaz::InsZakaz() {
  TRecZakaz z = TZakazJournal::NewZakaz(now());
  if (!runEditor(z)) return;
  Journal.StoreZakaz(z);
  Reload();
  if (!Journal.Items.empty()) StGList->setCurrentCell(int(Journal.Items.size()) - 1, 1);
}

void TFormMagZakaz::EditZakaz() {
  const int row = currentRow();
  if (row < 0) return;
  // The editor gets a copy, so the record shown in the list does not change unless the edit is
  // accepted and stored.
  TRecZakaz z = Journal.Items[size_t(row)];
  if (!runEditor(z)) return;
  Journal.StoreZakaz(z);
  Reload();
  if (!Journal.Items.empty()) StGList->setCurrentCell(int(Journal.Items.size()) - 1, 1);
}

// Deletion sets a mark on the record and saves it through ChangeSelected; the reload then takes
// the list from the store again. The row is tested before the question, so nothing is asked when
// no order is selected.
void TFormMagZakaz::DelZakaz() {
  const int row = currentRow();
  if (row < 0 || !MesQuestionWarn(QStringLiteral("Удалить запись ?"))) return;
  ChangeSelected([](TRecZakaz& z) { z.setFlagDel(true); });
  Reload();
}

// Applies change to the current record, saves that record and redraws the list. The period and
// payment marks are not applied again here, which is why DelZakaz calls Reload itself. Without a
// current row nothing happens.
void TFormMagZakaz::ChangeSelected(const std::function<void(TRecZakaz&)>& change) {
  const int row = currentRow();
  if (row < 0) return;
  change(Journal.Items[size_t(row)]);
  try {
    Journal.SaveSelZakaz(size_t(row));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  video();
  // Redrawing replaces the cells, so the cursor is put back on the same row, and the next command
  // acts on the same order.
  StGList->setCurrentCell(row, 1);
}

void TFormMagZakaz::ExportCsv(const QString& path) {
  try {
    Journal.ExportCsv(path);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// Makes the journal window available by name. The first argument is the journal's number; an empty
// list gives an invalid QVariant, whose toInt is 0, so journal 0 opens. An owner that is not a
// widget leaves the window without a parent.
void registerZakazWindows(shell::WindowRegistry& registry) {
  registry.add(QStringLiteral("TFormMagZakaz"), 14, [](QObject* owner, const QVariantList& a) -> QObject* {
    return new TFormMagZakaz(qobject_cast<QWidget*>(owner), a.value(0).toInt());
  });
}

}  // namespace lmw
