/*
 * Sends a titled message to one exchange folder or to each folder in the drop-down list. A click
 * takes the texts from the edits, lets TSendMesTP::FillBlank complete them, and hands folder,
 * title and message to Core. Core's progress lines come back through onInfo into the read-only
 * memo. The folder list is read anew whenever the window is shown, while the typed texts survive
 * hiding.
 */
#include "exchange/handhelds/packages/ui/FormSendMesTP.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"

namespace lmw::reps {

TFormSendMesTP::TFormSendMesTP(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSendMesTP"));
  setWindowTitle(QStringLiteral("Отправка сообщения торговому приедставителю"));
  auto* root = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  root->addWidget(PageControl1);
  auto* p = new QWidget;
  auto* v = new QVBoxLayout(p);
  auto* f = new QFormLayout;
  ComBoxDirBox = new QComboBox(p);
  ComBoxDirBox->setObjectName(QStringLiteral("ComBoxDir"));
  ComBoxDirBox->setEditable(true);
  EdTitleBox = new QLineEdit(p);
  EdTitleBox->setObjectName(QStringLiteral("EdTitle"));
  EdMesBox = new QLineEdit(p);
  EdMesBox->setObjectName(QStringLiteral("EdMes"));
  f->addRow(QStringLiteral("Папка обмена"), ComBoxDirBox);
  f->addRow(QStringLiteral("Заголовок"), EdTitleBox);
  f->addRow(QStringLiteral("Сообщение"), EdMesBox);
  v->addLayout(f);
  auto* row = new QHBoxLayout;
  ButSend = new QPushButton(QStringLiteral("Отправить"), p);
  ButSendAll = new QPushButton(QStringLiteral("Отправить всем"), p);
  row->addWidget(ButSend);
  row->addWidget(ButSendAll);
  row->addStretch();
  v->addLayout(row);
  MemoInfo = new QPlainTextEdit(p);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  v->addWidget(MemoInfo, 1);
  PageControl1->addTab(p, QStringLiteral("Отправка"));
  auto* t2 = new QWidget;
  t2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(t2, QStringLiteral("Журнал сообщений"));
  // Core is a member and is destroyed before the child widgets, so its callback does not outlive
  // the memo it writes to.
  Core.onInfo = [this](const QString& l) { MemoInfo->appendPlainText(l); };
  connect(ButSend, &QPushButton::clicked, this, &TFormSendMesTP::ButSendClick);
  connect(ButSendAll, &QPushButton::clicked, this, &TFormSendMesTP::ButSendAllClick);
  resize(560, 420);
  FormCreate();
}

QString TFormSendMesTP::title() const { return EdTitleBox->text(); }
void TFormSendMesTP::setTitle(const QString& s) { EdTitleBox->setText(s); }
QString TFormSendMesTP::mes() const { return EdMesBox->text(); }
void TFormSendMesTP::setMes(const QString& s) { EdMesBox->setText(s); }
QString TFormSendMesTP::dir() const { return ComBoxDirBox->currentText(); }
// Sets the edit text only, so a folder that is not in the list is accepted as well.
void TFormSendMesTP::setDir(const QString& s) { ComBoxDirBox->setEditText(s); }

void TFormSendMesTP::showEvent(QShowEvent* e) {
  // clear() also wipes the edit text, and filling an empty box selects its first item. Without
  // this copy the typed recipient would be replaced by the first folder.
  const QString typed = ComBoxDirBox->currentText();
  ComBoxDirBox->clear();
  ComBoxDirBox->addItems(TSendMesTP::Folders());
  ComBoxDirBox->setEditText(typed);
  TFormFundament::showEvent(e);
}

// The one instance lives until the program ends: closing only hides it.
void TFormSendMesTP::closeEvent(QCloseEvent* e) {
  e->ignore();
  hide();
}

// FillBlank changes its arguments in place, so it works on copies that are then written back. The
// user sees the very texts that are sent.
void TFormSendMesTP::fillBlank() {
  QString t = EdTitleBox->text(), m = EdMesBox->text();
  TSendMesTP::FillBlank(t, m);
  EdTitleBox->setText(t);
  EdMesBox->setText(m);
}

void TFormSendMesTP::ButSendClick() {
  // After trimming, a recipient made of spaces counts as missing, and nothing is filled in or
  // sent.
  const QString d = ComBoxDirBox->currentText().trimmed();
  if (d.isEmpty()) {
    MsgRequest r;
    r.caption = QStringLiteral("Ошибка.");
    r.text = QStringLiteral("Не указан получатель сообщения.");
    r.icon = MsgIcon::Warning;
    ShowMessage(r);
    return;
  }
  fillBlank();
  SaveAndSendMes(d, EdTitleBox->text(), EdMesBox->text());
}

void TFormSendMesTP::ButSendAllClick() {
  // The loop goes over the list entries, not the edit text: a folder that was typed but never
  // added to the list gets no message. Blank entries are skipped.
  for (int i = 0; i < ComBoxDirBox->count(); ++i) {
    const QString d = ComBoxDirBox->itemText(i).trimmed();
    if (d.isEmpty()) continue;
    fillBlank();
    SaveAndSendMes(d, EdTitleBox->text(), EdMesBox->text());
  }
  MsgRequest r;
  r.caption = QStringLiteral("Сообщение.");
  r.text = QStringLiteral("Отправка сообщений завершена.");
  r.icon = MsgIcon::Information;
  ShowMessage(r);
}

}  // namespace lmw::reps
