/*
 * Edits four markups per goods group in a grid and takes the base price, rounding and markup level
 * from three lists. The markups and the level live in the shared grSaleState(), so an accepted
 * edit counts at once, while base price and rounding reach markupChoices() only through
 * ButRunClick. A typed cell passes from itemChanged to SetCellText, which stores the number, notes
 * the group in Changed and redraws the row. Every end of the dialog through done saves the list
 * positions and the groups in Changed.
 */
#include "goods/ui/lists/FormSaleGr.h"

#include <QComboBox>
#include <algorithm>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "goods/GoodsOptions.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

// The box's present position serves as the default, and a stored one outside the list is ignored:
// with six items in ComBoxR, a stored 6 leaves the choice as it was.
void restore(QComboBox* box, const char* key) {
  const int i = ReadOptInt(SaleGrSection(), QString::fromLatin1(key), box->currentIndex());
  if (i >= 0 && i < box->count()) box->setCurrentIndex(i);
}

}  // namespace

TFormSaleGr::TFormSaleGr(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSaleGr"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // hidden, kept for the run
  setWindowTitle(QStringLiteral("Наценка / скидка"));
  auto* top = new QVBoxLayout(this);
  GBoxCR = new QGroupBox(this);
  GBoxCR->setObjectName(QStringLiteral("GBoxCR"));
  auto* form = new QFormLayout(GBoxCR);
  ComBoxCen = new QComboBox;
  ComBoxCen->setObjectName(QStringLiteral("ComBoxCen"));
  ComBoxCen->addItems({QStringLiteral("закупочная"), QStringLiteral("учетная"), QStringLiteral("розничная")});
  ComBoxR = new QComboBox;
  ComBoxR->setObjectName(QStringLiteral("ComBoxR"));
  ComBoxR->addItems({QStringLiteral("до 10 рублей"), QStringLiteral("до 1 рубля"), QStringLiteral("до 10 копеек"),
                     QStringLiteral("до 1 копейки"), QStringLiteral("до 0,1 копейки"),
                     QStringLiteral("до 0,01 копейки")});
  ComBoxNac = new QComboBox;
  ComBoxNac->setObjectName(QStringLiteral("ComBoxNac"));
  ComBoxNac->addItems({QStringLiteral("1-я наценка"), QStringLiteral("2-я наценка"), QStringLiteral("3-я наценка"),
                       QStringLiteral("4-я наценка")});
  form->addRow(QStringLiteral("Базовая цена"), ComBoxCen);
  form->addRow(QStringLiteral("Округление"), ComBoxR);
  form->addRow(QStringLiteral("Наценка"), ComBoxNac);
  top->addWidget(GBoxCR);
  StGNac = new QTableWidget(this);
  StGNac->setObjectName(QStringLiteral("StGNac"));
  StGNac->setColumnCount(5);
  StGNac->setHorizontalHeaderLabels({QStringLiteral("Товарная группа"), QStringLiteral("1-я наценка(%)"),
                                     QStringLiteral("2-я наценка(%)"), QStringLiteral("3-я наценка(%)"),
                                     QStringLiteral("4-я наценка(%)")});
  StGNac->verticalHeader()->hide();
  StGNac->setColumnWidth(0, 170);
  for (int c = 1; c <= 4; ++c) StGNac->setColumnWidth(c, 50);
  top->addWidget(StGNac);
  auto* bl = new QHBoxLayout;
  ButRun = new QPushButton(QStringLiteral("Выполнить"));
  ButCancel = new QPushButton(QStringLiteral("Отмена"));
  bl->addWidget(ButRun);
  bl->addWidget(ButCancel);
  top->addLayout(bl);
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButCancel, &QPushButton::clicked, this, [this] { reject(); });

  // The shared choices start from their defaults; the positions restored below do not reach them
  // until ButRunClick.
  markupChoices() = MarkupChoices{};
  // These positions are what restore falls back on, so they are set before it runs.
  ComBoxCen->setCurrentIndex(1);
  ComBoxR->setCurrentIndex(3);
  ComBoxNac->setCurrentIndex(0);
  // The groups in use, by their number.
  std::vector<std::pair<int32_t, int>> byNom;
  for (int g = 1; g <= 200; ++g) {
    // Group numbers run from 1 but GrupNames from 0, so group 7 is GrupNames[6]. Entries without a
    // positive Nom are left out of the grid.
    const TGrupName& e = namedLists().GrupNames[static_cast<size_t>(g - 1)];
    if (e.Nom() > 0) byNom.emplace_back(e.Nom(), g);
  }
  // Groups with equal Nom stay in order of group number: groups 3, 7 and 9 with Nom 20, 10 and 20
  // give the rows 7, 3, 9.
  std::stable_sort(byNom.begin(), byNom.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& p : byNom) Groups.push_back(p.second);
  restore(ComBoxCen, "ComBoxCen");
  restore(ComBoxR, "ComBoxR");
  restore(ComBoxNac, "ComBoxNac");
  // Comes before the level is set and before the rows read their values from grSaleState().
  EnsureGrSale();
  // The handler below is not connected yet when restore moves the box, so the first level is
  // stored by hand.
  grSaleState().Level = ComBoxNac->currentIndex();
  connect(ComBoxNac, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [](int i) { grSaleState().Level = std::clamp(i, 0, 3); });

  filling_ = true;
  StGNac->setRowCount(static_cast<int>(Groups.size()));
  for (int r = 0; r < StGNac->rowCount(); ++r) showRow(r);
  filling_ = false;
  connect(StGNac, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!filling_ && it->column() >= 1) SetCellText(it->row(), it->column(), it->text());
  });
}

void TFormSaleGr::showRow(int row) {
  // Writing cells fires itemChanged; without the flag SetCellText would take them for typed edits
  // and call showRow again without end. The earlier value is put back, not false, so the
  // constructor's fill stays guarded from row to row.
  const bool was = filling_;
  filling_ = true;
  const int g = Groups[static_cast<size_t>(row)];
  const TGrupName& e = namedLists().GrupNames[static_cast<size_t>(g - 1)];
  auto* name = new QTableWidgetItem(e.Name() + QStringLiteral(" [") + QString::number(e.Nom()) + QLatin1Char(']'));
  name->setFlags(name->flags() & ~Qt::ItemIsEditable);
  StGNac->setItem(row, 0, name);
  for (int k = 0; k < 4; ++k)
    StGNac->setItem(row, k + 1,
                    new QTableWidgetItem(QStringLiteral(" ") +
                                         FmtNumN(3, 2, grSaleState().Values[static_cast<size_t>(g)][static_cast<size_t>(k)])));
  filling_ = was;
}

// Level k counts from 1 while the stored array counts from 0, so k = 2 reads Values[g][1]. Values
// is indexed by the group number itself, unlike GrupNames.
double TFormSaleGr::GetGrSaleK(int g, int k) const {
  if (std::find(Groups.begin(), Groups.end(), g) == Groups.end() || k < 1 || k > 4) return 0;
  return grSaleState().Values[static_cast<size_t>(g)][static_cast<size_t>(k - 1)];
}

// The list position counts from 0, hence the + 1; with nothing selected, -1 becomes level 0 and
// the result is 0.
double TFormSaleGr::GetGrSale(int g) const { return GetGrSaleK(g, ComBoxNac->currentIndex() + 1); }

void TFormSaleGr::SetCellText(int row, int col, const QString& text) {
  if (row < 0 || row >= static_cast<int>(Groups.size()) || col < 1 || col > 4) return;
  const int g = Groups[static_cast<size_t>(row)];
  double v = 0;
  // Typing 12.5 in column 3 of group 7's row sets Values[7][2] to 12.5 and adds 7 to Changed.
  if (TryStrToFloat(text, DefaultFormatSettings(), v)) {
    grSaleState().Values[static_cast<size_t>(g)][static_cast<size_t>(col - 1)] = v;
    Changed.insert(g);
  }
  // Runs for a refused text too, putting the stored number back in the cell; an accepted one is
  // shown in the common format.
  showRow(row);
}

// The level is not copied here because the ComBoxNac handler already keeps it current. The call to
// accept leads through done to FormClose, which saves.
void TFormSaleGr::ButRunClick() {
  markupChoices().BaseCen = ComBoxCen->currentIndex();
  markupChoices().Round = ComBoxR->currentIndex();
  accept();
}

void TFormSaleGr::FormClose() {
  WriteOptInt(SaleGrSection(), QStringLiteral("ComBoxCen"), ComBoxCen->currentIndex());
  WriteOptInt(SaleGrSection(), QStringLiteral("ComBoxR"), ComBoxR->currentIndex());
  WriteOptInt(SaleGrSection(), QStringLiteral("ComBoxNac"), ComBoxNac->currentIndex());
  std::map<int, GrSaleMarkups> edits;
  // A group goes out with all four of its markups, even if only one was edited.
  for (int g : Changed) edits[g] = grSaleState().Values[static_cast<size_t>(g)];
  try {
    SaveGrSale(edits);
    // Cleared only after a successful save, so after an error the same groups are tried again at
    // the next closing.
    Changed.clear();
  } catch (const std::exception&) {
    ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Ошибка при сохранении наценок по товарным группам !"),
                 MsgIcon::Error});
  }
}

// Both accept and reject end here, so edited markups are saved on "Отмена" as well.
void TFormSaleGr::done(int r) {
  FormClose();
  QDialog::done(r);
}

}  // namespace lmw::goods
