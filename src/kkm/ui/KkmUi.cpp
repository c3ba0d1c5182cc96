/*
 * Builds the pages and rows that the register windows are assembled from. Each Add function
 * creates widgets, puts them into the layout or tab control it is given and returns raw pointers
 * for the window to keep. Ownership goes to the Qt parent that the layout or tab control supplies,
 * so callers must not delete the results. Object names are set on the controls so that they can be
 * found by name. The order in which tabs and rows are added matters, because window code addresses
 * some of them by index.
 */
#include "kkm/ui/KkmUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontDatabase>
#include <QToolButton>

namespace lmw::kkm {

// Returns the field and hands the button out through the last parameter, which may be null if the
// caller does not need it. The click is left unconnected here; the window decides what "=" puts
// into the field.
QLineEdit* AddPayField(QGridLayout* g, int row, const QString& caption, const char* name, const char* buttonName,
                       QToolButton** button) {
  auto* ed = new QLineEdit;
  ed->setObjectName(QLatin1String(name));
  g->addWidget(new QLabel(caption), row, 0);
  g->addWidget(ed, row, 1);
  auto* b = new QToolButton;
  b->setObjectName(QLatin1String(buttonName));
  b->setText(QStringLiteral("="));
  b->setToolTip(QStringLiteral("Сумма документа"));
  g->addWidget(b, row, 2);
  if (button) *button = b;
  return ed;
}

// Null entries are skipped, so a list may include a control that a given window does not have.
void SetEnabledAll(const QList<QWidget*>& ws, bool on) {
  for (QWidget* w : ws)
    if (w) w->setEnabled(on);
}

QPushButton* NamedButton(const QString& text, const char* name) {
  auto* b = new QPushButton(text);
  b->setObjectName(QLatin1String(name));
  return b;
}

QLineEdit* NamedEdit(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(QLatin1String(name));
  return e;
}

QCheckBox* NamedCheck(const QString& text, const char* name) {
  auto* c = new QCheckBox(text);
  c->setObjectName(QLatin1String(name));
  return c;
}

// Installs the window's top-level layout, so call it once and on a widget that has none yet: Qt
// does not replace an existing layout. The stretches 3 and 1 give the pages about three quarters
// of the height and the log the rest.
RegisterFrame AddRegisterFrame(QWidget* window) {
  auto* root = new QVBoxLayout(window);
  RegisterFrame f;
  f.pages = new QTabWidget;
  f.pages->setObjectName(QStringLiteral("PControl"));
  root->addWidget(f.pages, 3);
  f.memo = new QPlainTextEdit;
  f.memo->setObjectName(QStringLiteral("MemoInfo"));
  f.memo->setReadOnly(true);
  root->addWidget(f.memo, 1);
  return f;
}

// tape is called anew for each refresh and is copied into the handlers, so whatever it captures
// must live as long as the page.
QPlainTextEdit* AddJournalPage(QTabWidget* pages, std::function<QStringList()> tape) {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QStringLiteral("MemoJournal"));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  v->addWidget(memo);
  QPushButton* again = NamedButton(QStringLiteral("Обновить"), "ButJournal");
  v->addWidget(again, 0, Qt::AlignRight);
  // The index is remembered by value. A tab inserted before this one later would shift the page,
  // and the refresh would fire for the wrong tab; hiding a tab does not change indexes.
  const int at = pages->addTab(page, QStringLiteral("Журнал"));
  auto fill = [memo, tape] {
    const QStringList lines = tape();
    memo->setPlainText(lines.isEmpty() ? QStringLiteral("Журнал пуст") : lines.join(QLatin1Char('\n')));
    // Scrolls to the end, where the last lines of the tape are.
    memo->moveCursor(QTextCursor::End);
  };
  // With memo as the context object, Qt drops both connections when memo is destroyed, so fill
  // cannot run on a dangling pointer.
  QObject::connect(again, &QPushButton::clicked, memo, fill);
  QObject::connect(pages, &QTabWidget::currentChanged, memo, [at, fill](int i) {
    if (i == at) fill();
  });
  return memo;
}

// The view does not take ownership of the model, so the caller keeps it alive. The grid's minimum
// height is the header, six rows and both frame edges: with a header of 24, rows of 30 and a frame
// of 1 that is 24 + 180 + 2 = 206 pixels.
ReceiptHeader AddReceiptHeader(QVBoxLayout* page, QAbstractItemModel* model, const QString& noBuyer) {
  ReceiptHeader h;
  h.grid = new QTableView;
  h.grid->setObjectName(QStringLiteral("StGDocLocal"));
  h.grid->setModel(model);
  h.grid->horizontalHeader()->setStretchLastSection(true);
  // The receipt's lines show a few rows whatever else the page holds.
  h.grid->setMinimumHeight(h.grid->horizontalHeader()->sizeHint().height() +
                           6 * h.grid->verticalHeader()->defaultSectionSize() + 2 * h.grid->frameWidth());
  page->addWidget(h.grid, 1);
  h.info = new QLabel;
  h.info->setObjectName(QStringLiteral("LabInfo"));
  page->addWidget(h.info);
  auto* buyer = new QHBoxLayout;
  // noBuyer is what both labels show until a receipt is loaded; PushAtolFields later writes the
  // buyer's data, or "***" where there is none.
  h.inn = new QLabel(noBuyer);
  h.inn->setObjectName(QStringLiteral("LabINN"));
  h.name = new QLabel(noBuyer);
  h.name->setObjectName(QStringLiteral("LabName"));
  buyer->addWidget(h.inn);
  buyer->addWidget(h.name, 1);
  page->addLayout(buyer);
  return h;
}

// Rows, fields and buttons share one numbering: b0 belongs to nal and b1 to b3 belong to p1 to p3.
// The windows pair them by these names when connecting the fill buttons, so keep them in step.
PayFields AddPayFields(QVBoxLayout* page) {
  auto* pay = new QGridLayout;
  PayFields f;
  f.nal = AddPayField(pay, 0, QStringLiteral("Наличные"), "EdNal", "SBut0", &f.b0);
  f.p1 = AddPayField(pay, 1, QStringLiteral("Безналичные"), "EdPayment1", "SBut1", &f.b1);
  f.p2 = AddPayField(pay, 2, QStringLiteral("Аванс"), "EdPayment2", "SBut2", &f.b2);
  f.p3 = AddPayField(pay, 3, QStringLiteral("Кредит"), "EdPayment3", "SBut3", &f.b3);
  page->addLayout(pay);
  return f;
}

ElectronPages AddElectronPages(QVBoxLayout* page) {
  ElectronPages e;
  e.pages = new QTabWidget;
  e.pages->setObjectName(QStringLiteral("PCElectron"));
  auto* tsMail = new QWidget;
  tsMail->setObjectName(QStringLiteral("TSEmail"));
  auto* ml = new QHBoxLayout(tsMail);
  e.mail = NamedEdit("EdMail1");
  e.domain = new QComboBox;
  e.domain->setObjectName(QStringLiteral("ComBoxMail"));
  e.domain->setEditable(true);
  // The box is editable, so another domain can be typed. The first item is the default that
  // FormKkmAtol10 returns to on showing.
  e.domain->addItems({QStringLiteral("mail.ru"), QStringLiteral("yandex.ru"), QStringLiteral("gmail.com")});
  ml->addWidget(e.mail, 1);
  ml->addWidget(new QLabel(QStringLiteral("@")));
  ml->addWidget(e.domain, 1);
  e.pages->addTab(tsMail, QStringLiteral("Электронная почта"));
  auto* tsTel = new QWidget;
  tsTel->setObjectName(QStringLiteral("TSTel"));
  auto* tl = new QHBoxLayout(tsTel);
  e.tel = NamedEdit("EdTelNum");
  e.telButton = new QToolButton;
  e.telButton->setObjectName(QStringLiteral("SButTel"));
  e.telButton->setText(QStringLiteral("..."));
  // The country code is just a label. The field holds the ten digits after it.
  tl->addWidget(new QLabel(QStringLiteral("+7")));
  tl->addWidget(e.tel, 1);
  tl->addWidget(e.telButton);
  // The phone page must stay at index 1, after the mail page: PullAtolFields takes the current
  // index 1 to mean that the receipt goes to a phone.
  e.pages->addTab(tsTel, QStringLiteral("Телефон"));
  page->addWidget(e.pages);
  return e;
}

CashGroup AddCashGroup(QVBoxLayout* page) {
  CashGroup c;
  auto* money = new QGroupBox(QStringLiteral("Внесение и выплата денег"));
  auto* mg = new QGridLayout(money);
  c.money = NamedEdit("EdMoney");
  // The field spans both columns, since the one amount serves either button below it.
  mg->addWidget(c.money, 0, 0, 1, 2);
  c.plus = NamedButton(QStringLiteral("Внести деньги"), "ButMoneyPlus");
  c.minus = NamedButton(QStringLiteral("Выплатить деньги"), "ButMoneyMinus");
  mg->addWidget(c.plus, 1, 0);
  mg->addWidget(c.minus, 1, 1);
  page->addWidget(money);
  return c;
}

AdvancePage AddAdvancePage(QTabWidget* pages) {
  AdvancePage a;
  a.page = new QWidget;
  a.page->setObjectName(QStringLiteral("TSAvans"));
  auto* pa = new QGridLayout(a.page);
  a.nalAvans = NamedEdit("EdNalAvans");
  a.notNalAvans = NamedEdit("EdNotNalAvans");
  a.nalKredit = NamedEdit("EdNalKredit");
  a.notNalKredit = NamedEdit("EdNotNalKredit");
  a.avans = NamedButton(QStringLiteral("Печать чека аванса"), "ButAvans");
  a.kredit = NamedButton(QStringLiteral("Печать чека оплаты кредита"), "ButKredit");
  pa->addWidget(new QLabel(QStringLiteral("Наличные")), 0, 1);
  pa->addWidget(new QLabel(QStringLiteral("Безналичные")), 0, 2);
  pa->addWidget(new QLabel(QStringLiteral("Аванс")), 1, 0);
  pa->addWidget(a.nalAvans, 1, 1);
  pa->addWidget(a.notNalAvans, 1, 2);
  pa->addWidget(a.avans, 1, 3);
  pa->addWidget(new QLabel(QStringLiteral("Кредит")), 2, 0);
  pa->addWidget(a.nalKredit, 2, 1);
  pa->addWidget(a.notNalKredit, 2, 2);
  pa->addWidget(a.kredit, 2, 3);
  // The empty fourth row takes the spare height and keeps the fields together at the top.
  pa->setRowStretch(3, 1);
  // The tab's index depends on when the caller runs this function. FormKkmAtol10 counts on it
  // being the third page.
  pages->addTab(a.page, QStringLiteral("Аванс/кредит"));
  return a;
}

}  // namespace lmw::kkm
