#pragma once
// Three services the report windows wire to their own controls: goods
// groups chosen by cluster, the filter by goods models, and the opening of
// the document behind a report line in its journal window.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;

namespace lmw::reports {

// The clusters a group check list offers: switched on, named, and holding
// more than one goods group.
struct ClusterItem {
  int nom = 0;
  QString name;
};
std::vector<ClusterItem> ClusterMenuItems();
// The cluster of goods group code (0 when none).
int ClusterOfGroup(int groupCode);

// The model filter: ";"-framed codes (";12;15;"), empty for none.
struct ModelFilter {
  QString StSelModel;
  QStringList ListSelModel;
  void clear() {
    StSelModel.clear();
    ListSelModel.clear();
  }
  // The tree window's text of chosen models ("12;15;").
  void setFromChosen(const QString& chosen);
};
// True without a filter, else when the integer part of the code is one of
// the chosen models.
bool TestModelInSt(const QString& StSelModel, double model);

// Opening a document of a report line. Kinds: 1 receipt, 2 sales invoice,
// 3 internal transfer, 4 revaluation act, 5 money operation, 8 acceptance
// act; others open nothing.
struct DocWindow {
  QString className;
  bool modal = true;
  bool ownedByApp = false;
};
// The windows the program's modification switches choose for a kind.
std::vector<DocWindow> DocWindowsFor(int docType);
// The operator may open a kind: rights control off, or either extra right.
bool DocKindAllowed(int docType);

// Each journal's subsystem installs how its window finds and shows a
// document (mode 3, the number). Without one the window is made through the
// window registry with the arguments (3, number) and shown.
using DocOpener = std::function<void(QObject* owner, const DocWindow& w, int docNom)>;
void SetDocOpener(int docType, DocOpener opener);
// Message 201 when refused; otherwise opens each window of the kind.
void VideoDoc(QObject* owner, int docType, int docNom);

}  // namespace lmw::reports
