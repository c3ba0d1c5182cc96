/*
 * Lets a document editor send its document to the accounting export window, found or made through
 * the window registry. Both commands first ask for the Export right. MenuInitExportBuhClick starts
 * a new batch each time, while DocExportBuh starts one only if its own call made the window, so
 * documents from several editors gather in one batch.
 */
#include "docs/ui/ExportBuhItems.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "base/Globals.h"
#include "common/ui/FormFundament.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {

const QString kClass = QStringLiteral("TFormExpBuhSel7");

// The run's window; created tells whether this call made it.
QObject* exportWindow(QWidget* editor, bool& created) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  created = false;
  if (QObject* e = reg.current(kClass)) return e;
  shell::WindowRequest r;
  r.className = kClass;
  r.subsystem = 27;
  r.caption = QStringLiteral("Экспорт выбранных документов в 1С (версия 7.x)");
  QWidget* main = TFormFundament::MainWindow();
  // The main window is preferred as owner so that the export window outlives the editor that
  // opened it; without one the editor's parent is taken, then the editor itself.
  r.owner = main ? main : (editor->parentWidget() ? editor->parentWidget() : editor);
  QObject* e = reg.create(r);
  created = e != nullptr;
  return e;
}

}  // namespace

void MenuInitExportBuhClick(QWidget* editor) {
  if (!shell::AskDeed(shell::Deed::Export)) return;
  bool created = false;
  if (QObject* e = exportWindow(editor, created)) shell::InvokeWindow(e, "InitExportTemp");
}

void DocExportBuh(QWidget* editor, const char* method, const QList<int>& args) {
  if (!shell::AskDeed(shell::Deed::Export)) return;
  bool created = false;
  QObject* e = exportWindow(editor, created);
  if (!e) return;
  // The batch has to be started before the first document is moved into it.
  if (created) shell::InvokeWindow(e, "InitExportTemp");
  shell::InvokeWindow(e, method, args);
}

void AddExportBuhItems(QWidget* menu, QWidget* editor, const char* method, std::function<QList<int>()> args) {
  auto* sep = new QAction(menu);
  sep->setSeparator(true);
  auto* init = new QAction(QStringLiteral("Подготовка экспорта в 1С"), menu);
  init->setObjectName(QStringLiteral("MenuInitExportBuh"));
  auto* doc = new QAction(QStringLiteral("Экспорт документа в 1С"), menu);
  doc->setObjectName(QStringLiteral("MenuInsDocBuh"));
  menu->addActions({sep, init, doc});
  QObject::connect(init, &QAction::triggered, editor, [editor] { MenuInitExportBuhClick(editor); });
  // args is called at the click, so the document current then is exported.
  QObject::connect(doc, &QAction::triggered, editor,
                   [editor, method, args = std::move(args)] { DocExportBuh(editor, method, args()); });
  auto state = [sep, init, doc] {
    const Globals& g = globals();
    const bool on = g.UseWeb1C && shell::MayDo(shell::Deed::Export);
    for (QAction* a : {sep, init, doc}) a->setVisible(on);
  };
  state();
  // A widget that is no QMenu keeps the visibility set by the call above.
  if (auto* m = qobject_cast<QMenu*>(menu)) QObject::connect(m, &QMenu::aboutToShow, editor, state);
}

}  // namespace lmw
