/*
 * Two small client windows: one picks a group by typing or from a list, the other shows a
 * read-only text about a buyer. The edit box and the list are filled from the same items in the
 * same order, so an index found in the box is also the list row. Typing only moves the list's
 * selection, and the code is taken from the list on OK.
 */
#include "clients/ui/FormNewGr.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "clients/InfoKl.h"
#include "clients/KlientLookups.h"

namespace lmw {

TFormNewGr::TFormNewGr(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormNewGr"));
  setWindowTitle(QStringLiteral("Выбор новой группы для клиента"));
  auto* lay = new QVBoxLayout(this);
  LBoxGrF = new QComboBox(this);
  LBoxGrF->setObjectName(QStringLiteral("LBoxGrF"));
  LBoxGrF->setEditable(true);
  // Enter on typed text must not add an item, or the box and the list would no longer match row
  // for row.
  LBoxGrF->setInsertPolicy(QComboBox::NoInsert);
  LBoxGrF->completer()->setCompletionMode(QCompleter::InlineCompletion);
  LBoxGr = new QListWidget(this);
  LBoxGr->setObjectName(QStringLiteral("LBoxGr"));
  lay->addWidget(LBoxGrF);
  lay->addWidget(LBoxGr, 1);
  auto* buttons = new QHBoxLayout;
  BBtnOk = new QPushButton(QStringLiteral("Выбрать"), this);
  BBtnExit = new QPushButton(QStringLiteral("Отменить"), this);
  BBtnOk->setObjectName(QStringLiteral("BBtnOk"));
  BBtnExit->setObjectName(QStringLiteral("BBtnExit"));
  buttons->addWidget(BBtnOk);
  buttons->addWidget(BBtnExit);
  lay->addLayout(buttons);
  for (const auto& [text, code] : NewGrItems()) {
    LBoxGrF->addItem(text, code);
    auto* it = new QListWidgetItem(text, LBoxGr);
    it->setData(Qt::UserRole, code);
  }
  // Filling the box selects its first item. This is undone before the signals are connected, so no
  // group is preselected in the list.
  LBoxGrF->setCurrentIndex(-1);
  LBoxGrF->lineEdit()->clear();
  connect(LBoxGrF, &QComboBox::currentIndexChanged, this, &TFormNewGr::LBoxGrFChange);
  connect(LBoxGrF, &QComboBox::editTextChanged, this, &TFormNewGr::LBoxGrFChange);
  connect(BBtnOk, &QPushButton::clicked, this, &TFormNewGr::BBtnOkClick);
  connect(BBtnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(LBoxGr, &QListWidget::itemDoubleClicked, this, &TFormNewGr::BBtnOkClick);
  resize(360, 420);
  FormCreate();
}

void TFormNewGr::LBoxGrFChange() {
  // Finds the first group beginning with the typed text: with "Nord" and "North", "Nort" selects
  // row 1. Empty text would match the first group, hence the second check.
  const int i = LBoxGrF->findText(LBoxGrF->currentText(), Qt::MatchStartsWith);
  if (i >= 0 && !LBoxGrF->currentText().isEmpty()) LBoxGr->setCurrentRow(i);
}

void TFormNewGr::BBtnOkClick() {
  // An item can be current without being selected, so both are tested. With no selection
  // ChosenNewGr() keeps its earlier value, though the window still closes with OK.
  if (QListWidgetItem* it = LBoxGr->currentItem(); it && it->isSelected()) ChosenNewGr() = it->data(Qt::UserRole).toInt();
  accept();
}

TFormInfoKl::TFormInfoKl(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormInfoKl"));
  setWindowTitle(QStringLiteral("Информация о покупателе"));
  auto* lay = new QVBoxLayout(this);
  MemoInf = new QPlainTextEdit(this);
  MemoInf->setObjectName(QStringLiteral("MemoInf"));
  MemoInf->setReadOnly(true);
  MemoInf->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont f = MemoInf->font();
  f.setBold(true);
  MemoInf->setFont(f);
  lay->addWidget(MemoInf);
  resize(480, 420);
  FormCreate();
}

// The window stays empty until this is called; another call replaces the text.
void TFormInfoKl::Work(int32_t Code) { MemoInf->setPlainText(InfoKlMemo(Code, StartUpDate()).join(QLatin1Char('\n'))); }

void TFormInfoKl::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

}  // namespace lmw
