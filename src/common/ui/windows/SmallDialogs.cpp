#include "common/ui/windows/SmallDialogs.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"

namespace lmw {

QString SelectedDir;
int32_t ZakazNom = -1;
QString PasswordText;

QString PasswordCancelMark() { return QString(QChar(1)); }

namespace {
QPushButton* button(QWidget* parent, const QString& text, QDialog* dlg, int result) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  if (result != mrNone) QObject::connect(b, &QPushButton::clicked, dlg, [dlg, result] { dlg->done(result); });
  return b;
}
void noHelpButton(QDialog* d) { d->setWindowFlag(Qt::WindowContextHelpButtonHint, false); }
}  // namespace

// ---- order number ----

TFormGetNom::TFormGetNom(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Номер заказа"));
  noHelpButton(this);
  resize(214, 92);
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Введите номер заказа"), this);
  EdNom = new QLineEdit(this);
  BRun = button(this, QStringLiteral("Продолжить"), this, mrOk);
  BRun->setDefault(true);
  lay->addWidget(Label1);
  lay->addWidget(EdNom);
  lay->addWidget(BRun);
}

void TFormGetNom::done(int r) {
  bool ok = false;
  const int v = EdNom->text().trimmed().toInt(&ok);
  ZakazNom = ok ? v : -1;
  QDialog::done(r);
}

int32_t InputZakazNom() {
  ZakazNom = -1;
  TFormGetNom d;
  return d.exec() == mrOk ? ZakazNom : -1;
}

// ---- password ----

TPDlg::TPDlg(const QString& prompt, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ввод пароля"));
  noHelpButton(this);
  resize(304, 112);
  auto* lay = new QVBoxLayout(this);
  Lab = new QLabel(prompt.isEmpty() ? QStringLiteral("Введите пароль") : prompt, this);
  Password = new QLineEdit(this);
  Password->setEchoMode(QLineEdit::Password);
  // The field has a menu of its own with empty items and its shortcuts are
  // taken: nothing is copied from or pasted into it.
  Password->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(this);
  menu->addAction(QStringLiteral("Копировать"));
  menu->addAction(QStringLiteral("Вставить"));
  connect(Password, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(Password->mapToGlobal(p)); });
  Password->installEventFilter(this);
  auto* row = new QHBoxLayout;
  OKBtn = button(this, QStringLiteral("OK"), this, mrOk);
  OKBtn->setDefault(true);
  CancelBtn = button(this, QStringLiteral("Выход"), this, mrCancel);
  row->addWidget(OKBtn);
  row->addWidget(CancelBtn);
  lay->addWidget(Lab);
  lay->addWidget(Password);
  lay->addLayout(row);
}

bool TPDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Password) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool ins = k->key() == Qt::Key_Insert && (k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
      if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut) || ins) {
        e->accept();
        return true;
      }
    } else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
      if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) return true;  // X11 selection paste
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TPDlg::done(int r) {
  PasswordText = Password->text().left(255);
  QDialog::done(r);
}

QString InputPassword(const QString& prompt) {
  PasswordText = PasswordCancelMark();
  TPDlg d(prompt);
  return d.exec() == mrOk ? PasswordText : PasswordCancelMark();
}

// ---- errors and warnings ----

TInfoBox::TInfoBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ошибки и предупреждения"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(450, 300);
  auto* lay = new QVBoxLayout(this);
  REdInfo = new QTextEdit(this);
  REdInfo->setReadOnly(true);
  REdInfo->setLineWrapMode(QTextEdit::NoWrap);
  REdInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  REdInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* row = new QHBoxLayout;
  ButOk = button(this, QStringLiteral("OK"), this, mrOk);
  ButPrint = button(this, QStringLiteral("Печать"), this, mrNone);
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  row->addWidget(ButPrint);
  row->addStretch();
  row->addWidget(ButOk);
  lay->addWidget(REdInfo);
  lay->addLayout(row);
}

void TInfoBox::AddLine(const QString& line) { REdInfo->append(line); }

void TInfoBox::ButPrintClick() {
  QPrinter printer;
  printer.setDocName(QStringLiteral("Лисмар"));
  QPrintDialog dlg(&printer, this);
  if (dlg.exec() == QDialog::Accepted) REdInfo->document()->print(&printer);
}

void TInfoBox::hideEvent(QHideEvent* e) {
  REdInfo->clear();  // each showing starts with a fresh list
  QDialog::hideEvent(e);
}

// ---- date picker ----

TFormSelDat::TFormSelDat(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Выбор даты"));
  noHelpButton(this);
  resize(504, 160);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  MC = new QCalendarWidget(this);
  MC->setFirstDayOfWeek(Qt::Monday);
  MC->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  lay->addWidget(MC);
  connect(MC, &QCalendarWidget::activated, this, [this] { done(mrOk); });
  MC->installEventFilter(this);
  for (QObject* child : MC->findChildren<QWidget*>()) child->installEventFilter(this);
}

QDate TFormSelDat::Date() const { return MC->selectedDate(); }
void TFormSelDat::SetDate(const QDate& d) { MC->setSelectedDate(d); }

bool TFormSelDat::HandleKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: done(mrOk); return true;
    case Qt::Key_Escape: done(mrNo); return true;
    case Qt::Key_Left: SetDate(Date().addDays(-1)); return true;
    case Qt::Key_Right: SetDate(Date().addDays(1)); return true;
    case Qt::Key_Up: SetDate(Date().addDays(-7)); return true;
    case Qt::Key_Down: SetDate(Date().addDays(7)); return true;
    default: return false;
  }
}

bool TFormSelDat::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(e)->key())) return true;
  return QDialog::eventFilter(watched, e);
}

void TFormSelDat::keyPressEvent(QKeyEvent* e) {
  if (!HandleKey(e->key())) QDialog::keyPressEvent(e);
}

// ---- stop question ----

TFormStop::TFormStop(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Вопрос"));
  noHelpButton(this);
  resize(188, 89);
  auto* lay = new QVBoxLayout(this);
  BitBtn1 = button(this, QStringLiteral("Остановить процесс"), this, mrAbort);
  lay->addWidget(BitBtn1);
  Timer1 = new QTimer(this);
  Timer1->setInterval(60000);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TFormStop::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Timer1->start();  // unanswered, the process goes on by itself
}

// ---- folder chooser ----

TFormSetDir::TFormSetDir(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Выбор папки"));
  noHelpButton(this);
  resize(334, 362);
  auto* lay = new QVBoxLayout(this);
  DriveBox = new QComboBox(this);
  for (const QFileInfo& d : QDir::drives()) DriveBox->addItem(d.absoluteFilePath());
  dirs_ = new QFileSystemModel(this);
  dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  dirs_->setRootPath(QDir::rootPath());
  DirBox = new QTreeView(this);
  DirBox->setModel(dirs_);
  for (int c = 1; c < dirs_->columnCount(); ++c) DirBox->hideColumn(c);
  DirBox->header()->hide();
  auto* row = new QHBoxLayout;
  BSet = button(this, QStringLiteral("Выбор"), this, mrNone);
  BCancel = button(this, QStringLiteral("Отмена"), this, mrCancel);
  ButWinDial = button(this, QStringLiteral("Проводник"), this, mrNone);
  connect(BSet, &QPushButton::clicked, this, [this] {
    BSetClick();
    done(mrOk);
  });
  connect(ButWinDial, &QPushButton::clicked, this, [this] { ButWinDialClick(); });
  connect(DriveBox, &QComboBox::currentIndexChanged, this, [this] { DriveBoxChange(); });
  row->addWidget(BSet);
  row->addWidget(BCancel);
  row->addWidget(ButWinDial);
  lay->addWidget(DriveBox);
  lay->addWidget(DirBox);
  lay->addLayout(row);
  // Opens at the caller's folder when it exists.
  SetCurrentFolder(QDir(SelectedDir).exists() && !SelectedDir.isEmpty() ? SelectedDir : QDir::currentPath());
}

QString TFormSetDir::CurrentFolder() const { return dirs_->filePath(DirBox->currentIndex()); }

void TFormSetDir::SetCurrentFolder(const QString& folder) {
  const QModelIndex idx = dirs_->index(folder);
  if (!idx.isValid()) return;
  DirBox->setCurrentIndex(idx);
  DirBox->scrollTo(idx);
}

void TFormSetDir::DriveBoxChange() { SetCurrentFolder(DriveBox->currentText()); }

void TFormSetDir::BSetClick() {
  const QString f = CurrentFolder();
  if (!f.isEmpty()) SelectedDir = QDir::toNativeSeparators(f);
}

void TFormSetDir::ButWinDialClick() {
  try {
    const QString start = QDir(CurrentFolder()).exists() ? CurrentFolder() : QString();
    const QString file = AskOpenFileName(this, QString(), start, QStringLiteral("Все файлы (*)"));
    if (file.isEmpty()) return;
    SelectedDir = QFileInfo(file).absolutePath();
    done(mrOk);
  } catch (...) {
  }
}

}  // namespace lmw
