/*
 * Builds the grids, menus and period fields of the money journals and keeps their window sizes
 * between runs. The menu helpers append the actions they create to the caller's list, and the day
 * and month moves reach the journal through one callback taking a step and a month flag.
 * LoadListSize and SaveListSize must be called with the same section and column count, since they
 * meet only through the option keys.
 */
#include "docs/money/ui/MoneyUiParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>

#include "docs/money/ui/MoneyWindows.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::money {

QTableWidget* MoneyGrid(const QStringList& heads, QWidget* owner) {
  auto* g = new QTableWidget(0, int(heads.size()), owner);
  g->setHorizontalHeaderLabels(heads);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  return g;
}

QAction* AddMenuItem(QWidget* owner, QMenu* menu, QList<QAction*>& items, const QString& text,
                     const QKeySequence& key, std::function<void()> f) {
  QAction* a = menu->addAction(text);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only through a widget that holds the action. Without this line it would
    // depend on the popup menu alone.
    owner->addAction(a);
  }
  // With the owner as context, the connection ends when the window is destroyed, so the handler
  // cannot run on a dead journal.
  QObject::connect(a, &QAction::triggered, owner, std::move(f));
  items << a;
  return a;
}

void AddMoveMenus(QWidget* owner, QMenu* menu, QList<QAction*>& items, std::function<void(int, bool)> move,
                  bool nextFirst) {
  for (bool month : {false, true}) {
    QMenu* m = menu->addMenu(month ? QStringLiteral("Переход по месяцам") : QStringLiteral("Переход по дням"));
    auto key = [month](Qt::Key k) { return month ? QKeySequence(Qt::CTRL | k) : QKeySequence(k); };
    const QString prev = month ? QStringLiteral("Предыдущий месяц") : QStringLiteral("Предыдущий  день");
    const QString start = month ? QStringLiteral("Начало месяца") : QStringLiteral("Начало дня");
    const QString next = month ? QStringLiteral("Следующий месяц") : QStringLiteral("Следующий день");
    AddMenuItem(owner, m, items, prev, key(Qt::Key_F10), [move, month] { move(-1, month); });
    // Only the day menu changes its order: previous, next, start. The months stay previous, start,
    // next, and the keys stay with their actions in both cases.
    if (nextFirst && !month) {
      AddMenuItem(owner, m, items, next, key(Qt::Key_F12), [move, month] { move(1, month); });
      AddMenuItem(owner, m, items, start, key(Qt::Key_F11), [move, month] { move(0, month); });
    } else {
      AddMenuItem(owner, m, items, start, key(Qt::Key_F11), [move, month] { move(0, month); });
      AddMenuItem(owner, m, items, next, key(Qt::Key_F12), [move, month] { move(1, month); });
    }
  }
}

void BindPayTypeBox(QCheckBox* box, QComboBox* list) {
  list->setEnabled(false);
  QObject::connect(box, &QCheckBox::toggled, list, [list](bool on) {
    list->setEnabled(on);
    // Once filled, the list is kept, so switching the box off and on does not lose the chosen
    // type.
    if (!on || list->count() > 0) return;
    for (int i = 0; i < 200; ++i) {
      const auto& e = namedLists().ActNames[size_t(i)];
      // Codes count from 1 while the array counts from 0: the entry at index 4 gets code 5. Unused
      // entries are skipped, so the item's position is not its code.
      if (e.inUse()) list->addItem(e.Name(), i + 1);
    }
    list->setCurrentIndex(0);
  });
}

// Parses with fixed dots and places years 00..49 in the 2000s, so 01.02.24 is 2024. On a failed
// read the text in the field is left alone; only the returned date is today's.
TDateTime ReadPeriodDate(QLineEdit* ed) {
  QDate d = QDate::fromString(ed->text().trimmed(), QStringLiteral("dd.MM.yy"));
  if (d.isValid() && d.year() < 1950) d = d.addYears(100);
  if (!d.isValid()) {
    ed->setFocus();
    d = sys::clock().today();
  }
  return fromQDate(d);
}

void LoadListSize(const QString& sec, QWidget* w, QTableView* list, int cols) {
  // The present size is the default, so a window with nothing saved keeps the size it was built
  // with.
  const int width = ReadWinOpt(sec, QStringLiteral("W"), w->width());
  const int height = ReadWinOpt(sec, QStringLiteral("H"), w->height());
  if (width > 0 && height > 0) w->resize(width, height);
  for (int c = 0; c < cols; ++c)
    list->setColumnWidth(c, ReadWinOpt(sec, QStringLiteral("Colum%1").arg(c), list->columnWidth(c)));
}

void SaveListSize(const QString& sec, QWidget* w, QTableView* list, int cols) {
  // The size of a maximised or minimised window is not saved, so the last normal size survives.
  // Column widths are saved in any state.
  if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
    WriteWinOpt(sec, QStringLiteral("W"), w->width());
    WriteWinOpt(sec, QStringLiteral("H"), w->height());
  }
  for (int c = 0; c < cols; ++c) WriteWinOpt(sec, QStringLiteral("Colum%1").arg(c), list->columnWidth(c));
}

}  // namespace lmw::money
