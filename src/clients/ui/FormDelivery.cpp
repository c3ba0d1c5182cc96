/*
 * Three dialogs edit one client's terms: delivery with markups by goods group, discount limits,
 * and contracts by goods group. Each fills its grid from a Load function before connecting
 * cellChanged, and raises filling_ around its own later cell writes, because a table reports those
 * with the same signal as typing. Delivery and contract edits stay in memory until the save
 * button, whereas an accepted discount limit is stored at once.
 */
#include "clients/ui/FormDelivery.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "clients/KlientTerms.h"
#include "clients/KlientCard.h"
#include "clients/ui/TermsGrid.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {


// Puts a new item in the cell; the table deletes the one it replaces, so item pointers taken
// earlier must not be used after this.
void setCell(QTableWidget* g, int r, int c, const QString& text, bool editable) {
  auto* it = new QTableWidgetItem(text);
  if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  g->setItem(r, c, it);
}


}  // namespace

// ---- delivery terms ----

TFormDelivery::TFormDelivery(QWidget* owner, int32_t KlCode) : TFormFundament(owner), SelKlCode(KlCode) {
  setObjectName(QStringLiteral("FormDelivery"));
  setWindowTitle(QStringLiteral("Условия доставки: ") + KlientDir().NameKS(KlCode));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  CBoxType = new QComboBox(this);
  CBoxType->setObjectName(QStringLiteral("CBoxType"));
  CBoxType->addItems(DeliveryTypeNames());
  EdSum = new QLineEdit(this);
  EdSum->setObjectName(QStringLiteral("EdSum"));
  EdProc = new QLineEdit(this);
  EdProc->setObjectName(QStringLiteral("EdProc"));
  form->addRow(QStringLiteral("Тип доставки"), CBoxType);
  form->addRow(QStringLiteral("Сумма"), EdSum);
  form->addRow(QStringLiteral("Процент"), EdProc);
  lay->addLayout(form);
  StGNac = TermsGrid(this, {QStringLiteral("Товарная группа"), QStringLiteral("Наценка (%)")}, "StGNac", true);
  StGNac->setColumnWidth(0, 250);
  StGNac->setColumnWidth(1, 100);
  lay->addWidget(StGNac, 1);
  ButSaveDelivery = new QPushButton(QStringLiteral("Сохранить условия доставки"), this);
  lay->addWidget(ButSaveDelivery);
  connect(ButSaveDelivery, &QPushButton::clicked, this, &TFormDelivery::ButSaveDeliveryClick);

  const TDeliveryTerms t = LoadDelivery(SelKlCode);
  // A stored type outside the list leaves the combo box on its first entry.
  if (t.CodeD >= 0 && t.CodeD < CBoxType->count()) CBoxType->setCurrentIndex(t.CodeD);
  // For type 0 the sum and percent fields stay empty.
  if (t.CodeD != 0) {
    EdSum->setText(FormatCardNumber(t.Sum, 2));
    EdProc->setText(FormatCardNumber(t.Proc, 2));
  }
  // Active goods groups by their code.
  std::vector<const TGrupName*> gr;
  for (const TGrupName& g : namedLists().GrupNames)
    if (g.Nom() >= 1) gr.push_back(&g);
  // The order follows Nom, the number shown in brackets, while percentages are kept by Kod.
  std::stable_sort(gr.begin(), gr.end(), [](const TGrupName* a, const TGrupName* b) { return a->Nom() < b->Nom(); });
  proc_ = t.Groups;
  filling_ = true;
  StGNac->setRowCount(static_cast<int>(gr.size()));
  for (size_t i = 0; i < gr.size(); ++i) {
    const int32_t code = gr[i]->Kod();
    // groups_ maps a grid row to its group code, so codes must be added in row order.
    groups_.push_back(code);
    setCell(StGNac, int(i), 0, gr[i]->Name().trimmed() + QStringLiteral(" [") + QString::number(gr[i]->Nom()) + QLatin1Char(']'), false);
    // Testing count first keeps the lookup from adding an empty entry to the map.
    const double p = proc_.count(code) ? proc_[code] : 0;
    setCell(StGNac, int(i), 1, p == 0 ? QString() : FmtNumN(3, 2, p), true);
  }
  filling_ = false;
  connect(StGNac, &QTableWidget::cellChanged, this, &TFormDelivery::cellChanged);
  resize(420, 520);
  FormCreate();
}

void TFormDelivery::cellChanged(int row, int col) {
  if (filling_ || col != 1 || row < 0 || row >= int(groups_.size())) return;
  double v = proc_.count(groups_[size_t(row)]) ? proc_[groups_[size_t(row)]] : 0;
  ReadTypedNumber(StGNac->item(row, 1)->text(), v);  // unreadable: the previous percent
  proc_[groups_[size_t(row)]] = v;
  filling_ = true;
  // Writes the value back in the standard format: zero becomes an empty cell, and unreadable text
  // gives way to the previous percent.
  StGNac->item(row, 1)->setText(v == 0 ? QString() : FmtNumN(3, 2, v));
  filling_ = false;
}

void TFormDelivery::ButSaveDeliveryClick() {
  std::map<int32_t, double> shown;
  // Each group in the grid is passed on, with 0 where no percent was given. Loaded percentages of
  // groups not in the grid are left out.
  for (int32_t g : groups_) shown[g] = proc_.count(g) ? proc_[g] : 0;
  SaveDelivery(SelKlCode, CBoxType->currentIndex(), EdSum->text(), EdProc->text(), shown);
  accept();
}

// ---- discount limits ----

TFormListProcSale::TFormListProcSale(QWidget* owner, int32_t KlCode) : TFormFundament(owner), SelCodeKl(KlCode) {
  setObjectName(QStringLiteral("FormListProcSale"));
  setWindowTitle(QStringLiteral("Скидки для покупателя "));
  auto* lay = new QVBoxLayout(this);
  LabHead = new QLabel(this);
  // Code -1 stands for limits not tied to a client, so the heading is a general one.
  LabHead->setText(KlCode == -1 ? QStringLiteral("Ограничение % скидки")
                                : KlientDir().NameKS(KlCode).trimmed() + QStringLiteral(" [") + QString::number(KlCode) +
                                      QLatin1Char(']'));
  lay->addWidget(LabHead);
  StGList = TermsGrid(this, {QStringLiteral("N"), QStringLiteral("Товарная группа"), QStringLiteral("% скидки")}, "StGList",
                      true);
  StGList->setColumnWidth(1, 320);
  lay->addWidget(StGList, 1);
  const NamedLists& nl = namedLists();
  // Rows are built for all of the groups 1..200, with group g at index g - 1 of the lists.
  for (int g = 1; g <= 200; ++g) {
    const TGrupNameLong& e = nl.GrupNamesLong[size_t(g - 1)];
    Row r;
    r.gr = g;
    r.active = e.Nom() >= 0;
    r.name = e.Name().trimmed();
    const int32_t cl = nl.ClusterOfGrup[size_t(g - 1)];
    // A cluster number outside 1..200 means no cluster name is added after the group's name.
    if (cl >= 1 && cl <= 200)
      r.name += QStringLiteral("   [") + nl.ClusterNames[size_t(cl - 1)].Name().trimmed() + QLatin1Char(']');
    rows_.push_back(r);
  }
  // Must come before the sort: only now does rows_[gr - 1] belong to group gr. Codes outside
  // 1..200 are passed over.
  for (const auto& [gr, p] : LoadProcSale(SelCodeKl))
    if (gr >= 1 && gr <= 200) rows_[size_t(gr - 1)].proc = p;
  // Compares bytes in the system's 8-bit encoding, so the order follows character codes and not
  // the rules of a language. From here on a row's group is known only from its gr field.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
    return a.name.toLocal8Bit() < b.name.toLocal8Bit();
  });
  filling_ = true;
  StGList->setRowCount(int(rows_.size()));
  for (int i = 0; i < int(rows_.size()); ++i) showRow(i);
  filling_ = false;
  connect(StGList, &QTableWidget::cellChanged, this, &TFormListProcSale::cellChanged);
  resize(520, 560);
  FormCreate();
}

void TFormListProcSale::showRow(int i) {
  const Row& r = rows_[size_t(i)];
  // Shows the place in the sorted list, then the group code in brackets.
  setCell(StGList, i, 0, QString::number(i + 1) + QStringLiteral("   [") + QString::number(r.gr) + QLatin1Char(']'), false);
  setCell(StGList, i, 1, r.name, false);
  setCell(StGList, i, 2, r.proc == 0 ? QString() : QStringLiteral("%1").arg(FormatCardNumber(r.proc, 2), 7), true);
  QColor bk;
  if (!r.active) bk = QColor(255, 235, 205);
  // Comes second and so wins: a limit above 0 and below 100 turns the row green even for an
  // inactive group. Limits of 0 and 100 leave the colour as it was.
  if (r.proc > 0 && r.proc < 100) bk = QColor(152, 251, 152);
  if (bk.isValid())
    for (int c = 0; c < 3; ++c) StGList->item(i, c)->setBackground(bk);
}

void TFormListProcSale::cellChanged(int row, int col) {
  if (filling_ || col != 2) return;
  Row& r = rows_[size_t(row)];
  double v = 0;
  if (ReadProcSale(StGList->item(row, 2)->text(), v)) {  // 0..100 only, stored at once
    r.proc = v;
    SaveProcSale(SelCodeKl, r.gr, v);
  }
  filling_ = true;
  // Redraws after a refused entry as well, which puts the last accepted limit back in the cell.
  showRow(row);
  filling_ = false;
}

// ---- contracts by goods group ----

TFormDogovor::TFormDogovor(QWidget* owner, int32_t KlCode) : TFormFundament(owner), SelCodeKl(KlCode) {
  setObjectName(QStringLiteral("FormDogovor"));
  setWindowTitle(QStringLiteral("Номер и дата договора [") + QString::number(KlCode) + QStringLiteral("] ") +
                 KlientDir().NameKS(KlCode).trimmed());
  auto* lay = new QVBoxLayout(this);
  StGEdit = TermsGrid(this, {QString(), QStringLiteral("Товарная группа"), QStringLiteral("Номер договора"),
                             QStringLiteral("Дата договора")},
                      "StGEdit", true);
  StGEdit->setColumnWidth(0, 50);
  StGEdit->setColumnWidth(1, 300);
  lay->addWidget(StGEdit, 1);
  auto* b = new QHBoxLayout;
  BSave = new QPushButton(QStringLiteral("Сохранить"), this);
  BNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  b->addWidget(BSave);
  b->addWidget(BNotSave);
  lay->addLayout(b);
  // Adding the action to the grid serves both purposes: its shortcut works there, and the context
  // menu policy set below lists it.
  auto act = [this](const QString& text, const QKeySequence& key, void (TFormDogovor::*f)()) {
    auto* a = new QAction(text, this);
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, f);
    StGEdit->addAction(a);
  };
  StGEdit->setContextMenuPolicy(Qt::ActionsContextMenu);
  act(QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_Insert), &TFormDogovor::MenuCopyClick);
  act(QStringLiteral("Вставить"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TFormDogovor::MenuPasteClick);
  act(QStringLiteral("Удалить договор"), QKeySequence(Qt::SHIFT | Qt::Key_Delete), &TFormDogovor::MenuDelClick);
  connect(BSave, &QPushButton::clicked, this, &TFormDogovor::BSaveClick);
  connect(BNotSave, &QPushButton::clicked, this, &QDialog::reject);
  Rows = LoadDogovor(SelCodeKl);
  filling_ = true;
  StGEdit->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) showRow(i);
  filling_ = false;
  connect(StGEdit, &QTableWidget::cellChanged, this, &TFormDogovor::cellChanged);
  resize(600, 520);
  FormCreate();
}

void TFormDogovor::showRow(int i) {
  // Keeps the earlier state of the flag, so that calls from the constructor's fill loop do not
  // lower the guard before the loop ends.
  const bool was = filling_;
  filling_ = true;
  const TRecDogovor& d = Rows[size_t(i)];
  setCell(StGEdit, i, 0, QStringLiteral("%1").arg(d.CodeGr, 4), false);
  setCell(StGEdit, i, 1, d.NameGr, false);
  setCell(StGEdit, i, 2, d.DogN, true);
  setCell(StGEdit, i, 3, d.DogDat > 0 ? DateToShortStr(d.DogDat) : QString(), true);
  filling_ = was;
}

void TFormDogovor::cellChanged(int row, int col) {
  if (filling_ || row < 0 || row >= int(Rows.size())) return;
  TRecDogovor& d = Rows[size_t(row)];
  // The text is copied out first, because showRow later replaces the item it came from.
  const QString t = StGEdit->item(row, col)->text();
  if (col == 2) d.DogN = t;
  if (col == 3) {
    const QDate date = QDate::fromString(t.trimmed(), globals().ShortDateFormat);
    // Qt reads a two-digit year as 19xx, so years before 1950 move up a century: "05" becomes 1905
    // and then 2005, while "50" stays 1950. Text that is not a date in the configured format, an
    // empty cell included, keeps the old date.
    if (date.isValid()) d.DogDat = fromQDateTime(QDateTime(date.year() < 1950 ? date.addYears(100) : date, QTime()));
  }
  // Runs for each edit, so a rejected date is replaced by the one still held in Rows.
  showRow(row);
}

// Remembers the row and not its contents: a paste takes whatever that row holds by then. Without a
// current row it stores -1, which makes paste do nothing.
void TFormDogovor::MenuCopyClick() { copy_ = StGEdit->currentRow(); }

void TFormDogovor::MenuPasteClick() {
  const int r = StGEdit->currentRow();
  if (copy_ < 0 || r < 0 || copy_ >= int(Rows.size())) return;
  // Only number and date are taken over; the target row keeps its own goods group.
  Rows[size_t(r)].DogN = Rows[size_t(copy_)].DogN;
  Rows[size_t(r)].DogDat = Rows[size_t(copy_)].DogDat;
  showRow(r);
}

void TFormDogovor::MenuDelClick() {
  const int r = StGEdit->currentRow();
  if (r < 0) return;
  // Empties the contract but keeps the row, since each row stands for a goods group. A date of 0
  // is shown as an empty cell.
  Rows[size_t(r)].DogN.clear();
  Rows[size_t(r)].DogDat = 0;
  showRow(r);
}

void TFormDogovor::BSaveClick() {
  // When saving fails the dialog stays open with the edits still in Rows, so the user can try
  // again.
  if (SaveDogovor(SelCodeKl, Rows)) accept();
}

}  // namespace lmw
