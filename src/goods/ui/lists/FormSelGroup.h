#pragma once
// "Выбор товарных групп": the check-box tree of clusters, groups and goods,
// made once at start and shown modally by the stock list and the reports;
// "Статистика использования дерева"; "Сортировка товарных групп".
#include <QDialog>
#include <vector>

#include "goods/SelGroup.h"

class QListWidget;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lmw::goods {

class TFormSelGroup : public QDialog {
 public:
  explicit TFormSelGroup(QWidget* parent = nullptr);

  // Caller's settings, reset on every hiding; also the dynamic properties
  // "FlagL3" and "ReportCode".
  bool FlagL3 = false;
  int ReportCode = -1;

  // The goods level only with goods (SQL mode and FlagL3 when shown).
  void RebuildTree(bool withGoods);
  // "Выбрать": the result into selGroupChoice() and the window's properties.
  void ButSelClick();
  // Nodes by kind and code (nullptr when absent).
  QTreeWidgetItem* Node(GroupNodeKind kind, int32_t code) const;

  QTreeWidget* VSTGroup;
  QPushButton *ButSel, *ButExit, *ButStat;
  std::vector<SelGoods> L;
  bool LLoaded = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
};

class TFormStatInfo : public QDialog {
 public:
  explicit TFormStatInfo(QWidget* parent = nullptr);
  QTableWidget* StGridStat;
};

class TFormSortGrup : public QDialog {
 public:
  explicit TFormSortGrup(QWidget* parent = nullptr);
  int IndexSort = 1;
  void Load();
  void Up();
  void Down();
  // "Сохранить": the order written, OK returned.
  void Save();
  QListWidget* ListBoxGr;
  std::vector<SortGroupItem> Items;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fill();
};

}  // namespace lmw::goods
