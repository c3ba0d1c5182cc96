/*
 * Shows a VAT calculation for a period as plain text. The button copies the two dates into Core,
 * runs CalcVat and replaces the text when it returns true; a false return or an error leaves the
 * last text in place.
 */
#include "reports/analytics/misc/ui/FormRepNds.h"

#include <QDate>
#include <QDateEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"

namespace lmw::reports {

TFormRepNds::TFormRepNds(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepNds"));
  setWindowTitle(QStringLiteral("Примерный расчет НДС"));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  DTPBegin = new QDateEdit(this);
  DTPBegin->setCalendarPopup(true);
  DTPBegin->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  bar->addWidget(DTPBegin);
  bar->addWidget(new QLabel(QStringLiteral("по"), this));
  DTPEnd = new QDateEdit(this);
  DTPEnd->setCalendarPopup(true);
  DTPEnd->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  bar->addWidget(DTPEnd);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  bar->addWidget(ButRef);
  bar->addStretch();
  top->addLayout(bar);
  RERep = new QPlainTextEdit(this);
  RERep->setReadOnly(true);
  // Without wrapping and in a fixed-width font, text lined up by blanks keeps its columns.
  RERep->setLineWrapMode(QPlainTextEdit::NoWrap);
  RERep->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  top->addWidget(RERep);
  const QDate today = sys::clock().now().date();
  DTPBegin->setDate(QDate(today.year(), today.month(), 1));
  // Follows from the begin date, which must be set first: on 15 March the period is 1 March to 1
  // April.
  DTPEnd->setDate(DTPBegin->date().addMonths(1));
  connect(ButRef, &QPushButton::clicked, this, &TFormRepNds::ButRefClick);
  resize(900, 360);
  FormCreate();
}

void TFormRepNds::ButRefClick() {
  // Keeps the button from starting a second run before this one returns.
  ButRef->setEnabled(false);
  Core.DatB = fromQDate(DTPBegin->date());
  Core.DatE = fromQDate(DTPEnd->date());
  try {
    if (Core.CalcVat()) RERep->setPlainText(Core.Text().join(QLatin1Char('\n')));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
  // Placed after the handler, so the button comes back after a reported error too.
  ButRef->setEnabled(true);
}

}  // namespace lmw::reports
