#pragma once
// The document editors' way into the batch of the accounting export: one
// window of the selected-documents export for the program's run
// (TFormExpBuhSel7, reached by name through the window registry). The
// editor that has to create it starts a new batch first; "Подготовка
// экспорта в 1С" always starts one.
#include <QList>
#include <functional>

class QMenu;
class QWidget;

namespace lmw {

// "Подготовка экспорта в 1С": the window made when needed, a new batch.
void MenuInitExportBuhClick(QWidget* editor);
// "Экспорт документа в 1С": the document (method and its arguments, as
// "MoveNklTemp" with the number and the price code) added to the batch.
void DocExportBuh(QWidget* editor, const char* method, const QList<int>& args);
// The two items appended to an editor's menu (or a widget's context
// actions), shown when the switch of the modification and the operator's
// extra right 51 allow them.
void AddExportBuhItems(QWidget* menu, QWidget* editor, const char* method, std::function<QList<int>()> args);

}  // namespace lmw
