/*
 * Fills the certificate column of the goods rows with picture files picked in a dialog, and prints
 * them. The inherited text editor does the copying, pasting and writing of the name_fs field. Both
 * choosing commands get their entry from ChooseEntry, change the current row in memory and mark
 * it, and an empty entry leaves the row as it was.
 */
#include "goods/editors/ui/FormEditNameFS.h"

#include <QAction>
#include <QDir>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"

namespace lmw::goods {

TFormEditNameFS::TFormEditNameFS(QWidget* parent)
    : TFormEditTextAttr(
          QStringLiteral("FormEditNameFS"), QStringLiteral("Редактирование файлов сертификатов"),
          {[](const Baz& b) { return b.name_fs(); }, [](Baz& b, const QString& t) { b.setName_fs(t); }, 100, "name_fs"},
          parent) {
  SetWidths({18, 363, 175});
  MenuOpen = AddMenu(QStringLiteral("Выбрать файл"), QKeySequence(Qt::Key_F3));
  MenuAdd = AddMenu(QStringLiteral("Добавить файл"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
  MenuPrint = AddMenu(QStringLiteral("Печать файла"), QKeySequence(Qt::Key_F5));
  AddSeparator();
  AddCopyMenus(QStringLiteral("Запомнить"), QStringLiteral("Вставить"), QStringLiteral("Редактировать"));
  AddSeparator();
  AddSortMenu();
  AddSeparator();
  connect(MenuOpen, &QAction::triggered, this, [this] { MenuOpenClick(); });
  connect(MenuAdd, &QAction::triggered, this, [this] { MenuAddClick(); });
  connect(MenuPrint, &QAction::triggered, this, [this] { MenuPrintClick(); });
  FormCreate();
}

void TFormEditNameFS::showEvent(QShowEvent* e) {
  TFormEditTextAttr::showEvent(e);
  SetHeaders({QStringLiteral("                Наименование"), QStringLiteral("Файл сертификата")});
}

// Creates the certificate folder first, so that the dialog has an existing directory to start in
// on a fresh installation. CertEntryOfFile turns the chosen path into the form kept in name_fs.
QString TFormEditNameFS::ChooseEntry() {
  const QString dir = CertFolder();
  QDir().mkpath(dir);
  const QString file =
      AskOpenFileName(this, QString(), dir, QStringLiteral("All (*.*);;Bitmaps (*.bmp);;Jpeg (*.jpg)"));
  return file.isEmpty() ? QString() : CertEntryOfFile(file);
}

void TFormEditNameFS::MenuOpenClick() {
  TBzElem* e = Current();
  const QString entry = e ? ChooseEntry() : QString();
  if (!entry.isEmpty()) SetText(*e, entry);
  StGEdit->SelRowRefresh();
}

void TFormEditNameFS::MenuAddClick() {
  TBzElem* e = Current();
  const QString entry = e ? ChooseEntry() : QString();
  if (!entry.isEmpty()) {
    e->b.setName_fs((e->b.name_fs() + QLatin1Char(';') + entry).left(100));
    // The field is written here without SetText, so the row has to be marked by hand or the added
    // entry would not count as an edit.
    e->KeySel = true;
  }
  StGEdit->SelRowRefresh();
}

void TFormEditNameFS::MenuPrintClick() {
  const TBzElem* e = Current();
  if (!e) return;
  try {
    PrintCertificate(e->b.name_fs());
  } catch (const CertPrintError& err) {
    MesError(err.text());
  }
}

}  // namespace lmw::goods
