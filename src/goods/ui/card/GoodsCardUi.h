#pragma once
// What every goods card window shares: the keys the window sees first, the
// checks on leaving a number field, the decimal key, the input-error guard of
// accepting, and the file chooser of the card fields.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

class QDialog;
class QLineEdit;
class QWidget;
class QMenu;
class QAction;
class QKeySequence;
class QLabel;
class QPushButton;

namespace lmw::goods {

// A field that cannot be read when a card is accepted: which field (null
// when the value was not typed, as a section taken from the group's name)
// and what it expects.
struct CardInputError : std::runtime_error {
  enum class Expect { Number, Integer, Byte, Date };
  CardInputError() : std::runtime_error("card input error") {}
  CardInputError(const QWidget* f, Expect e) : std::runtime_error("card input error"), field(f), expect(e) {}
  const QWidget* field = nullptr;
  Expect expect = Expect::Number;
};

// Strict readings of accepting: they raise CardInputError.
double StrictNumber(const QLineEdit* e);
double StrictNumberLoose(const QLineEdit* e);
int32_t StrictInteger(const QLineEdit* e);
uint8_t StrictByte(const QLineEdit* e);  // 0..255, else the input error
double StrictDate(const QLineEdit* e);
// The ST cards' readings with the current value as default.
double OldValueNumber(const QLineEdit* e, double old);
int32_t OldValueInteger(const QLineEdit* e, int32_t old);

// "Ошибка ввода данных !" with the caption "Внимание !"; for a typed field
// the text names it and what it expects.
void ShowCardInputError(const CardInputError& e = CardInputError());
QString CardInputErrorText(const CardInputError& e);
// The caption a user knows a field by: its label (the buddy, or the label
// beside it in its layout), else its accessible name; empty when none.
QString FieldCaption(const QWidget* field);

// The keys and field rules of one card window.
class CardKeys : public QObject {
 public:
  explicit CardKeys(QDialog* form);
  // Watches every edit and combo box of the form (call once the controls
  // exist and show the card's values: what they show is the card unchanged).
  void watchAll();
  // A check run when the field is left: false tells the operator what the
  // field expects and keeps the focus there.
  void onExit(QWidget* field, std::function<bool()> check,
              CardInputError::Expect expect = CardInputError::Expect::Number);
  void decimalKey(QLineEdit* field);
  void selectAllOnEnter(QWidget* field);
  // A key that, pressed in the field, runs an action (F11, F12).
  void fieldKey(QWidget* field, int key, std::function<void()> action);
  // Called with true when the field gets the focus and false when it loses it.
  void onFocusChange(QWidget* field, std::function<void(bool)> f);
  std::function<void()> accept;  // Ctrl+Enter
  std::function<void()> cancel;  // Esc

  // Whether any edit, combo box or check box shows another value than when
  // watchAll was called.
  bool changed() const;
  // Esc or the window's close box: true when the card may close without
  // saving (nothing changed, or the operator said so).
  bool mayDiscard() const;

  // Runs the exit check of a field as leaving it would; true when it passes.
  bool leave(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QDialog* form_;
  QStringList state() const;
  std::map<QWidget*, std::vector<std::function<bool()>>> exits_;
  std::map<QWidget*, CardInputError::Expect> expects_;
  QStringList shown_;
  std::set<QWidget*> decimals_, selectAll_;
  std::map<QWidget*, std::function<void(bool)>> focus_;
  std::map<std::pair<QWidget*, int>, std::function<void()>> keys_;
  bool refocusing_ = false;
  bool holding_ = false;  // a refusal pending: typed characters are held
  QString held_;
};

// The two items of a price field's popup ("Задать процент пересчета",
// "Выполнить пересчет") with their shortcuts working in the field.
QMenu* AddRecalcMenu(QLineEdit* field, const std::function<void()>& setPercent, const std::function<void()>& run,
                     const QKeySequence& runKey);
// A popup shown on the field's context menu.
void AttachPopup(QWidget* field, QMenu* menu);

// The field rules the cards share.
// "Новый код", or "Код " and the goods number in 5 characters.
QString CardCodeText(double nn);
// The markup button ("25%", F11): the accounting price from the purchase
// price at ProcUC rounded to RInd; nothing at a zero percent.
void MarkupButtonClick(const QLineEdit* zc, QLineEdit* rc);
// The standard-markup button ("%", F12) over the seven markup fields.
void StdMarkupClick(const QLineEdit* zc, QLineEdit* rc, const std::array<QLineEdit*, 7>& sn);
// "Выполнить пересчет" of a price field by a percent.
void RecalcField(QLineEdit* e, double proc);
// A percent button's caption and its hint "Наценка ...".
void ShowProcButton(QPushButton* b, double proc);
// The calculator of a number field left with an expression: false keeps the
// focus there.
bool CalcFieldExit(QLineEdit* e, int digits, int width);

// The name as a card stores it: followed by 120 "_", at most 255 characters.
QString CardNameToStore(const QString& typed);
// The bottom panel "Сохранить" / "Не сохранять" with their hints; "Не
// сохранять" closes the card with 2.
QWidget* AddSaveButtons(QDialog* form, QPushButton*& save, QPushButton*& notSave, std::function<void()> onSave);
// Accepting a card: a card without a name is refused with a message naming
// the field; then runs the readings; an input error (or a value beyond the
// stored number format) shows the message and puts the focus on the name,
// else the card closes with 1. True when accepted.
bool AcceptCard(QDialog* form, QLineEdit* name, const std::function<void()>& read);
// Whether a typed name holds more than blanks and the "_" that pad it.
bool CardNameGiven(const QString& typed);

// The keys every card has: Ctrl+Enter accepts, Esc cancels, F11 in the
// accounting price presses the markup button; the quantity and the two
// prices are calculator fields shown in the given width.
void WireCardKeys(CardKeys* keys, QDialog* form, QLineEdit* kol, QLineEdit* zc, QLineEdit* rc, int width,
                  std::function<void()> accept, std::function<void()> markup);
// Quantity, prices, minimum batch and weight read strictly and rounded to
// their decimals (the base and the size card).
void ReadMainFieldsStrict(const QLineEdit* kol, const QLineEdit* rc, const QLineEdit* zc, const QLineEdit* mp,
                          const QLineEdit* mip2);

// The standard-markup group and how VideoSN, VideoAddCen and UseRub shape it.
struct MarkupGroup {
  std::array<QLineEdit*, 7> ed{};
  std::array<QLabel*, 7> lab{};
  QLabel* title = nullptr;
  QPushButton* button = nullptr;
  QWidget* frame = nullptr;  // none on the size card
};
void ApplyMarkupSwitches(const MarkupGroup& g);
// The section, weight and priority fields with their labels and the
// maker-code label, as the settings show them.
struct CommonFields {
  QLineEdit* sek;
  QLabel* labSek;
  QLineEdit* mip2;
  QLabel* labMip2;
  QLineEdit* prv;
  QLabel* labName5;
};
void LoadCommonFields(const CommonFields& f);

// Picks a file in a folder; the empty text when cancelled.
QString AskCardFile(QWidget* owner, const QString& folder, const QString& filter);

// Opens the text editor on a folder (the manufacturer-code text files).
using TextEditorOpener = std::function<void(QWidget* owner, const QString& folder)>;
void SetTextEditorOpener(TextEditorOpener opener);  // empty: the small editor of the cards
void OpenTextEditor(QWidget* owner, const QString& folder);

}  // namespace lmw::goods
