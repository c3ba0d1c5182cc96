/*
 * Lets the user type or browse to three folders and applies them together. Each browse button
 * hands its own edit to browse(), and ButOkClick passes the three texts to ApplyDatabaseFolders.
 * installShellUi registers a hook that runs the window modally and returns true only when it
 * closed with mrOk and was not cancelled, so it has to be called before the hook is needed.
 */
#include "shell/ui/start/FormSelectBD.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"
#include "platform/fs/IoError.h"
#include "shell/Config.h"

namespace lmw {

TFormSelectBD::TFormSelectBD(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Настройка базы данных"));
  setObjectName(QStringLiteral("FormSelectBD"));
  auto* grid = new QGridLayout(this);
  // Entry r takes grid rows 2r for the label and 2r+1 for the edit and button: entry 2 uses rows 4
  // and 5, so the button row below is 6. The edit and button go out through references to the
  // members, which have no value until this runs.
  auto row = [&](int r, const QString& label, QLineEdit*& ed, QPushButton*& but) {
    grid->addWidget(new QLabel(label, this), r * 2, 0, 1, 2);
    ed = new QLineEdit(this);
    ed->setMaxLength(255);
    ed->setMinimumWidth(360);
    but = new QPushButton(QStringLiteral("Обзор"), this);
    grid->addWidget(ed, r * 2 + 1, 0);
    grid->addWidget(but, r * 2 + 1, 1);
  };
  row(0, QStringLiteral("Папка базы данных"), EdDir01, ButDir01);
  row(1, QStringLiteral("Папка для бланков"), EdDir02, ButDir02);
  row(2, QStringLiteral("Папка для временных файлов"), EdDir03, ButDir03);
  auto* buttons = new QHBoxLayout;
  ButOk = new QPushButton(QStringLiteral("Применить"), this);
  ButCancel = new QPushButton(QStringLiteral("Отменить"), this);
  ButOk->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ButOk);
  buttons->addWidget(ButCancel);
  grid->addLayout(buttons, 6, 0, 1, 2);
  connect(ButDir01, &QPushButton::clicked, this, [this] { ButDir01Click(); });
  connect(ButDir02, &QPushButton::clicked, this, [this] { ButDir02Click(); });
  connect(ButDir03, &QPushButton::clicked, this, [this] { ButDir03Click(); });
  connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(ButCancel, &QPushButton::clicked, this, [this] { ButCancelClick(); });
  FormCreate();
}

void TFormSelectBD::browse(QLineEdit* ed) {
  // SelectedDir is shared with the picker: it carries the current path in and the chosen one out,
  // and is copied back only after mrOk. The cut to 255 matches the edit's limit.
  SelectedDir = ed->text();
  TFormSetDir picker(this);
  if (picker.exec() == mrOk) ed->setText(SelectedDir.left(255));
}

void TFormSelectBD::ButOkClick() {
  try {
    // A refusal returns without done(), so the window stays open with the typed folders.
    if (ApplyDatabaseFolders(EdDir01->text(), EdDir02->text(), EdDir03->text()) == SelectBDResult::Refused) return;
  } catch (const FileIoError& e) {
    MesError(QStringLiteral("Не удалось записать файл настроек папок: ") + QString::fromUtf8(e.what()));
  }
  done(mrOk);
}

void TFormSelectBD::ButCancelClick() {
  cancelled_ = true;
  done(mrCancel);
}

void installShellUi() {
  setSelectBDHook([] {
    // The form is a stack object, so deletion on closing has to be off before it is shown. With no
    // active window the parent is null and the form stands alone.
    TFormSelectBD form(QApplication::activeWindow());
    form.setAttribute(Qt::WA_DeleteOnClose, false);  // its result is read after it closes
    return form.ShowModal() == mrOk && !form.Cancelled();
  });
}

}  // namespace lmw
