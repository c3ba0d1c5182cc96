#pragma once
// Pieces both money journals build their windows from.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/dates/DateTime.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;
class QTableWidget;
class QWidget;

namespace lmw::money {

// A read-only grid with its headings.
QTableWidget* MoneyGrid(const QStringList& heads, QWidget* owner = nullptr);
// A menu item with its shortcut (working anywhere in the owner window),
// kept in items.
QAction* AddMenuItem(QWidget* owner, QMenu* menu, QList<QAction*>& items, const QString& text,
                     const QKeySequence& key, std::function<void()> f);
// The day and month moves (kind -1 previous, 0 start, 1 next); the planned
// journal lists "Следующий день" before "Начало дня".
void AddMoveMenus(QWidget* owner, QMenu* menu, QList<QAction*>& items, std::function<void(int, bool)> move,
                  bool nextFirst);
// "Только выбранный тип оплаты" enables its list, filled the first time.
void BindPayTypeBox(QCheckBox* box, QComboBox* list);
// A date edit of the report period: an unreadable date gives today and
// keeps the focus.
TDateTime ReadPeriodDate(QLineEdit* ed);
// The window size and the list's column widths under sec.
void LoadListSize(const QString& sec, QWidget* w, QTableView* list, int cols);
void SaveListSize(const QString& sec, QWidget* w, QTableView* list, int cols);

}  // namespace lmw::money
