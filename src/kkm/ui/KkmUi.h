#pragma once
// Small pieces the register windows share: a labelled field with its fill
// button, the switching of a list of controls.
#include <QList>
#include <QString>

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QTableView;
class QToolButton;
class QGridLayout;
class QVBoxLayout;
class QAbstractItemModel;
class QTabWidget;
class QPlainTextEdit;

namespace lmw::kkm {

// A line of a grid layout: caption, field and the "=" button that fills it.
QLineEdit* AddPayField(QGridLayout* g, int row, const QString& caption, const char* name, const char* buttonName,
                       QToolButton** button);
void SetEnabledAll(const QList<QWidget*>& ws, bool on);
QPushButton* NamedButton(const QString& text, const char* name);
QLineEdit* NamedEdit(const char* name);
QCheckBox* NamedCheck(const QString& text, const char* name);
// The top of a receipt page: the receipt grid, the total and the buyer.
struct ReceiptHeader {
  QTableView* grid;
  QLabel *info, *inn, *name;
};
// The window's frame: the page control above the operation log.
struct RegisterFrame {
  QTabWidget* pages;
  QPlainTextEdit* memo;
};
RegisterFrame AddRegisterFrame(QWidget* window);
ReceiptHeader AddReceiptHeader(QVBoxLayout* page, QAbstractItemModel* model, const QString& noBuyer);

}  // namespace lmw::kkm
