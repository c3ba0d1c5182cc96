/*
 * Gives the goods cards their shared input handling: strict reading of fields, keyboard movement,
 * price recalculation and saving. CardKeys runs a field's exit checks as the focus leaves it and,
 * on a refusal, shows the reason and returns the focus; AcceptCard runs the form's reader and
 * reports a thrown CardInputError with the same text. Values go to RecPos(), percents come from
 * CardRecalc(), and globals() sets the digits and the visible fields. A form should create and
 * fill its controls before watchAll(), which installs the filters and takes the snapshot that
 * later decides whether there are changes to lose.
 */
#include "goods/ui/card/GoodsCardUi.h"

#include <QCoreApplication>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <optional>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "base/text/Evaluator.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "goods/GoodsCardCalc.h"
#include "goods/RecPos.h"

namespace lmw::goods {

using Expect = CardInputError::Expect;

// Throws instead of returning a default, so that unreadable text stops the save and is not stored
// as 0. The exception carries the field, from which the message takes its caption.
double StrictNumber(const QLineEdit* e) {
  const std::optional<double> v = CardNumber(e->text());
  if (!v) throw CardInputError(e, Expect::Number);
  return *v;
}

double StrictNumberLoose(const QLineEdit* e) {
  const std::optional<double> v = CardNumberLoose(e->text());
  if (!v) throw CardInputError(e, Expect::Number);
  return *v;
}

int32_t StrictInteger(const QLineEdit* e) {
  const std::optional<int32_t> v = CardInteger(e->text());
  if (!v) throw CardInputError(e, Expect::Integer);
  return *v;
}

uint8_t StrictByte(const QLineEdit* e) {
  const std::optional<int32_t> v = CardInteger(e->text());
  // The range is checked before the cast: 256 cast first would become 0 and pass.
  if (!v || *v < 0 || *v > 255) throw CardInputError(e, Expect::Byte);
  return static_cast<uint8_t>(*v);
}

double StrictDate(const QLineEdit* e) {
  const std::optional<TDateTime> d = CardStrToDate(e->text());
  if (!d) throw CardInputError(e, Expect::Date);
  return *d;
}

// The lenient counterpart of the strict readers: unreadable text gives the old value back and
// nothing is thrown.
double OldValueNumber(const QLineEdit* e, double old) { return CardNumberLoose(e->text()).value_or(old); }

int32_t OldValueInteger(const QLineEdit* e, int32_t old) { return CardInteger(e->text()).value_or(old); }

namespace {

// Turns a label into a name for messages: "&Цена :" loses the ampersand, the colon and the space
// left before it, and becomes "Цена". A null widget or one that is not a label gives an empty
// string.
QString labelText(const QWidget* w) {
  const auto* l = qobject_cast<const QLabel*>(w);
  if (!l) return QString();
  QString t = l->text();
  t.remove(QLatin1Char('&'));
  t = t.trimmed();
  while (t.endsWith(QLatin1Char(':'))) t.chop(1);
  return t.trimmed();
}

// The label beside the field in the layout that holds it: the cell to the
// left in a grid (or above it), the form's label, the item before it in a box.
QString layoutLabel(const QLayout* layout, const QWidget* field) {
  if (!layout) return QString();
  const int at = layout->indexOf(const_cast<QWidget*>(field));
  if (at >= 0) {
    if (const auto* g = qobject_cast<const QGridLayout*>(layout)) {
      int row = 0, col = 0, rs = 0, cs = 0;
      g->getItemPosition(at, &row, &col, &rs, &cs);
      // For EdOpt[0] of the accounting price card, at row 0 and column 1, this finds the label at
      // row 0 and column 0. An empty or missing label on the left falls through to the cell above.
      if (col > 0)
        if (QLayoutItem* left = g->itemAtPosition(row, col - 1))
          if (QString t = labelText(left->widget()); !t.isEmpty()) return t;
      if (row > 0)
        if (QLayoutItem* above = g->itemAtPosition(row - 1, col)) return labelText(above->widget());
      return QString();
    }
    if (const auto* f = qobject_cast<const QFormLayout*>(layout))
      return labelText(f->labelForField(const_cast<QWidget*>(field)));
    if (at > 0)
      if (QLayoutItem* before = layout->itemAt(at - 1)) return labelText(before->widget());
    return QString();
  }
  // Reached only when the field is not a direct item of this layout. Nested layouts are searched
  // depth first and the first caption found wins; layouts of child widgets are not entered,
  // because FieldCaption climbs from the field's own parent.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QLayout* inner = item->layout()) {
      if (QString t = layoutLabel(inner, field); !t.isEmpty()) return t;
    }
  }
  return QString();
}

}  // namespace

// Tries the most explicit source first: the accessible name, then a label whose buddy is the
// field, then the position in the layouts of the parents up to the window. An empty result makes
// CardInputErrorText use its general message.
QString FieldCaption(const QWidget* field) {
  if (!field) return QString();
  if (!field->accessibleName().isEmpty()) return field->accessibleName();
  for (const QLabel* l : field->window()->findChildren<QLabel*>())
    if (l->buddy() == field) return labelText(l);
  for (const QWidget* p = field->parentWidget(); p; p = p->parentWidget()) {
    if (QString t = layoutLabel(p->layout(), field); !t.isEmpty()) return t;
    if (p->isWindow()) break;
  }
  return QString();
}

QString CardInputErrorText(const CardInputError& e) {
  const QString name = FieldCaption(e.field);
  if (name.isEmpty()) return QStringLiteral("Ошибка ввода данных !");
  QString expect;
  switch (e.expect) {
    case Expect::Number: expect = QStringLiteral("ожидается число"); break;
    case Expect::Integer: expect = QStringLiteral("ожидается целое число"); break;
    case Expect::Byte: expect = QStringLiteral("ожидается целое число от 0 до 255"); break;
    case Expect::Date: {
      const QChar sep = globals().DateSeparator;
      // One arg() call fills both places marked %1, so "." gives ДД.ММ.ГГ.
      expect = QStringLiteral("ожидается дата в виде ДД%1ММ%1ГГ").arg(sep);
      break;
    }
  }
  // Both texts go in with a single arg() call, so a "%2" inside a caption is not taken for a
  // placeholder.
  return QStringLiteral("Ошибка ввода данных в поле «%1»: %2.").arg(name, expect);
}

void ShowCardInputError(const CardInputError& e) {
  ShowMessage({QStringLiteral("Внимание !"), CardInputErrorText(e), MsgIcon::Error});
}

namespace {

// The next or previous control of the form that takes the focus by tab.
void moveFocus(QWidget* form, bool next) {
  QWidget* f = form->focusWidget();
  if (!f) return;
  QWidget* w = f;
  // The step comes before the test, so the current control is considered last. The focus chain is
  // a ring: with no other candidate the loop comes back to f and stops.
  do {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
  } while (w != f && !(w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && w->window() == form));
  w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace

// The form is the QObject parent, so the filter is freed with it. Watching the form itself lets
// the filter see its close event.
CardKeys::CardKeys(QDialog* form) : QObject(form), form_(form) { form->installEventFilter(this); }

// Only controls that exist now are watched, and their present contents become the baseline of
// changed(). Text set after this call counts as an edit.
void CardKeys::watchAll() {
  for (QWidget* w : form_->findChildren<QWidget*>())
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))
      w->installEventFilter(this);
  shown_ = state();
}

// The values carry no names and are compared by position. Buttons that are not checkable are left
// out, so a new percent in a plain button's caption is not a change.
QStringList CardKeys::state() const {
  QStringList s;
  for (QWidget* w : form_->findChildren<QWidget*>()) {
    if (const auto* e = qobject_cast<QLineEdit*>(w)) {
      s << e->text();
    } else if (const auto* c = qobject_cast<QComboBox*>(w)) {
      s << QString::number(c->currentIndex()) + QLatin1Char(':') + c->currentText();
    } else if (const auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
      s << QString::number(b->isChecked());
    }
  }
  return s;
}

bool CardKeys::changed() const { return state() != shown_; }

bool CardKeys::mayDiscard() const {
  if (!changed()) return true;
  return ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Выйти без сохранения изменений ?"), MsgIcon::Question,
                      MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
}

// Checks add up and run in the order they were registered, while the expected kind is that of the
// latest call for the field.
void CardKeys::onExit(QWidget* field, std::function<bool()> check, Expect expect) {
  exits_[field].push_back(std::move(check));
  expects_[field] = expect;
}
void CardKeys::decimalKey(QLineEdit* field) { decimals_.insert(field); }
void CardKeys::selectAllOnEnter(QWidget* field) { selectAll_.insert(field); }
// A later call for the same field and key replaces the action.
void CardKeys::fieldKey(QWidget* field, int key, std::function<void()> action) {
  keys_[{field, key}] = std::move(action);
}

void CardKeys::onFocusChange(QWidget* field, std::function<void(bool)> f) { focus_[field] = std::move(f); }

// The first refusal ends the run, so the effects of later checks, such as rewriting a price, do
// not happen. A field without checks can be left freely.
bool CardKeys::leave(QWidget* field) {
  auto it = exits_.find(field);
  if (it == exits_.end()) return true;
  for (auto& check : it->second)
    if (!check()) return false;
  return true;
}

// Watches the form, its controls and, during a refusal, the whole application. The order of the
// branches matters: held characters come first, then closing and focus, then a field's own keys,
// and last the general keys. True means the event goes no further.
bool CardKeys::eventFilter(QObject* watched, QEvent* e) {
  // While a refusal is pending or its box is up, the characters the clerk
  // goes on typing are held for the refused field: none goes into another
  // field behind the box, none is eaten by the box.
  if (holding_ && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const QString t = ke->text();
    // Space, Enter, Esc and shortcuts are not held, so the message box can still be worked from
    // the keyboard.
    if (t.size() == 1 && t[0].isPrint() && t[0] != QLatin1Char(' ') &&
        !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      held_ += t;
      return true;
    }
  }
  if (watched == form_ && e->type() == QEvent::Close) {
    // The close box throws the typed values away as Esc does.
    if (!mayDiscard()) {
      // Ignoring the event keeps the window open, and returning true keeps it from QDialog's own
      // close handling, which would reject the form.
      e->ignore();
      return true;
    }
    return false;
  }
  auto* w = qobject_cast<QWidget*>(watched);
  if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && w && focus_.count(w))
    focus_[w](e->type() == QEvent::FocusIn);
  // refocusing_ blocks a second refusal while the message box and the return to the field move the
  // focus about.
  if (e->type() == QEvent::FocusOut && w && !refocusing_) {
    auto* fe = static_cast<QFocusEvent*>(e);
    // Opening a popup menu or switching windows does not count as leaving the field. leave()
    // stands last because its checks may rewrite fields, so they run only on a real exit.
    if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason && form_->isVisible() &&
        !leave(w)) {
      refocusing_ = true;
      holding_ = true;
      held_.clear();
      // Keys typed into the message box reach this object only through a filter on the
      // application; it is removed once the box closes.
      QCoreApplication::instance()->installEventFilter(this);
      // The field says why it keeps the focus (a letter in a quantity),
      // once the focus has settled, so the message box does not leave it
      // again.
      const Expect expect = expects_.count(w) ? expects_[w] : Expect::Number;
      // With w as the context, Qt drops the call if the field is destroyed before the timer fires.
      QTimer::singleShot(0, w, [this, w, expect] {
        ShowCardInputError(CardInputError(w, expect));
        QCoreApplication::instance()->removeEventFilter(this);
        holding_ = false;
        w->setFocus();
        // Back in the field, what was typed meanwhile follows what the
        // field held; the cursor stands at the first letter, with nothing
        // selected: the next keys mend the value, they do not replace what
        // was typed.
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
          if (!held_.isEmpty()) {
            le->end(false);
            le->insert(held_);
          }
          held_.clear();
          const QString t = le->text();
          // In "12а5" the letter is at index 2, so the cursor goes after "12". Text without a
          // letter leaves the cursor at the end.
          qsizetype at = 0;
          while (at < t.size() && !t[at].isLetter()) ++at;
          le->deselect();
          le->setCursorPosition(int(at < t.size() ? at : t.size()));
        }
        // Cleared last: while it is set, the FocusIn caused by setFocus() does not start the
        // select-all below, which would undo the cursor position.
        refocusing_ = false;
      });
    }
    return false;
  }
  if (e->type() == QEvent::FocusIn && w && selectAll_.count(w) && !refocusing_) {
    // Selecting is put off until the current event is done, because a mouse click sets the cursor
    // after the focus arrives and would drop the selection.
    if (auto* le = qobject_cast<QLineEdit*>(w)) QTimer::singleShot(0, le, &QLineEdit::selectAll);
    return false;
  }
  if (e->type() != QEvent::KeyPress) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  const int key = ke->key();
  // A field's own keys go before the general ones below, and only without modifiers, so Shift+F11
  // does not run an F11 action.
  if (w && keys_.count({w, key}) && ke->modifiers() == Qt::NoModifier) {
    keys_[{w, key}]();
    return true;
  }
  // Enter is consumed in each case, so QDialog does not press a default button with it. Ctrl+Enter
  // accepts the card; plain Enter moves on from a line edit.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (ke->modifiers() & Qt::ControlModifier) {
      if (accept) accept();
    } else if (qobject_cast<QLineEdit*>(form_->focusWidget())) {
      moveFocus(form_, true);
    }
    return true;
  }
  // Consumed even without a cancel handler, so QDialog does not close the form by itself and skip
  // the question about changes.
  if (key == Qt::Key_Escape) {
    if (cancel) cancel();
    return true;
  }
  // In a combo box the arrows therefore change the field, not the selected item. Other controls,
  // such as buttons, keep their usual arrow handling.
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && ke->modifiers() == Qt::NoModifier) {
    QWidget* f = form_->focusWidget();
    if (qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f)) {
      moveFocus(form_, key == Qt::Key_Down);
      return true;
    }
  }
  if (auto* le = qobject_cast<QLineEdit*>(w); le && decimals_.count(le)) {
    const QString t = ke->text();
    if (t == QLatin1String(",") || t == QLatin1String(".")) {
      le->insert(QString(CardDecimalKey(t[0])));
      return true;
    }
  }
  return false;
}

// The number is padded with spaces to five places: 42 gives "Код " followed by "   42". Zero
// stands for an item that has no code yet.
QString CardCodeText(double nn) {
  return nn == 0 ? QStringLiteral("Новый код") : QStringLiteral("Код %1").arg(static_cast<qlonglong>(nn), 5);
}

// Takes the typed purchase price, not the stored one. When MarkupPrice gives no value, the other
// field is left as it is.
void MarkupButtonClick(const QLineEdit* zc, QLineEdit* rc) {
  const TCardRecalc& c = CardRecalc();
  if (const std::optional<double> v = MarkupPrice(CardNumber0(zc->text()), c.ProcUC, c.RInd))
    rc->setText(CardFmt(4, globals().DigCen, *v));
}

// The order of the two parts matters when both switches are on: the extra prices are worked out
// from the price that the first part has just written into rc.
void StdMarkupClick(const QLineEdit* zc, QLineEdit* rc, const std::array<QLineEdit*, 7>& sn) {
  const Globals& g = globals();
  const TCardRecalc& c = CardRecalc();
  if (g.VideoSN) {
    // Both count as 0 when either is not a number.
    const std::optional<double> z = CardNumber(zc->text()), m = CardNumber(sn[0]->text());
    rc->setText(CardFmt(4, 2, StdMarkupPrice(z && m ? *z : 0, z && m ? *m : 0)));
  }
  if (g.VideoAddCen) {
    const double R = Round2(CardNumber0(rc->text()));
    const double p[3] = {c.ProcDop1, c.ProcDop2, c.ProcDop3};
    // Percent k belongs to field k + 1, since sn[0] holds the markup used above. With R = 200 and
    // 15 percent the field gets 200 * 1.15 = 230; a percent of practically zero leaves its field
    // alone.
    for (int k = 0; k < 3; ++k)
      if (std::abs(p[k]) >= 0.00001) sn[static_cast<size_t>(k + 1)]->setText(CardFmt(4, 2, Round2(R * (1 + p[k] / 100))));
  }
}

void RecalcField(QLineEdit* e, double proc) { e->setText(CardFmt(4, 2, RecalcPrice(CardNumber0(e->text()), proc))); }

void ShowProcButton(QPushButton* b, double proc) {
  b->setText(ProcCaption(proc));
  b->setToolTip(QStringLiteral("Наценка ") + ProcCaption(proc));
}

// A readable number is accepted and left as typed. Other text is evaluated as an expression and
// replaced by its result; if the evaluation fails, the text stays and the exit is refused.
bool CalcFieldExit(QLineEdit* e, int digits, int width) {
  if (CardNumber(e->text()) || CardNumberLoose(e->text())) return true;
  double v = 0;
  int32_t err = 0;
  EvalExpression(e->text(), digits, v, err);
  if (err != 0) return false;
  e->setText(CardFmt(width, digits, RoundDig(2, v)));
  return true;
}

void WireCardKeys(CardKeys* keys, QDialog* form, QLineEdit* kol, QLineEdit* zc, QLineEdit* rc, int width,
                  std::function<void()> accept, std::function<void()> markup) {
  keys->accept = std::move(accept);
  // Result 2 is also what the button made by AddSaveButtons gives, so callers see one code for
  // leaving without saving. The raw pointers hold because keys is a child of form.
  keys->cancel = [form, keys] {
    if (keys->mayDiscard()) form->done(2);
  };
  keys->fieldKey(rc, Qt::Key_F11, std::move(markup));
  // The digits are read from globals() when the field is left, not when it is wired.
  keys->onExit(kol, [kol, width] { return CalcFieldExit(kol, globals().DigitsKol, width); });
  keys->onExit(zc, [zc, width] { return CalcFieldExit(zc, globals().DigCen, width); });
  keys->onExit(rc, [rc, width] { return CalcFieldExit(rc, globals().DigCen, width); });
}

void ReadMainFieldsStrict(const QLineEdit* kol, const QLineEdit* rc, const QLineEdit* zc, const QLineEdit* mp,
                          const QLineEdit* mip2) {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  // Each value is rounded with the digits of its kind: quantities by DigitsKol, prices by DigCen.
  // mip2 uses the quantity digits because LoadCommonFields shows it with them.
  r.KolSel = RoundDig(g.DigitsKol, StrictNumber(kol));
  r.p_c = RoundDig(g.DigCen, StrictNumber(rc));
  r.z_c = RoundDig(g.DigCen, StrictNumber(zc));
  r.mip = RoundDig(g.MPDigit, StrictNumber(mp));
  r.mip2 = RoundDig(g.DigitsKol, StrictNumber(mip2));
}

// Pads with 120 underscores and cuts at 255 characters: a name of 3 becomes 123 long, one of 200
// would reach 320 and is cut to 255.
QString CardNameToStore(const QString& typed) { return (typed + QString(120, QLatin1Char('_'))).left(255); }

QWidget* AddSaveButtons(QDialog* form, QPushButton*& save, QPushButton*& notSave, std::function<void()> onSave) {
  auto* panel = new QWidget(form);
  auto* bottom = new QHBoxLayout(panel);
  bottom->setContentsMargins(0, 0, 0, 0);
  save = new QPushButton(QStringLiteral("Сохранить"), panel);
  save->setToolTip(QStringLiteral("Сохранить изменения в списке для заполнения"));
  notSave = new QPushButton(QStringLiteral("Не сохранять"), panel);
  notSave->setToolTip(QStringLiteral("Не сохранять изменения в списке для заполнения"));
  // Push buttons in a QDialog are auto-default, so Enter could press one of them. Here Enter
  // belongs to CardKeys.
  save->setAutoDefault(false);
  notSave->setAutoDefault(false);
  bottom->addStretch();
  bottom->addWidget(save);
  bottom->addWidget(notSave);
  QObject::connect(save, &QPushButton::clicked, form, [onSave] { onSave(); });
  // Leaves at once with result 2; the question about unsaved changes is asked on Esc and on the
  // close box.
  QObject::connect(notSave, &QPushButton::clicked, form, [form] { form->done(2); });
  return panel;
}

// Underscores are the padding of CardNameToStore, so a name such as "___" counts as empty.
bool CardNameGiven(const QString& typed) {
  QString t = typed;
  t.remove(QLatin1Char('_'));
  return !t.trimmed().isEmpty();
}

// The form closes with 1 only after the name is given and read() has finished without an error.
// Otherwise it stays open with the focus in the name field, and the caller gets false.
bool AcceptCard(QDialog* form, QLineEdit* name, const std::function<void()>& read) {
  // A goods item without a name cannot be found or told apart in any list.
  if (!CardNameGiven(name->text())) {
    ShowMessage({QStringLiteral("Внимание !"),
                 QStringLiteral("Не заполнено поле «Наименование»: введите наименование товара."), MsgIcon::Error});
    name->setFocus();
    return false;
  }
  // The error is kept so that both kinds of exception share one report after the try block.
  // Exceptions of other types pass through to the caller.
  std::optional<CardInputError> bad;
  try {
    read();
  } catch (const CardInputError& e) {
    bad = e;
  } catch (const std::range_error&) {
    bad = CardInputError();  // beyond the 6-byte real
  }
  if (bad) {
    ShowCardInputError(*bad);
    name->setFocus();
    return false;
  }
  form->done(1);
  return true;
}

// The switches are applied in turn and later ones override earlier ones. With VideoSN off and
// VideoAddCen on, the group is first disabled, then enabled again and renamed to Цен1 to Цен7.
void ApplyMarkupSwitches(const MarkupGroup& m) {
  const Globals& g = globals();
  auto enable = [&m](bool on) {
    for (size_t i = 0; i < 7; ++i) {
      m.ed[i]->setEnabled(on);
      m.lab[i]->setEnabled(on);
    }
    m.title->setEnabled(on);
    m.button->setEnabled(on);
  };
  if (!g.VideoSN) enable(false);
  if (g.VideoAddCen) {
    enable(true);
    for (size_t i = 0; i < 7; ++i) m.lab[i]->setText(QStringLiteral("Цен%1").arg(i + 1));
    m.title->setText(QStringLiteral("Дополнительные цены"));
  }
  if (g.UseRub || (!g.VideoSN && !g.VideoAddCen)) {
    // Only the fourth field stays, as "ДЦ", under UseRub.
    for (size_t i = 0; i < 7; ++i) {
      // When neither display switch nor UseRub is on, this is false for all seven fields and the
      // whole group disappears.
      const bool dc = g.UseRub && i == 3;
      m.ed[i]->setVisible(dc);
      m.lab[i]->setVisible(dc);
      if (dc) {
        m.ed[i]->setEnabled(true);
        m.lab[i]->setEnabled(true);
        m.lab[i]->setText(QStringLiteral("ДЦ"));
      }
    }
    m.title->hide();
    m.button->hide();
    // Under UseRub the frame stays, since hiding it would also hide a fourth field placed inside
    // it. The frame may be null.
    if (m.frame && !g.UseRub) m.frame->hide();
  }
}

// Disabled fields are filled as well: ReadMainFieldsStrict reads mip2 back on saving whether or
// not the operator could edit it.
void LoadCommonFields(const CommonFields& f) {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  f.sek->setEnabled(g.UseSek);
  f.labSek->setEnabled(g.UseSek);
  f.sek->setText(QString::number(r.sek));
  f.mip2->setEnabled(g.UseMip2);
  f.labMip2->setEnabled(g.UseMip2);
  f.mip2->setText(CardFmt(4, g.DigitsKol, r.mip2));
  // One field serves three purposes, and its caption tells which. Mip2 wins over UsePV: with both
  // set the caption is "Мин.партия 2".
  f.labMip2->setText(g.Mip2 ? QStringLiteral("Мин.партия 2")
                            : g.UsePV ? QStringLiteral("% выхода ГП") : QStringLiteral("Вес единицы товара"));
  f.prv->setText(QString::number(r.prv));
  f.labName5->setText(g.Keep ? QStringLiteral("Срок хранения") : QStringLiteral("Код у производителя"));
}

// The custom policy replaces the field's standard edit menu. The signal gives the point in the
// field's coordinates, while exec() needs it on the screen. With menu as the context, the
// connection ends when the menu is destroyed.
void AttachPopup(QWidget* field, QMenu* menu) {
  field->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(field, &QWidget::customContextMenuRequested, menu,
                   [field, menu](const QPoint& p) { menu->exec(field->mapToGlobal(p)); });
}

QMenu* AddRecalcMenu(QLineEdit* field, const std::function<void()>& setPercent, const std::function<void()>& run,
                     const QKeySequence& runKey) {
  auto* menu = new QMenu(field);
  QAction* a1 = menu->addAction(QStringLiteral("Задать процент пересчета"));
  a1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
  QAction* a2 = menu->addAction(QStringLiteral("Выполнить пересчет"));
  a2->setShortcut(runKey);
  for (QAction* a : {a1, a2}) {
    // A widget shortcut fires only while a widget holding the action has the focus, so the actions
    // are added to the field as well as to the menu. This also lets several fields of one form use
    // the same keys.
    a->setShortcutContext(Qt::WidgetShortcut);
    field->addAction(a);
  }
  // The callbacks are copied into the lambdas, so the caller may pass temporaries.
  QObject::connect(a1, &QAction::triggered, field, [setPercent] { setPercent(); });
  QObject::connect(a2, &QAction::triggered, field, [run] { run(); });
  AttachPopup(field, menu);
  return menu;
}

namespace {

// An empty function means that OpenTextEditor shows the built-in editor.
TextEditorOpener& editorOpener() {
  static TextEditorOpener o;
  return o;
}

// The small text editor of the cards: a text file of the folder, named by
// the operator (a plain name only), kept in Windows-1251.
class CardTextEditor : public QDialog {
 public:
  CardTextEditor(const QString& folder, QWidget* parent) : QDialog(parent), folder_(folder) {
    setWindowTitle(QStringLiteral("Редактор текстов"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Файл"), this));
    EdFile = new QLineEdit(this);
    h->addWidget(EdFile);
    v->addLayout(h);
    Memo = new QPlainTextEdit(this);
    v->addWidget(Memo);
    auto* b = new QHBoxLayout;
    ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    b->addStretch();
    b->addWidget(ButSave);
    b->addWidget(close);
    v->addLayout(b);
    connect(ButSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 400);
  }
  bool Save() {
    QString name = EdFile->text().trimmed();
    // The name is joined to folder_ below, so both kinds of slash and the two dot names are
    // refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == ".." ||
        name == ".") {
      ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Укажите имя файла без папки"), MsgIcon::Warning});
      return false;
    }
    // "note" becomes "note.txt", while "a.ini" keeps its extension.
    if (!name.contains(QLatin1Char('.'))) name += QStringLiteral(".txt");
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves an existing file as it was.
    QSaveFile f(QDir(folder_).filePath(name));
    // The file is opened without text mode, so the line ends have to be turned into CR LF here.
    if (!f.open(QIODevice::WriteOnly) || f.write(cp::toCp1251(Memo->toPlainText().replace('\n', "\r\n"))) < 0 ||
        !f.commit()) {
      ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Файл не записан: ") + name, MsgIcon::Error});
      return false;
    }
    return true;
  }
  QLineEdit* EdFile;
  QPlainTextEdit* Memo;
  QPushButton* ButSave;

 private:
  QString folder_;
};

}  // namespace

QString AskCardFile(QWidget* owner, const QString& folder, const QString& filter) {
  return AskOpenFileName(owner, QString(), folder, filter);
}

void SetTextEditorOpener(TextEditorOpener opener) { editorOpener() = std::move(opener); }

void OpenTextEditor(QWidget* owner, const QString& folder) {
  if (editorOpener()) {
    editorOpener()(owner, folder);
    return;
  }
  CardTextEditor ed(folder, owner);
  ed.exec();
}

}  // namespace lmw::goods
