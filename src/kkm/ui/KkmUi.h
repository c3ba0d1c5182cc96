#pragma once
// Small pieces the register windows share: a labelled field with its fill
// button, the switching of a list of controls.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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
class QComboBox;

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
// The page "Журнал": the register's tape (its receipts and reports) in the
// field MemoJournal, read again when the page is shown or "Обновить" pressed.
QPlainTextEdit* AddJournalPage(QTabWidget* pages, std::function<QStringList()> tape);
ReceiptHeader AddReceiptHeader(QVBoxLayout* page, QAbstractItemModel* model, const QString& noBuyer);
// The cash field and the three non-cash fields of the ATOL windows.
struct PayFields {
  QLineEdit *nal, *p1, *p2, *p3;
  QToolButton *b0, *b1, *b2, *b3;
};
PayFields AddPayFields(QVBoxLayout* page);
// The e-mail and phone pages of the electronic receipt.
struct ElectronPages {
  QTabWidget* pages;
  QLineEdit *mail, *tel;
  QComboBox* domain;
  QToolButton* telButton;
};
ElectronPages AddElectronPages(QVBoxLayout* page);
// The cash in and out group.
struct CashGroup {
  QLineEdit* money;
  QPushButton *plus, *minus;
};
CashGroup AddCashGroup(QVBoxLayout* page);
// The "Аванс/кредит" page.
struct AdvancePage {
  QWidget* page;
  QLineEdit *nalAvans, *notNalAvans, *nalKredit, *notNalKredit;
  QPushButton *avans, *kredit;
};
AdvancePage AddAdvancePage(QTabWidget* pages);

}  // namespace lmw::kkm
