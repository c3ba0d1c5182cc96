#include "common/ui/fields/DateField.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "base/messages/MessageBox.h"

namespace lmw {

namespace {

constexpr const char* kFieldName = "lmwDateField";
constexpr const char* kShownText = "lmwDateShown";

}  // namespace

std::optional<QDate> ReadFieldDate(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{2}|\\d{4})\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int y = m.captured(3).toInt();
  if (m.captured(3).size() == 2) y += y <= 90 ? 2000 : 1900;
  const QDate d(y, m.captured(2).toInt(), m.captured(1).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString DateFieldErrorText(const QString& field, const QString& text) {
  bool digits = false;
  for (QChar c : text) digits = digits || c.isDigit();
  if (!digits) return QStringLiteral("В поле «%1» не указана дата. Введите дату в виде ДД.ММ.ГГ.").arg(field);
  return QStringLiteral("В поле «%1» неверная дата «%2»: такой даты нет. Введите дату в виде ДД.ММ.ГГ.")
      .arg(field, text.trimmed());
}

void InstallDateField(QLineEdit* edit, const QString& field) {
  edit->setProperty(kFieldName, field);
  // What the window puts into the field (the document's date) is what a
  // refused date gives way to; what the operator types is not, until it is
  // accepted.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    if (!edit->isModified() && ReadFieldDate(text)) edit->setProperty(kShownText, text);
  });
}

bool AcceptDateField(QLineEdit* edit) {
  const QString text = edit->text();
  if (ReadFieldDate(text)) {
    edit->setProperty(kShownText, text);
    return true;
  }
  // The field shows its date again before the message: the focus the
  // message takes ends the edit once more, and that finds a good date.
  const QString shown = edit->property(kShownText).toString();
  if (!shown.isEmpty()) edit->setText(shown);
  QString field = edit->property(kFieldName).toString();
  if (field.isEmpty()) field = QStringLiteral("Дата");
  ShowMessage({QStringLiteral("Внимание !"), DateFieldErrorText(field, text), MsgIcon::Warning});
  edit->setFocus();
  edit->selectAll();
  return false;
}

}  // namespace lmw
