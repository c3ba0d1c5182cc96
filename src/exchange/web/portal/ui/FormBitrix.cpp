/*
 * Shows the settings of a TBitrix core, starts its runs and displays its protocol. The constructor
 * fills the controls from the core; fromControls copies them back before the settings are saved,
 * which happens ahead of each run started by a button and on closing. The core therefore works
 * with what the window shows.
 */
#include "exchange/web/portal/ui/FormBitrix.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/fields/RussianDates.h"

namespace lmw::web {

TFormBitrix::TFormBitrix(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormBitrix"));
  setWindowTitle(QStringLiteral("Объмен данными с Битрих.24 и Флорелла.Учет расходов"));
  resize(900, 560);
  // The lambda writes to MemoInfo, which is created only further down, so the core must not report
  // anything before that. processEvents lets the memo repaint while a run holds the event loop,
  // and handles other waiting events too.
  core_ = std::make_unique<TBitrix>([this](const QString& s) {
    MemoInfo->appendPlainText(s);
    QApplication::processEvents();
  });
  const TBitrix& c = *core_;
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  DTPBegin = new QDateEdit(toQDate(c.DTPBegin), this);
  DTPBegin->setCalendarPopup(true);
  DTPBegin->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  form->addRow(QStringLiteral("Начальная дата"), DTPBegin);
  EdCodeKl = new QLineEdit(c.S.CodeKl, this);
  form->addRow(QStringLiteral("Код клиента"), EdCodeKl);
  EdCodeGroup = new QLineEdit(c.S.CodeGroup, this);
  form->addRow(QStringLiteral("Коды направленй"), EdCodeGroup);
  left->addLayout(form);
  CBoxDatBegin = new QCheckBox(QStringLiteral("использовать дату начала для сделок"), this);
  CBoxDatBegin->setChecked(c.S.FlagDatBegin);
  left->addWidget(CBoxDatBegin);
  ButRun = new QPushButton(QStringLiteral("Получить данные продаж"), this);
  ButRunCosts = new QPushButton(QStringLiteral("Получить данные о расходах"), this);
  left->addWidget(ButRun);
  left->addWidget(ButRunCosts);
  ValEdCode = new QTableWidget(this);
  ValEdCode->setObjectName(QStringLiteral("ValEdCode"));
  ValEdCode->setColumnCount(2);
  ValEdCode->setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Значение")});
  ValEdCode->horizontalHeader()->setStretchLastSection(true);
  ValEdCode->verticalHeader()->hide();
  ValEdCode->setRowCount(int(c.ValEdCode.size()) + 1);  // the last row adds a line
  for (int i = 0; i < int(c.ValEdCode.size()); ++i) {
    const QString& l = c.ValEdCode[i];
    // Split at the first "=", so "12=a=b" shows as 12 and a=b. A line without "=" becomes a name
    // with an empty value.
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    ValEdCode->setItem(i, 0, new QTableWidgetItem(eq < 0 ? l : l.left(eq)));
    ValEdCode->setItem(i, 1, new QTableWidgetItem(eq < 0 ? QString() : l.mid(eq + 1)));
  }
  connect(ValEdCode, &QTableWidget::cellChanged, this, [this](int row, int) {
    // An edit in the last row adds a new spare one: with 4 rows, a change in row 3 sets the count
    // to 5.
    if (row == ValEdCode->rowCount() - 1) ValEdCode->setRowCount(row + 2);
  });
  left->addWidget(ValEdCode, 1);
  top->addLayout(left, 1);
  MemoInfo = new QPlainTextEdit(this);
  MemoInfo->setReadOnly(true);
  top->addWidget(MemoInfo, 2);
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButRunCosts, &QPushButton::clicked, this, [this] { ButRunCostsClick(); });
  applyRussianDates(this);
  FormCreate();
}

TFormBitrix::~TFormBitrix() = default;

void TFormBitrix::fromControls() {
  TBitrix& c = *core_;
  c.S.CodeKl = EdCodeKl->text().trimmed();
  c.S.CodeGroup = EdCodeGroup->text().trimmed();
  c.S.FlagDatBegin = CBoxDatBegin->isChecked();
  c.DTPBegin = fromQDate(DTPBegin->date());
  // Emptied first, or each save would add the table's rows once more.
  c.ValEdCode.clear();
  for (int i = 0; i < ValEdCode->rowCount(); ++i) {
    // item() is null for a cell that was never filled, as in the spare last row.
    const QString name = ValEdCode->item(i, 0) ? ValEdCode->item(i, 0)->text() : QString();
    const QString value = ValEdCode->item(i, 1) ? ValEdCode->item(i, 1)->text() : QString();
    // A row without a name is dropped, even if it has a value; this also keeps the spare row out
    // of the settings.
    if (!name.isEmpty()) c.ValEdCode << name + QLatin1Char('=') + value;
  }
}

void TFormBitrix::SaveSettings() {
  fromControls();
  core_->SaveSettings();
}

void TFormBitrix::ButRunClick() {
  SaveSettings();
  core_->GetDeals();
}

void TFormBitrix::ButRunCostsClick() {
  SaveSettings();
  core_->GetCosts();
}

// Does not read the controls first, so the core uses the settings it took over last.
void TFormBitrix::SetDealStatus(int32_t dealId) { core_->SetDealStatus(dealId); }

void TFormBitrix::closeEvent(QCloseEvent* e) {
  // Saved before the base class handles the event, while the controls still exist.
  SaveSettings();
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::web
