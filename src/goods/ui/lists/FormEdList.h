#pragma once
// The grid editors of the small named lists: 200 entries renamed, switched
// on and off and saved back into the program-wide table and its store. One
// class serves the family; what differs per list is in ListEditorDef.
#include <QAction>
#include <QMenu>

#include "common/ui/grids/FormEditStandart.h"
#include "model/journals/GrElem.h"
#include "store/NamedLists.h"

namespace lmw::goods {

enum class ListEditorKind { Plain, Types, Groups, Facets, Cars };

struct ListEditorDef {
  const char* cls;
  TGrupNameList NamedLists::*table;
  const char16_t* caption;
  const char16_t* altCaption;  // under the window's switch (or null)
  ListEditorKind kind;
  const char16_t* nameHeader;
  const char16_t* aktItem;
  bool fixedFirst;                  // entry 1's name is fixed when kits are in use
  const char* printFile = nullptr;  // the list print, in the temporary folder
  const char16_t* printTitle = nullptr;
};
const ListEditorDef* ListEditorDefOf(const QString& cls);
const std::vector<ListEditorDef>& ListEditorDefs();

class TFormEdList : public TFormEditStandart {
  Q_OBJECT
 public:
  explicit TFormEdList(const ListEditorDef& def, QWidget* parent = nullptr);

  bool UseBlock() override;
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int) override { return {}; }

  // The selected entry on or off: off (-1) becomes its code, anything else -1.
  void ChAkt();
  // The list print: entries numbered 0 or more in the grid's order, written
  // to the temporary folder and shown in the text editor. Answers the file.
  QString MenuPrintClick();
  // Goods groups: order by number (inactive last) instead of code.
  void MenuSortClick(bool on);
  // Goods groups: the selected group's cluster (0 for none).
  void MenuClusterClick(int code);

  TGrElem* Item(int index) const { return StGEdit->As<TGrElem>(index); }
  int SelectedIndex() const { return StGEdit->Row() - StGEdit->FixedRows(); }

  QMenu* PMenu;
  QAction* MenuAkt;
  QAction* MenuSort = nullptr;
  QAction* MenuPrint = nullptr;
  QList<QAction*> ClusterItems;
  bool FSortNom = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void selectCell(int acol, int arow);
  void headers();
  QString cellText(const TGrElem& e, int col) const;
  bool editable(int col, int index) const;
  void addClusterItems();
  const ListEditorDef& def_;
  bool groups_, facets_;
  bool priority_;  // forwarders under "Varnet": the priority column
  bool bonus_;     // goods groups with the showcase database: the bonus column
};

}  // namespace lmw::goods
