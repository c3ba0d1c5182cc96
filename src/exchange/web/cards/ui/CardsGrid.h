#pragma once
// The lists of the retail-service windows: a table view over the window's
// own items, asking it for each cell's text and background only when the
// row comes into sight, with the titles as the header.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <initializer_list>

#include "base/dates/DateTime.h"

class QDateEdit;
class QDialog;
class QFormLayout;
class QLineEdit;
class QDate;
class QLayout;
class QPlainTextEdit;
class QPushButton;

namespace lmw::web {

// A date picker of these windows ("dd.MM.yyyy", calendar pop-up) and its day.
QDateEdit* CardsDateEdit(QWidget* owner, const QDate& d, const char* name);
TDateTime DayOf(const QDateEdit* e);
// A caption and its control side by side.
QLayout* Labeled(const QString& caption, QWidget* w);
QPushButton* CardsButton(QWidget* owner, const QString& caption, const char* name);
// An editor's text field with its caption, added to the editor's form.
QLineEdit* CardsField(QWidget* owner, QFormLayout* form, const QString& caption, const QString& text,
                      const char* name);
// The "Сохранить" / "Не сохранять" row at the foot of an editor: save
// runs the editor's save, the other closes it with Cancel.
void SaveCancelRow(QDialog* d, QLayout* into, QPushButton*& save, QPushButton*& cancel,
                   const std::function<void()>& onSave);
// A read-only memo of lines.
QPlainTextEdit* CardsMemo(QWidget* owner, const char* name);

class TCardsGrid : public QTableView {
 public:
  TCardsGrid(QWidget* parent, const QStringList& titles, const char* name);
  std::function<int()> count;
  std::function<QString(int row, int col)> text;
  // 0: the window colour, else the RGB of the background.
  std::function<uint32_t(int row, int col)> color;
  // The columns' widths in pixels, left to right.
  void setWidths(std::initializer_list<int> px);
  // Shows the items anew (after the window changed them).
  void refresh();
  int rows() const;
  // The text of a cell as shown (tests and exports).
  QString cell(int row, int col) const;
  int selectedRow() const;  // -1 without a current row
  // The item of the current row, or null without one (or past the items).
  template <class Items>
  auto selectedOf(Items& items) const -> decltype(&items[0]) {
    const int r = selectedRow();
    return r >= 0 && size_t(r) < items.size() ? &items[size_t(r)] : nullptr;
  }

 private:
  class Model;
  Model* model_;
};

}  // namespace lmw::web
