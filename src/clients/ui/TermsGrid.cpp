/*
 * Builds the tables and buttons of the terms windows and keeps window sizes and column widths per
 * operator in the client storage. Loading and saving meet only through the section name and the
 * key texts, so a change to either must be made on both sides. A failed read gives the caller's
 * default and a failed write is dropped, while ending the reads lets an exception through.
 */
#include "clients/ui/TermsGrid.h"
#include "clients/ClientStorage.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "base/Globals.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw {

QTableWidget* TermsGrid(QWidget* owner, const QStringList& titles, const char* name, bool editable) {
  auto* g = new QTableWidget(owner);
  g->setObjectName(QLatin1String(name));
  g->setColumnCount(titles.size());
  g->setHorizontalHeaderLabels(titles);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!editable) g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

QPushButton* TermsButton(QWidget* owner, QBoxLayout* lay, const QString& text) {
  auto* b = new QPushButton(text, owner);
  b->setAutoDefault(false);
  lay->addWidget(b);
  return b;
}

// The per-operator options: the database in SQL mode, "options.ini" else.
int ReadWinOpt(const QString& sec, const QString& key, int def) {
  try {
    return clientStorage().readWinOpt(sec, key, def);
  } catch (...) {
  }
  return def;
}
void WriteWinOpt(const QString& sec, const QString& key, int v) {
  try {
    clientStorage().writeWinOpt(sec, key, v);
  } catch (...) {
    // sizes never disturb the operator
  }
}
void EndWinOptReads() {
  clientStorage().endWinOptReads();
}

// A window named "Terms" gives operator 7 the section "Terms_7", so windows sharing an object name
// would share their sizes.
QString WinOptSection(const QWidget* w) { return w->objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode); }

void LoadGridSize(QWidget* w, QTableWidget* StGList) {
  const QString sec = WinOptSection(w);
  // The present size is the default, so a window with nothing stored keeps the size it has.
  w->resize(ReadWinOpt(sec, QStringLiteral("W"), w->width()), ReadWinOpt(sec, QStringLiteral("H"), w->height()));
  for (int c = 0; c < StGList->columnCount(); ++c)
    StGList->setColumnWidth(c, ReadWinOpt(sec, QStringLiteral("Colum%1").arg(c), StGList->columnWidth(c)));
  EndWinOptReads();
}

void SaveGridSize(QWidget* w, QTableWidget* StGList) {
  const QString sec = WinOptSection(w);
  // A maximized or minimized size is not stored, so the last normal one stays; the column widths
  // are stored in either state.
  if (!w->isMaximized() && !w->isMinimized()) {
    WriteWinOpt(sec, QStringLiteral("W"), w->width());
    WriteWinOpt(sec, QStringLiteral("H"), w->height());
  }
  for (int c = 0; c < StGList->columnCount(); ++c) WriteWinOpt(sec, QStringLiteral("Colum%1").arg(c), StGList->columnWidth(c));
}


}  // namespace lmw
