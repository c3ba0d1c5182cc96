/*
 * Finds goods by typed text and carries out the chosen action on the caller's lists. Each text
 * change passes to FastFindEntries, whose matches fill LBResult together with their indexes; the
 * button or a double click then hands the chosen index to the action picked by SelIndex. StGBaza,
 * StGBody and the mode are borrowed from the caller and must be set before the window is shown.
 */
#include "docs/ui/FormFastFind.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/WidgetProcs.h"
#include "docs/FastFind.h"

namespace lmw {

TFormFastFind::TFormFastFind(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Поиск"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Наименование или штрих-код или код производителя"), this));
  EdName = new QLineEdit(this);
  EdName->setObjectName(QStringLiteral("EdName"));
  l->addWidget(EdName);
  LBResult = new QListWidget(this);
  LBResult->setObjectName(QStringLiteral("LBResult"));
  l->addWidget(LBResult, 1);
  auto* bar = new QHBoxLayout;
  LabCount = new QLabel(QStringLiteral("Количество"), this);
  EdCount = new QLineEdit(QStringLiteral("1"), this);
  EdCount->setObjectName(QStringLiteral("EdCount"));
  UseDecimalKey(EdCount);
  BSelect = new QPushButton(QStringLiteral("Выбрать"), this);
  BSelect->setObjectName(QStringLiteral("BSelect"));
  bar->addWidget(LabCount);
  bar->addWidget(EdCount);
  bar->addStretch(1);
  bar->addWidget(BSelect);
  l->addLayout(bar);
  connect(EdName, &QLineEdit::textChanged, this, [this] { EdNameChange(); });
  connect(BSelect, &QPushButton::clicked, this, [this] { BSelectClick(); });
  connect(LBResult, &QListWidget::itemDoubleClicked, this, [this] { BSelectClick(); });
  layoutByMode();
  FormCreate();
}

void TFormFastFind::layoutByMode() {
  const bool goTo = SelIndex == kFastFindGoTo;
  EdCount->setVisible(!goTo);
  LabCount->setVisible(!goTo);
  BSelect->setText(goTo ? QStringLiteral("Перейти") : QStringLiteral("Выбрать"));
}

// SelIndex is set after construction, when the constructor has already laid out the window for
// mode 0, so the captions and the count field are adjusted again here.
void TFormFastFind::showEvent(QShowEvent* e) {
  layoutByMode();
  TFormFundament::showEvent(e);
}

void TFormFastFind::EdNameChange() {
  const QString text = EdName->text();
  if (text.size() <= 2 || !StGBaza) return;  // a short text leaves the list as it is
  LBResult->clear();
  for (const TFastFindEntry& e : FastFindEntries(*StGBaza, text, SelIndex)) {
    auto* item = new QListWidgetItem(e.text, LBResult);
    // The row number in LBResult is not the goods index, so the index travels with the item for
    // BSelectClick.
    item->setData(Qt::UserRole, e.index);
  }
}

void TFormFastFind::BSelectClick() {
  if (LBResult->count() > 0 && StGBaza) {
    // With no row selected the first match is taken.
    QListWidgetItem* item = LBResult->currentItem() ? LBResult->currentItem() : LBResult->item(0);
    const int index = item->data(Qt::UserRole).toInt();
    const double kol = FastFindKol(EdCount->text());
    if (SelIndex == kFastFindGoTo)
      FastFindGoTo(*StGBaza, index);
    else if (SelIndex == kFastFindAdd && StGBody)
      FastFindAdd(*StGBaza, *StGBody, index, kol, FReturn, Sale);
    else if (SelIndex != kFastFindAdd)
      FastFindSelect(*StGBaza, index, kol, CodeC, UsePromotion ? PromoPercent : nullptr);
  }
  accept();
}

}  // namespace lmw
