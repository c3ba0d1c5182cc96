/*
 * Shows the folder and file name of one handheld export and returns them joined. The installed
 * callback builds a window for each request, runs it modally and reads its result after it closes.
 * The window keeps its own copy of the request, whose settings key serves both for reading the
 * last folder on opening and for storing the new one on confirmation.
 */
#include "exchange/handhelds/files/ui/FormMobDial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/handhelds/files/ui/EscKeyWatch.h"

namespace lmw::handheld {

TFormMobDial::TFormMobDial(const MobDialogRequest& r, QWidget* parent)
    : TFormFundament(parent ? parent : MainWindow()), req_(r) {
  setObjectName(QStringLiteral("FormMobDial"));
  setWindowTitle(r.caption.isEmpty() ? QStringLiteral("Передача информации на КПК") : r.caption);
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("Папка"), this);
  Label2 = new QLabel(QStringLiteral("Файл"), this);
  EdMobDir = new QLineEdit(this);
  EdMobDir->setMaxLength(255);
  EdMobName = new QLineEdit(this);
  EdMobName->setMaxLength(255);
  EdMobName->setEnabled(r.nameEditable);
  ButDir = new QPushButton(QStringLiteral("Обзор"), this);
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  ButExit = new QPushButton(QStringLiteral("Отменить"), this);
  ButClear = new QPushButton(QStringLiteral("Очистить КПК"), this);
  ButClear->setVisible(r.clearVisible);
  ButOk->setDefault(true);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(EdMobDir, 0, 1);
  grid->addWidget(ButDir, 0, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(EdMobName, 1, 1, 1, 2);
  auto* row = new QHBoxLayout;
  row->addWidget(ButClear);
  row->addStretch();
  row->addWidget(ButOk);
  row->addWidget(ButExit);
  grid->addLayout(row, 2, 0, 1, 3);
  resize(520, minimumSizeHint().height());
  connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(ButClear, &QPushButton::clicked, this, [this] { ButClearClick(); });
  // Writes into the edits, so it has to come after they are created.
  FormShow();
  FormCreate();
}

void TFormMobDial::FormShow() {
  EdMobName->setText(req_.fileName);
  EdMobDir->setText(ReadMobDir(req_.keyBase));
}

void TFormMobDial::ButOkClick() {
  // The result has to be set before the window closes, since the caller reads it as soon as exec
  // returns. Cancelling stores no folder and leaves the result empty.
  result_ = AcceptMobDialog(req_.keyBase, EdMobDir->text(), EdMobName->text());
  accept();
}

void TFormMobDial::ButDirClick() {
  // SelectedDir carries the folder to the picker and back, so it is set before the picker is
  // created and read only after it was confirmed. A cancelled picker leaves the edit as it was.
  SelectedDir = EdMobDir->text();
  TFormSetDir picker(this);
  picker.setWindowTitle(QStringLiteral("Выбор папки"));
  if (picker.exec() == mrOk) EdMobDir->setText(SelectedDir.left(255));
}

void TFormMobDial::ButClearClick() {
  if (!MesQuestionWarn(QStringLiteral("Продолжить удаление на КПК всех заказов, прайс-листа и долгов клиентов ?")))
    return;
  try {
    // The folder emptied is the one now in the edit, which may differ from the stored one.
    ClearMobFolder(EdMobDir->text());
  } catch (...) {
    ShowMessCode(249);
  }
}

void installHandheldUi() {
  installEscKeyWatch();  // the archive unpacking stops on Esc
  SetMobDialog([](const MobDialogRequest& r) {
    TFormMobDial d(r);
    // The window lives on the stack and its result is read after closing; deletion on close would
    // destroy it a second time.
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    return d.exec() == QDialog::Accepted ? d.Result() : QString();
  });
}

}  // namespace lmw::handheld
